#pragma once
#include <string>

namespace kw {

// The reward a mobile-ads rewarded advert grants when watched to the end.
struct AdReward {
    std::string type = "reward";
    double amount = 1;
};

}  // namespace kw
