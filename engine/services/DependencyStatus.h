#pragma once
#include <optional>
#include <string_view>

namespace kw {

// What the analytics platform's dependency check answers; the names are the platform's own
// (including its spelling of UnavilableMissing), as they appear in logs.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavilableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);
// The status of that exact name, none for any other text.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

}  // namespace kw
