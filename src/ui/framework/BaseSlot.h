#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace kindwater {

// The simplest slot: a label and a button, both set on the slot template, for slots that
// need nothing more.
class BaseSlot : public kw::Component {
public:
    kw::Ref<kw::Text> Value;
    kw::Ref<kw::Button> Btn;
};

}  // namespace kindwater
