#pragma once
#include <memory>
#include <string>

#include "engine/services/HouseAdvert.h"
#include "engine/services/UnionAdSlot.h"
#include "engine/services/UnionRewardAdInteractionListener.h"

namespace kw {

// A union SDK rewarded video, handed to the load listener. Ready once cached; shown once.
class UnionRewardVideoAd : public std::enable_shared_from_this<UnionRewardVideoAd> {
public:
    UnionRewardVideoAd(UnionAdSlot slot, HouseAdvert advert);

    bool IsReady() const { return m_state == State::Cached; }
    // Shows the video; the listener hears every event of the showing (or why it did not show).
    void ShowRewardVideoAd(std::shared_ptr<UnionRewardAdInteractionListener> listener);

    // The price, the slot ("rit") and the network that served the video.
    std::string GetEcpm() const { return "0.00"; }
    std::string GetRitId() const { return m_slot.codeId(); }
    std::string GetAdNetworkName() const { return "house"; }

    // The SDK marks the video cached after its cache delay.
    void MarkCached();

private:
    enum class State { Loaded, Cached, Showing, Spent };

    UnionAdSlot m_slot;
    HouseAdvert m_advert;
    State m_state = State::Loaded;
    std::shared_ptr<UnionRewardAdInteractionListener> m_listener;
};

}  // namespace kw
