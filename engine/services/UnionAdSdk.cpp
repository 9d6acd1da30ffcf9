/*
 * Runs set-up and rewarded-video loads of the advert SDK as delayed calls on HouseAdNetwork. Setup
 * stores the app's details and marks the SDK ready after the start-up delay; LoadRewardVideoAd
 * checks that mark only when its own delay has passed. The state belongs to one network session,
 * and S() clears it when the session number changes.
 */
#include "engine/services/UnionAdSdk.h"

#include <cctype>

#include "engine/services/HouseAdNetwork.h"
#include "engine/services/UnionRewardVideoAd.h"

namespace kw {
namespace {

struct State {
    uint64_t session = 0;
    bool starting = false;
    bool ready = false;
    std::string appId;
    std::string appName;
    UnionUserConfig config;
};

// What this engine's life has seen; an engine reset starts the SDK afresh.
State& S() {
    static State s;
    const uint64_t now = HouseAdNetwork::Session();
    if (s.session != now) {
        s = State{};
        s.session = now;
    }
    return s;
}

}  // namespace

bool UnionAdSdk::IsNumericId(const std::string& id, size_t length) {
    if (id.size() != length) return false;
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

void UnionAdSdk::Setup(const std::string& appId, const std::string& appName, const UnionUserConfig& config) {
    State& s = S();
    s.appId = appId;
    s.appName = appName;
    s.config = config;
    if (!IsNumericId(appId, 7)) {
        Log::Error("Union SDK set-up refused: the app id \"", appId, "\" is not 7 digits");
        s.starting = false;
        s.ready = false;
        return;
    }
    // A repeated call updates the stored details but starts no second timer.
    if (s.ready || s.starting) return;
    s.starting = true;
    const uint64_t session = s.session;
    HouseAdNetwork::After(HouseAdNetwork::Settings().initDelay, [session] {
        State& st = S();
        // Ignored when the session has changed or a later Setup with a bad id cleared starting.
        if (st.session != session || !st.starting) return;
        st.starting = false;
        st.ready = true;
        Trace("set up for ", st.appName, " (", st.appId, ")");
    });
}

bool UnionAdSdk::IsSetUp() { return S().ready; }
bool UnionAdSdk::LogEnabled() { return S().config.logEnabled; }

void UnionAdSdk::LoadRewardVideoAd(const UnionAdSlot& slot, std::shared_ptr<UnionRewardVideoAdListener> listener) {
    if (!listener) return;
    Trace("load slot ", slot.codeId());
    const HouseAdSettings& set = HouseAdNetwork::Settings();
    // Copied so that the later closure uses the value from the time of the call.
    const float cacheDelay = set.cacheDelay;
    HouseAdNetwork::After(set.loadDelay, [slot, listener, cacheDelay] {
        // Checked after the delay: with an initDelay of 1 and a loadDelay of 2, a load made right
        // after Setup passes this test.
        if (!IsSetUp()) return listener->OnError(ErrorNotSetUp, "the SDK is not set up");
        if (!IsNumericId(slot.codeId(), 9)) return listener->OnError(ErrorBadSlot, "invalid slot id " + slot.codeId());
        std::optional<HouseAdvert> advert = HouseAdNetwork::DrawFill();
        if (!advert) return listener->OnError(ErrorNoFill, "no fill");
        auto ad = std::make_shared<UnionRewardVideoAd>(slot, *advert);
        Trace("slot ", slot.codeId(), " filled with ", advert->id);
        listener->OnRewardVideoAdLoad(ad);
        HouseAdNetwork::After(cacheDelay, [ad, listener] {
            // Marked before the callback so that the listener can show the video from inside it.
            ad->MarkCached();
            listener->OnRewardVideoCached(ad);
        });
    });
}

}  // namespace kw
