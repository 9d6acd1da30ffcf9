/*
 * Simulates an advert network with one process-wide state: settings, random draws, a timer
 * component and the advert on screen. Loads take an advert through DrawFill, delayed answers run
 * on the clock object, and Play shows an advert if the screen is free. Settings and clock are both
 * made on demand, so callers need no set-up call.
 */
#include "engine/services/HouseAdNetwork.h"

#include <memory>
#include <optional>
#include <random>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/HouseAdClock.h"

namespace kw {
namespace {

struct State {
    std::optional<HouseAdSettings> settings;
    std::mt19937 draws;
    size_t nextAdvert = 0;
    Ref<HouseAdClock> clock;
    Ref<HouseAdView> view;
    uint64_t session = 0;
};

State& S() {
    static State s;
    return s;
}

// Restarts both the random draws and the advert rotation, so equal settings give the same series
// of fills. It reads s.settings, which must be set before the call.
void Seed(State& s) {
    s.draws.seed(s.settings->seed);
    s.nextAdvert = 0;
}

HouseAdClock* Clock() {
    State& s = S();
    if (HouseAdClock* c = s.clock.Get()) return c;
    GameObject* go = GameObject::Create("HouseAdNetwork");
    GameObject::DontDestroyOnLoad(go);
    s.clock = go->AddComponent<HouseAdClock>();
    // Counted up whenever a new clock is needed, because a lost clock means that the pending
    // answers went with it. Reset leaves the number alone, so old session numbers are not reused.
    ++s.session;
    return s.clock.Get();
}

}  // namespace

HouseAdSettings& HouseAdNetwork::Settings() {
    State& s = S();
    if (!s.settings) {
        s.settings = HouseAdSettings::FromFile(HouseAdSettings::DefaultPath());
        Seed(s);
    }
    return *s.settings;
}

void HouseAdNetwork::Configure(const HouseAdSettings& settings) {
    State& s = S();
    s.settings = settings;
    Seed(s);
}

void HouseAdNetwork::Reset() {
    State& s = S();
    s.settings.reset();
    if (HouseAdClock* c = s.clock.Get()) GameObject::DestroyImmediate(c->gameObject());
    if (HouseAdView* v = s.view.Get()) GameObject::DestroyImmediate(v->gameObject());
    s.clock.Reset();
    s.view.Reset();
}

uint64_t HouseAdNetwork::Session() {
    // Called for its side effect: if the clock is gone, the session number moves on before it is
    // read.
    Clock();
    return S().session;
}

void HouseAdNetwork::After(float seconds, std::function<void()> fn) { Clock()->After(seconds, std::move(fn)); }

std::optional<HouseAdvert> HouseAdNetwork::DrawFill() {
    const HouseAdSettings& set = Settings();
    State& s = S();
    if (set.adverts.empty()) return std::nullopt;
    // A rate of 0.25 refuses draws below 0.25, about one load in four. At rate 0 nothing is drawn,
    // so the random sequence does not advance.
    if (set.noFillRate > 0 && std::uniform_real_distribution<float>(0.f, 1.f)(s.draws) < set.noFillRate)
        return std::nullopt;
    // With three adverts the indices run 0, 1, 2, 0. A refused load returns earlier and does not
    // cost an advert its turn.
    return set.adverts[s.nextAdvert++ % set.adverts.size()];
}

HouseAdView* HouseAdNetwork::Current() {
    HouseAdView* v = S().view.Get();
    // A closed view can still exist for a while; it no longer counts as showing, so the next
    // advert may start.
    return v && !v->Closed() ? v : nullptr;
}

bool HouseAdNetwork::CanRender(const HouseAdvert& advert) {
    return dynamic_cast<Sprite*>(Resources::LoadReference(advert.picture)) != nullptr;
}

HouseAdView* HouseAdNetwork::Play(const HouseAdvert& advert, bool testAdvert, HouseAdView::Listener listener) {
    if (Showing()) return nullptr;
    HouseAdView* view = HouseAdView::Build(advert, Settings().advertSeconds, testAdvert, std::move(listener));
    S().view = view;
    return view;
}

}  // namespace kw
