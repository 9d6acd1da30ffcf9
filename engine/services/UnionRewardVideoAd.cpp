/*
 * Shows one rewarded video and turns the events of the house advert view into listener calls. The
 * state goes from Loaded to Cached to Showing to Spent, and a video can be shown only from Cached,
 * so it plays once at most. The closures given to the view share ownership of this object, which
 * must therefore be held by a std::shared_ptr.
 */
#include "engine/services/UnionRewardVideoAd.h"

#include "engine/core/Log.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/UnionAdSdk.h"

namespace kw {

UnionRewardVideoAd::UnionRewardVideoAd(UnionAdSlot slot, HouseAdvert advert)
    : m_slot(std::move(slot)), m_advert(std::move(advert)) {}

void UnionRewardVideoAd::MarkCached() {
    // Later calls change nothing, so a shown video cannot become Cached again.
    if (m_state == State::Loaded) m_state = State::Cached;
}

void UnionRewardVideoAd::ShowRewardVideoAd(std::shared_ptr<UnionRewardAdInteractionListener> listener) {
    if (!listener) return;
    if (m_state != State::Cached) {
        listener->OnAdShowFail(UnionAdSdk::ErrorNotReady, "the video is not cached or was shown already");
        return;
    }
    if (HouseAdNetwork::Showing()) {
        listener->OnAdShowFail(UnionAdSdk::ErrorShowing, "another advert is on screen");
        return;
    }
    if (!HouseAdNetwork::CanRender(m_advert)) {
        // A picture that cannot be drawn uses the video up; the two refusals above leave its state
        // alone.
        m_state = State::Spent;
        listener->OnAdRenderFail(UnionAdSdk::ErrorRender, "cannot draw " + m_advert.picture);
        return;
    }
    m_state = State::Showing;
    m_listener = std::move(listener);
    UnionAdSdk::Trace("show video of slot ", m_slot.codeId(), ": ", m_advert.id);

    // The listener stays with this video until it closes; the video stays with the view.
    std::shared_ptr<UnionRewardVideoAd> self = shared_from_this();
    HouseAdView::Listener l;
    l.shown = [self] {
        if (self->m_listener) self->m_listener->OnAdShow();
    };
    l.clicked = [self] {
        if (self->m_listener) self->m_listener->OnAdVideoBarClick();
    };
    l.completed = [self] {
        // The copy keeps the listener alive through the three calls.
        auto listener = self->m_listener;
        if (!listener) return;
        listener->OnVideoComplete();
        listener->OnRewardVerify(true);
        UnionRewardInfo info;
        info.rewardName = self->m_slot.rewardName();
        info.rewardAmount = self->m_slot.rewardAmount();
        // User "u7" and advert "a3" give "u7-a3".
        info.tradeId = self->m_slot.userId() + "-" + self->m_advert.id;
        info.clientVerify = true;
        info.networkName = self->GetAdNetworkName();
        listener->OnRewardArrived(true, info);
    };
    l.closed = [self](bool completed) {
        // Moving it out empties m_listener, so a later event finds none and the ending is told
        // once.
        auto listener = std::move(self->m_listener);
        self->m_state = State::Spent;
        if (!listener) return;
        if (!completed) listener->OnVideoSkip();
        listener->OnAdClose();
    };
    l.lost = [self] {
        auto listener = std::move(self->m_listener);
        self->m_state = State::Spent;
        if (listener) listener->OnVideoError(UnionAdSdk::ErrorVideo, "the video stopped before it was closed");
    };
    HouseAdNetwork::Play(m_advert, false, std::move(l));
}

}  // namespace kw
