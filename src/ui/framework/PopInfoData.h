#pragma once
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Object.h"
#include "src/msg/eInfoType.h"

namespace kindwater {

// One notice waiting to be shown.
struct PopInfoData {
    eInfoType type = eInfoType::normal;
    std::string Str;
    kw::Ref<kw::Sprite> Icon;
};

}  // namespace kindwater
