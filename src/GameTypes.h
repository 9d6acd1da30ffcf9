#pragma once

namespace kw {
class Registry;
}

namespace kindwater {

// Every component type of the game that scenes and templates can name.
void RegisterGameTypes(kw::Registry& registry);
// The engine's libraries' types and the game's: everything a scene or template can name.
void RegisterAllTypes(kw::Registry& registry);

}  // namespace kindwater
