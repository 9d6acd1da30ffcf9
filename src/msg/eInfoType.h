#pragma once
#include <cstdint>

namespace kindwater {

// The kind carried with each notice; the notice display does not vary with it.
enum class eInfoType : int32_t { normal = 0, error = 1, good = 2, bigError = 3 };

}  // namespace kindwater
