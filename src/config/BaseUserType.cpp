/*
 * The default Init ignores its arguments and leaves the object unchanged.
 */
#include "src/config/BaseUserType.h"

namespace kindwater {

void BaseUserType::Init(std::span<const std::string_view>, int, int) {}

}  // namespace kindwater
