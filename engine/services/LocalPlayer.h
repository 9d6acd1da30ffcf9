#pragma once
#include <string>

namespace kw {

// The player signed in to the game service.
struct LocalPlayer {
    std::string displayName;
    std::string id;
};

}  // namespace kw
