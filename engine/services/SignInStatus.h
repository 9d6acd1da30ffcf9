#pragma once
#include <string>

namespace kw {

enum class SignInStatus { Unknown, SigningIn, SignedIn, SignedOut };

// "SignedIn", "SignedOut", ...
const char* SignInStatusName(SignInStatus status);

// What the sign-in status changed event carries: an error text (empty on success) or the new
// status.
struct SignInStatusChange {
    std::string error;
    SignInStatus status = SignInStatus::Unknown;
};

}  // namespace kw
