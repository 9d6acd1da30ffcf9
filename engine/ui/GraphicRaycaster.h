#pragma once
#include "engine/ui/UIBehaviour.h"

namespace kw {

// Marks a canvas as taking pointer hits. Every enabled canvas is raycast, so this holds no
// state; windows and templates add it where they expect one.
class GraphicRaycaster final : public UIBehaviour {};

}  // namespace kw
