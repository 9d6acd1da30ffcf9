#pragma once

namespace kw {

class Registry;

// Registers the core's serialised types: Transform and RectTransform.
void RegisterCoreTypes(Registry& registry);

}  // namespace kw
