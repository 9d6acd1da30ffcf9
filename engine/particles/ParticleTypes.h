#pragma once

namespace kw {

class Registry;

// The particle system, its renderer and its UI graphic, for templates and scenes.
void RegisterParticleTypes(Registry& registry);

}  // namespace kw
