/*
 * Maps dependency statuses to their text and back through one shared table, so both directions
 * agree on every spelling. The lookups compare whole names exactly, case included.
 */
#include "engine/services/DependencyStatus.h"

#include <array>
#include <utility>

namespace kw {
namespace {

constexpr std::array<std::pair<DependencyStatus, const char*>, 8> kNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavilableMissing, "UnavilableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    for (const auto& [s, name] : kNames)
        if (s == status) return name;
    // Reached only by a value outside the enumeration, such as a cast integer, because the table
    // has a row for each of the eight enumerators.
    return "UnavailableOther";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (const auto& [s, text] : kNames)
        if (name == text) return s;
    return std::nullopt;
}

}  // namespace kw
