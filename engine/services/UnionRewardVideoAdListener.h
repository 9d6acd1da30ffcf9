#pragma once
#include <memory>
#include <string>

namespace kw {

class UnionRewardVideoAd;

// Answers of a union SDK rewarded-video load: an error, or "loaded" and then "cached" once the
// video can be shown.
class UnionRewardVideoAdListener {
public:
    virtual ~UnionRewardVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnRewardVideoAdLoad(const std::shared_ptr<UnionRewardVideoAd>& ad) = 0;
    virtual void OnRewardVideoCached(const std::shared_ptr<UnionRewardVideoAd>& ad) = 0;
};

}  // namespace kw
