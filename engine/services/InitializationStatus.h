#pragma once
#include <string>

namespace kw {

// What the mobile-ads SDK says when its start-up completes.
struct InitializationStatus {
    bool ready = false;
    std::string description;

    std::string ToString() const { return (ready ? "Ready: " : "NotReady: ") + description; }
};

}  // namespace kw
