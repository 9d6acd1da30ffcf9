#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/services/AdError.h"
#include "engine/services/AdRequest.h"
#include "engine/services/AdReward.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/ServiceEvent.h"

namespace kw {

// Stand-in for a mobile-ads rewarded advert, served by the house network. One object is one
// advert: made for an ad unit, loaded once, shown once. Make it with std::make_shared: its
// delayed answers reach it only while it is still owned, so an app that drops it hears no more.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    explicit RewardedAd(std::string adUnitId);

    // "ca-app-pub-", 16 digits, "/", 10 digits.
    static bool IsValidAdUnitId(const std::string& adUnitId);
    // A unit of the network's published test publisher: its adverts carry a test badge.
    static bool IsTestAdUnit(const std::string& adUnitId);

    const std::string& adUnitId() const { return m_adUnitId; }
    // Answers with OnAdLoaded or OnAdFailedToLoad after the network's load delay.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return m_state == State::Loaded; }
    // Puts the loaded advert on screen, or answers OnAdFailedToShow.
    void Show();

    ServiceEvent<> OnAdLoaded;
    ServiceEvent<const AdError&> OnAdFailedToLoad;
    ServiceEvent<> OnAdOpening;
    ServiceEvent<const AdError&> OnAdFailedToShow;
    ServiceEvent<const AdReward&> OnUserEarnedReward;
    ServiceEvent<> OnAdClosed;

private:
    enum class State { New, Loading, Loaded, Showing, Spent };
    void Answer(std::optional<HouseAdvert> advert, AdError error);

    std::string m_adUnitId;
    State m_state = State::New;
    std::optional<HouseAdvert> m_advert;
};

}  // namespace kw
