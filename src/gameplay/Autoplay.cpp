#include "src/gameplay/Autoplay.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRenderer.h"
#include "src/config/ChestCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/config/MapCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/GuideUI.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/MapPosSlot.h"
#include "src/gameplay/MapSelectUI.h"
#include "src/gameplay/StartUI.h"
#include "src/platform/ads/AdsUI.h"
#include "src/platform/ads/RewardAds.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {
namespace {
kw::PointerSample Sample(kw::PointerSample::Phase phase, kw::Vec2 at) {
    kw::PointerSample s;
    s.phase = phase;
    s.position = at;
    return s;
}

// The map (its row) where one item of this id earns the most merit; nothing for an unknown item.
const MapCfg* BestMapFor(const std::string& itemId) {
    const ItemCfg* item = ConfigManager::GetConfigByID<ItemCfg>(itemId);
    if (!item) return nullptr;
    const MapCfg* best = nullptr;
    int32_t bestMerit = 0;
    for (const MapCfg* map : ConfigManager::GetConfigList<MapCfg>()) {
        if (map->Index < 0 || static_cast<size_t>(map->Index) >= item->Merit.size()) continue;
        const int32_t merit = item->Merit[static_cast<size_t>(map->Index)];
        if (!best || merit > bestMerit) {
            best = map;
            bestMerit = merit;
        }
    }
    return best;
}

// The first stack in the bag that still holds items: the one released next.
BagSlot* NextStack(const MainUI::Controls& view) {
    for (BagSlot* slot : view.Bag->Slots<BagSlot>())
        if (slot && slot->item && slot->item->num() > 0) return slot;
    return nullptr;
}

bool GuideShowing() {
    GuideUI* guide = UIManager::GetUI<GuideUI>();
    return guide && guide->gameObject()->activeInHierarchy();
}
}  // namespace

int Autoplay::Install() {
    auto player = std::make_shared<Autoplay>();
    return kw::Engine::AddHook(kw::Engine::Phase::Input, [player](float dt) { player->Step(dt); });
}

bool Autoplay::ScreenCentre(const kw::Component& control, kw::Vec2& out) {
    kw::GameObject* go = control.gameObject();
    if (!go || !go->activeInHierarchy()) return false;
    auto* rect = dynamic_cast<kw::RectTransform*>(go->transform());
    kw::Canvas* canvas = go->GetComponentInParent<kw::Canvas>();
    if (!rect || !canvas) return false;
    const auto corners = rect->GetWorldCorners();
    const kw::Vec2 a = canvas->WorldToScreen(corners[0]);
    const kw::Vec2 b = canvas->WorldToScreen(corners[2]);
    out = kw::Vec2{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    return true;
}

void Autoplay::Tap(kw::Vec2 at) {
    m_gestures.push_back({0.f, Sample(kw::PointerSample::Phase::Move, at)});
    m_gestures.push_back({0.05f, Sample(kw::PointerSample::Phase::Down, at)});
    m_gestures.push_back({0.05f, Sample(kw::PointerSample::Phase::Up, at)});
    m_idle = 0.3f;
}

void Autoplay::Drag(kw::Vec2 from, kw::Vec2 to, float hold) {
    m_gestures.push_back({0.f, Sample(kw::PointerSample::Phase::Move, from)});
    m_gestures.push_back({0.05f, Sample(kw::PointerSample::Phase::Down, from)});
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const kw::Vec2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        // The first step waits out the hold, so that the slot takes more than one item.
        m_gestures.push_back({i == 1 ? hold : 0.03f, Sample(kw::PointerSample::Phase::Move, p)});
    }
    m_gestures.push_back({0.05f, Sample(kw::PointerSample::Phase::Up, to)});
    m_idle = 0.3f;
}

void Autoplay::Step(float dt) {
    m_clock += dt;
    m_sinceBless += dt;
    while (!m_gestures.empty() && m_clock >= m_gestures.front().wait) {
        m_clock -= m_gestures.front().wait;
        kw::PointerInput::Queue(m_gestures.front().sample);
        m_gestures.pop_front();
    }
    if (!m_gestures.empty()) return;
    m_clock = 0;
    if (m_idle > 0) {
        m_idle -= dt;
        return;
    }
    Decide();
}

void Autoplay::Decide() {
    GameBase* root = GameBase::Instance();
    if (!root || !root->IsReady() || !UIManager::Instance()) return;
    // Places the canvases for the current screen as a drawn frame would, so that the rects read
    // here are where the pointer lands even when nothing is drawn.
    kw::UIRenderer::PrepareCanvases();
    kw::Vec2 at;

    MainUI* main = UIManager::GetUI<MainUI>();
    if (!main) {
        if (StartUI* start = UIManager::GetUI<StartUI>(); start && start->Start && ScreenCentre(*start->Start, at))
            Tap(at);
        return;
    }
    if (Bless(*main)) return;
    if (main->Busy()) return;
    const MainUI::Controls view = main->View();

    if (MapSelectUI* select = UIManager::GetUI<MapSelectUI>()) {
        // Out of the tutorial, the place where the next stack earns most; in it, the first place,
        // which is the one the tutorial frames.
        size_t want = select->Slots.size();
        if (!GuideShowing())
            if (BagSlot* next = NextStack(view))
                if (const MapCfg* best = BestMapFor(next->item->id())) {
                    const auto& maps = ConfigManager::GetConfigList<MapCfg>();
                    want = static_cast<size_t>(std::find(maps.begin(), maps.end(), best) - maps.begin());
                }
        for (size_t i = 0; i < select->Slots.size(); ++i) {
            MapPosSlot* slot = select->Slots[i].Get();
            if (want < select->Slots.size() && i != want) continue;
            if (slot && slot->Btn && slot->Btn->interactable && ScreenCentre(*slot->Btn, at)) {
                Tap(at);
                return;
            }
        }
        return;
    }

    // The tutorial's highlighted control comes first: its hole in the overlay is the only
    // place a press gets through.
    if (GuideUI* guide = UIManager::GetUI<GuideUI>(); guide && guide->rect && guide->gameObject()->activeInHierarchy()) {
        // Wait while the overlay is being placed or blocks the screen for a pressed step.
        if (guide->isActive || (guide->Mask && guide->Mask->gameObject()->activeInHierarchy())) return;
        bool panels = false;
        for (const auto& panel : guide->MaskImage) panels = panels || (panel && panel->gameObject()->activeInHierarchy());
        if (panels && ScreenCentre(*guide->rect, at)) {
            if (guide->rect->gameObject()->GetComponent<BagSlot>() && view.MapGrid) {
                kw::Vec2 target;
                if (ScreenCentre(*view.MapGrid, target)) Drag(at, target, 1.0f);
            } else {
                Tap(at);
            }
            return;
        }
    }

    const int64_t power = root->GetRes(Battle::ResType_power);
    const bool bagFull = root->Account && root->Account->items_size() > 0;

    if (main->ChestView()) {
        const auto& rows = ConfigManager::GetConfigList<ChestCfg>();
        const auto slots = view.Chests->Slots<BaseSlot>();
        BaseSlot* dearest = nullptr;
        BaseSlot* affordable = nullptr;
        int64_t dearestPrice = -1, affordablePrice = -1;
        for (size_t i = 0; i < slots.size() && i < rows.size(); ++i) {
            kw::Button* b = slots[i] ? slots[i]->Btn.Get() : nullptr;
            if (!b || !b->interactable) continue;
            if (rows[i]->Power > dearestPrice) {
                dearest = slots[i];
                dearestPrice = rows[i]->Power;
            }
            if (rows[i]->Power <= power && rows[i]->Power > affordablePrice) {
                affordable = slots[i];
                affordablePrice = rows[i]->Power;
            }
        }
        // Saves up for the dearest open chest, the best buy, as a player would; a cheaper one
        // only when the title's store could never hold the dearest's price.
        const Battle* battle = Battle::Instance();
        const int64_t cap = battle && battle->CurrentMerit ? battle->CurrentMerit->Max : 0;
        BaseSlot* best = dearestPrice <= power ? dearest : (dearestPrice > cap ? affordable : nullptr);
        if (best && ScreenCentre(*best->Btn, at)) {
            Tap(at);
            return;
        }
        if (bagFull && view.MapBtn && ScreenCentre(*view.MapBtn, at)) Tap(at);
        return;
    }

    if (main->MapView()) {
        kw::Vec2 target;
        if (bagFull && view.MapGrid && ScreenCentre(*view.MapGrid, target)) {
            if (BagSlot* next = NextStack(view)) {
                // A stack is taken where it belongs: another place first when this one is not its best.
                const MapCfg* best = BestMapFor(next->item->id());
                if (best && best != main->CurrentMap() && !GuideShowing() && view.MapBtn && ScreenCentre(*view.MapBtn, at)) {
                    Tap(at);
                    return;
                }
                if (ScreenCentre(*next, at)) {
                    Drag(at, target, 1.0f);
                    return;
                }
            }
        }
        if (view.ChestBtn && ScreenCentre(*view.ChestBtn, at)) Tap(at);
    }
}

bool Autoplay::Bless(MainUI& main) {
    kw::Vec2 at;
    // An advert on screen is watched to the end, then closed.
    if (kw::HouseAdView* advert = kw::HouseAdNetwork::Current()) {
        if (advert->Completed() && advert->CloseBtn && ScreenCentre(*advert->CloseBtn, at)) Tap(at);
        return true;
    }
    RewardAds* ads = RewardAds::Instance();
    const bool ready = ads && ads->HasAds();
    const auto left = [](const AdsUI::Deed& d) { return AdsUI::Count(d) < d.allowance; };
    if (AdsUI* window = UIManager::GetUI<AdsUI>()) {
        const AdsUI::Deed& first = m_deeds % 2 == 0 ? AdsUI::Merit : AdsUI::Power;
        const AdsUI::Deed& second = m_deeds % 2 == 0 ? AdsUI::Power : AdsUI::Merit;
        const AdsUI::Deed* deed = left(first) ? &first : left(second) ? &second : nullptr;
        kw::Button* button = !deed ? nullptr : deed->key == AdsUI::Merit.key ? window->MeritBtn.Get() : window->PowerBtn.Get();
        if (ready && button && ScreenCentre(*button, at)) {
            ++m_deeds;
            Tap(at);
        } else if (window->BgBtn && ScreenCentre(*window->BgBtn, at)) {
            Tap(at);
        }
        m_idle = 1.f;  // the advert takes a frame to come up
        return true;
    }
    // Not during the tutorial, not while icons fly, and only with a deed left and an advert ready.
    GameBase* root = GameBase::Instance();
    if (m_sinceBless < BlessEvery || !ready || main.Busy() || UIManager::GetUI<GuideUI>()) return false;
    if (!root || !root->Account || root->Account->first() || !(left(AdsUI::Merit) || left(AdsUI::Power))) return false;
    kw::Button* button = main.View().AdsBtn;
    if (!button || !ScreenCentre(*button, at)) return false;
    m_sinceBless = 0;
    Tap(at);
    m_idle = 1.2f;  // a player reads the window before choosing
    return true;
}

}  // namespace kindwater
