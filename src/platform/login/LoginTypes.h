#pragma once

namespace kw {
class Registry;
}

namespace kindwater {

// The account adapters a scene can name, and the cloud-save windows and button.
void RegisterLoginTypes(kw::Registry& registry);

}  // namespace kindwater
