/*
 * Simulates an SDK start-up on the house network's timer and collects the callbacks that wait for
 * it. Initialize either answers through the timer, joins the waiting list, or starts the one
 * delayed start-up that answers the whole list. All calls reach their shared state through S(),
 * which clears it when the network's session number changes.
 */
#include "engine/services/MobileAds.h"

#include <memory>
#include <vector>

#include "engine/services/HouseAdNetwork.h"

namespace kw {
namespace {

struct State {
    uint64_t session = 0;
    bool initialized = false;
    bool pauseOnBackground = false;
    // The start-up under way, shared with its timer so a reset leaves that timer answering no one.
    std::shared_ptr<std::vector<std::function<void(const InitializationStatus&)>>> waiting;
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

InitializationStatus Status() {
    const HouseAdSettings& set = HouseAdNetwork::Settings();
    return {true, "house advert network, " + std::to_string(set.adverts.size()) + " adverts"};
}

}  // namespace

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> completion) {
    State& s = S();
    if (s.initialized) {
        // Goes through the timer even when the answer is known, so the callback does not run
        // inside the caller's own Initialize call.
        HouseAdNetwork::After(0, [completion] {
            if (completion) completion(Status());
        });
        return;
    }
    if (s.waiting) {
        s.waiting->push_back(std::move(completion));
        return;
    }
    s.waiting = std::make_shared<std::vector<std::function<void(const InitializationStatus&)>>>();
    s.waiting->push_back(std::move(completion));
    // Weak, so the timer does not keep the list alive once a reset has dropped it.
    std::weak_ptr<std::vector<std::function<void(const InitializationStatus&)>>> pending = s.waiting;
    HouseAdNetwork::After(HouseAdNetwork::Settings().initDelay, [pending] {
        auto list = pending.lock();
        State& st = S();
        // Both tests matter. The lock can still succeed if S() had not yet noticed the new
        // session, but the S() call above then clears waiting and the lists differ; a newer
        // start-up has a different list too.
        if (!list || list != st.waiting) return;
        st.initialized = true;
        // The state is final before any callback runs, so one that calls Initialize again takes
        // the already-started path and does not touch the list being walked.
        st.waiting.reset();
        const InitializationStatus status = Status();
        for (auto& fn : *list)
            if (fn) fn(status);
    });
}

bool MobileAds::IsInitialized() { return S().initialized; }
void MobileAds::SetiOSAppPauseOnBackground(bool pause) { S().pauseOnBackground = pause; }
bool MobileAds::iOSAppPauseOnBackground() { return S().pauseOnBackground; }

}  // namespace kw
