/*
 * Takes a rewarded advert through a one-way life: New, Loading, Loaded, Showing, Spent. LoadAd
 * waits on the network's timer and passes its outcome to Answer, which stores the advert or spends
 * the object; Show checks that the advert can be played and then turns the view's reports into
 * this object's events. Callbacks hold only weak pointers, so the caller's ownership decides
 * whether answers still arrive.
 */
#include "engine/services/RewardedAd.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/MobileAds.h"

namespace kw {
namespace {

constexpr const char* kPrefix = "ca-app-pub-";
constexpr const char* kTestPublisher = "ca-app-pub-3940256099942544/";

bool Digits(const std::string& s, size_t from, size_t count) {
    if (s.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

}  // namespace

RewardedAd::RewardedAd(std::string adUnitId) : m_adUnitId(std::move(adUnitId)) {}

bool RewardedAd::IsValidAdUnitId(const std::string& id) {
    const size_t p = std::char_traits<char>::length(kPrefix);
    // The length, 11 + 16 + 1 + 10 = 38, is tested first, so the slash and digit positions that
    // follow are within the string.
    return id.size() == p + 16 + 1 + 10 && id.compare(0, p, kPrefix) == 0 && Digits(id, p, 16) &&
           id[p + 16] == '/' && Digits(id, p + 17, 10);
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
bool RewardedAd::IsTestAdUnit(const std::string& id) { return id.rfind(kTestPublisher, 0) == 0; }

void RewardedAd::LoadAd(const AdRequest&) {
    if (m_state != State::New) {
        Log::Warning("RewardedAd ", m_adUnitId, ": an advert object loads once; make a new one to load again");
        return;
    }
    m_state = State::Loading;
    std::weak_ptr<RewardedAd> self = weak_from_this();
    HouseAdNetwork::After(HouseAdNetwork::Settings().loadDelay, [self] {
        // This strong pointer lasts until the answer is delivered, so a handler may drop its own
        // reference to the advert.
        auto ad = self.lock();
        if (!ad || ad->m_state != State::Loading) return;
        // Tested when the delay ends, not when LoadAd is called. With the default delays, a load
        // started together with Initialize succeeds, as start-up takes 0.5 s and the load 1.5 s.
        if (!MobileAds::IsInitialized()) return ad->Answer(std::nullopt, {0, "The mobile ads SDK is not initialized"});
        if (!IsValidAdUnitId(ad->m_adUnitId))
            return ad->Answer(std::nullopt, {1, "Invalid ad unit id: " + ad->m_adUnitId});
        std::optional<HouseAdvert> advert = HouseAdNetwork::DrawFill();
        if (!advert) return ad->Answer(std::nullopt, {3, "No fill"});
        ad->Answer(std::move(advert), {});
    });
}

void RewardedAd::Answer(std::optional<HouseAdvert> advert, AdError error) {
    if (!advert) {
        // A failed load uses the object up as well. The state changes before the event, so
        // handlers already see the new one.
        m_state = State::Spent;
        OnAdFailedToLoad.Invoke(error);
        return;
    }
    m_advert = std::move(advert);
    m_state = State::Loaded;
    OnAdLoaded.Invoke();
}

void RewardedAd::Show() {
    if (m_state != State::Loaded) {
        OnAdFailedToShow.Invoke({1, "The advert is not ready to be shown"});
        return;
    }
    // This refusal and the next leave the state at Loaded, so Show can be called again later.
    if (HouseAdNetwork::Showing()) {
        OnAdFailedToShow.Invoke({0, "Another advert is on screen"});
        return;
    }
    if (!HouseAdNetwork::CanRender(*m_advert)) {
        OnAdFailedToShow.Invoke({0, "The advert's picture " + m_advert->picture + " cannot be drawn"});
        return;
    }
    // Set before Play, so a second Show is refused as not ready.
    m_state = State::Showing;
    std::weak_ptr<RewardedAd> self = weak_from_this();
    HouseAdView::Listener l;
    l.shown = [self] {
        if (auto ad = self.lock()) ad->OnAdOpening.Invoke();
    };
    l.completed = [self] {
        if (auto ad = self.lock()) ad->OnUserEarnedReward.Invoke(AdReward{});
    };
    // The flag is ignored because an earned reward has already been announced through completed,
    // ahead of the close.
    l.closed = [self](bool) {
        if (auto ad = self.lock()) {
            ad->m_state = State::Spent;
            ad->OnAdClosed.Invoke();
        }
    };
    HouseAdNetwork::Play(*m_advert, IsTestAdUnit(m_adUnitId), std::move(l));
}

}  // namespace kw
