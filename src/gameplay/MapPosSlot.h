#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kindwater {

// One place in the map selection: its picture, its name and the button that picks it.
class MapPosSlot : public kw::Component {
public:
    kw::Ref<kw::Image> Icon;
    kw::Ref<kw::Text> Title;
    kw::Ref<kw::Button> Btn;
};

}  // namespace kindwater
