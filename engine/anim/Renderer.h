#pragma once
#include "engine/core/Component.h"

namespace kw {

// Something drawn that is not a UI graphic (particle effects); windows lift it to their
// sorting order so it draws with them.
class Renderer : public Component {
public:
    int sortingOrder = 0;
};

}  // namespace kw
