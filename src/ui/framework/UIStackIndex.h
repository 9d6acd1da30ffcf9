#pragma once
#include <cstdint>

namespace kindwater {

// The layer a window lives in, lowest first.
enum class UIStackIndex : int32_t {
    StackBottom = 0,
    StackNormal = 1,
    StackTop = 2,
    StackTopTop = 3,
    StackSystem = 4,
};

inline constexpr int kUIStackCount = 5;

}  // namespace kindwater
