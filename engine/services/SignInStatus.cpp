/*
 * Gives the fixed text of a sign-in status, as a string literal.
 */
#include "engine/services/SignInStatus.h"

namespace kw {

const char* SignInStatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::Unknown: return "Unknown";
        case SignInStatus::SigningIn: return "SigningIn";
        case SignInStatus::SignedIn: return "SignedIn";
        case SignInStatus::SignedOut: return "SignedOut";
    }
    // A value outside the enum reads as Unknown.
    return "Unknown";
}

}  // namespace kw
