#pragma once

namespace kw {

class Registry;

// The audio and animation components (and the Renderer base), for templates and scenes.
void RegisterAudioAnimTypes(Registry& registry);

}  // namespace kw
