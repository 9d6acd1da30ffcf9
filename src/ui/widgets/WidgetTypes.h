#pragma once

namespace kw {
class Registry;
}

namespace kindwater {

// The control-feel components and the pointer relays, as templates name them.
void RegisterWidgetTypes(kw::Registry& r);

}  // namespace kindwater
