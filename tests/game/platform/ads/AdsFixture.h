#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/ui/Button.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/MainUI.h"
#include "src/msg/MsgData.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/platform/ads/AdsSettings.h"
#include "src/platform/ads/GoogleAds.h"
#include "src/platform/ads/RewardAds.h"
#include "src/platform/ads/UnionAds.h"
#include "src/ui/framework/UIManager.h"
#include "tests/support/GameTest.h"

namespace kindwater::test {

enum class Adapter { Google, Union };

inline std::string AdapterName(const ::testing::TestParamInfo<Adapter>& info) {
    return info.param == Adapter::Google ? "Google" : "Union";
}

// The booted game with the shipped Start scene, its RewardAds pointed at the adapter under
// test before start-up runs, on the shipped house network with every load filled (a test sets
// the no-fill rate when it wants failures), a frozen clock and the notices collected.
class AdsFixture : public kwtest::GameTest {
protected:
    static constexpr float kFrame = 1.f / 60.f;
    const kw::DateTime kNow{2026, 5, 1, 12, 0, 0, 0};

    void SetUp() override {
        kwtest::GameTest::SetUp();
        kw::Clock::SetSource([this] { return now; });
        kw::Screen::SetSize(1080, 1920);
        AdsSettings::Reload();
        kw::HouseAdNetwork::Reset();
        SetNoFill(0);
        notices.clear();
    }
    void TearDown() override {
        if (MsgManager* bus = MsgManager::Instance()) bus->RemoveObserver(MsgDefine::INFO_SEND_POPINFO, MsgHandler(&Notice));
        kw::HouseAdNetwork::Reset();
        kw::Clock::ResetSource();
        kwtest::GameTest::TearDown();
    }

    static void SetNoFill(float rate) {
        kw::HouseAdSettings s = kw::HouseAdNetwork::Settings();
        s.noFillRate = rate;
        kw::HouseAdNetwork::Configure(s);
    }

    // Loads the Start scene, serves adverts through this adapter, runs start-up to its end.
    // beforeStart runs once the scene's objects exist, before their first frame.
    bool Boot(Adapter adapter, const std::function<void()>& beforeStart = {}) {
        if (!kw::SceneManager::LoadScene("Start")) return false;
        RewardAds* ads = RewardAds::Instance();
        if (!ads) return false;
        if (adapter == Adapter::Union) ads->AdsHolder = Find<UnionAds>("GameRoot/Ads/UnionAds");
        if (beforeStart) beforeStart();
        MsgManager::Instance()->AddObserver(MsgDefine::INFO_SEND_POPINFO, MsgHandler(&Notice));
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            if (GameBase::Instance()->IsReady()) return true;
        }
        return false;
    }
    // Presses start and runs until the main window is open.
    MainUI* Enter() {
        Battle::Instance()->StartBattle();
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            if (MainUI* ui = UIManager::GetUI<MainUI>()) return ui;
        }
        return nullptr;
    }

    template <class T>
    static T* Find(const char* path) {
        kw::GameObject* go = kw::GameObject::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static RewardAds* Ads() { return RewardAds::Instance(); }
    static AdsHolder* Holder() { return Ads()->AdsHolder.Get(); }
    static RpcData::Account& Account() { return *GameBase::Instance()->Account; }

    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f), kFrame); }
    // Runs frames until pred holds, for at most this much game time.
    bool RunUntil(const std::function<bool()>& pred, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            if (pred()) return true;
            Frames(1, kFrame);
        }
        return pred();
    }
    bool WaitForAdvert(float seconds = 10) { return RunUntil([] { return Holder()->HasAds; }, seconds); }
    // The close button of the advert on screen.
    static void CloseAdvert() {
        if (kw::HouseAdView* view = kw::HouseAdNetwork::Current()) view->CloseBtn->onClick.Invoke();
    }

    static inline std::vector<std::string> notices;
    static void Notice(MsgData& data) { notices.push_back(data.msg1); }

    kw::DateTime now = kNow;
};

}  // namespace kindwater::test
