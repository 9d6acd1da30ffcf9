#pragma once
#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace kw {

// What the kit remembers of a verified player, per user id, in the config directory: that the
// real-name step passed and the birth date. The name and the identity number are never kept.
class AntiAddictionStore {
public:
    // <config directory>/anti-addiction.json
    static std::string Path();
    // The verified birth date of the user, or none when the user has not passed the step.
    static std::optional<DateTime> Birth(const std::string& userId);
    // Written to a temporary file and moved over the old one; false (logged) on failure.
    static bool SaveVerified(const std::string& userId, const DateTime& birth);
};

}  // namespace kw
