#pragma once
#include <string>

namespace kw {

// Why a mobile-ads load or show failed. Codes: 0 internal error, 1 invalid request,
// 2 network error, 3 no fill.
struct AdError {
    int code = 0;
    std::string message;

    std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

}  // namespace kw
