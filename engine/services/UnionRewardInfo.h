#pragma once
#include <string>

namespace kw {

// What the union SDK reports with a verified reward.
struct UnionRewardInfo {
    std::string rewardName;
    int rewardAmount = 0;
    std::string tradeId;
    bool serverVerify = false;
    bool clientVerify = false;
    std::string networkName;
    std::string reason;
    int errorCode = 0;
    std::string errorMessage;
    int rewardType = 0;
    float proposal = 1.f;  // share of the reward earned
};

}  // namespace kw
