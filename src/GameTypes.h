#pragma once

namespace kw {
class Registry;
}

namespace kindwater {

// Every component type of the game that scenes and templates can name.
void RegisterGameTypes(kw::Registry& registry);

}  // namespace kindwater
