#pragma once

namespace kindwater {

// The names of the messages on the bus.
struct MsgDefine {
    // msg1 = notice text, type; data = an optional icon sprite.
    static constexpr const char* INFO_SEND_POPINFO = "INFO_SEND_POPINFO";
    // msg1 = notice text, type; shown like the previous one, without icon.
    static constexpr const char* INFO_SEND_POPINFO_TXT = "INFO_SEND_POPINFO_JUMP_TXT";
    // float1 = the camera's scale factor, for the floating tips.
    static constexpr const char* CAM_LENGTH_PERC = "CAM_LENGTH_PERC";
    static constexpr const char* FRESH_BAG_SKILL = "FRESH_BAG_SKILL";
    static constexpr const char* BTN_SELECT = "BTN_SELECT";
};

}  // namespace kindwater
