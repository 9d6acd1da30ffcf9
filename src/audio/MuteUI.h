#pragma once
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// A window type with nothing of its own: everything comes from the window base.
class MuteUI : public UIBase {};

}  // namespace kindwater
