#pragma once

namespace kw {
class Registry;
}

namespace kindwater {

// The control-feel components, the pointer relays and the notice window, as templates name them.
void RegisterWidgetTypes(kw::Registry& r);

}  // namespace kindwater
