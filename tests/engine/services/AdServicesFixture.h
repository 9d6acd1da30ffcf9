#pragma once
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/i18n/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/ui/Button.h"
#include "tests/support/EngineTest.h"

namespace kwtest {

// The advert stand-ins on a small house network of the fixture pictures, with round delays:
// start-up 0.5 s, load 1.5 s, cache 0.5 s, adverts of 15 s, every load filled.
class AdServicesFixture : public EngineTest {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        EngineTest::SetUp();
        kw::Application::SetDataPath(KINDWATER_FIXTURES_DIR);
        kw::Screen::SetSize(1080, 1920);
        kw::Localization::LoadFromText("Term\tzh-CN\nAds.RewardIn\t{0} 秒后获得奖励\nAds.RewardEarned\t奖励已获得\n");
        kw::HouseAdNetwork::Reset();
        kw::HouseAdNetwork::Configure(Settings());
    }
    void TearDown() override {
        kw::HouseAdNetwork::Reset();
        kw::Application::SetDataPath("");
        EngineTest::TearDown();
    }

    static kw::HouseAdSettings Settings() {
        kw::HouseAdSettings s;
        s.advertSeconds = 15;
        s.initDelay = 0.5f;
        s.loadDelay = 1.5f;
        s.cacheDelay = 0.5f;
        s.noFillRate = 0;
        s.adverts = {{"carp", "Sheets/Items:carp", "T.Carp"}, {"frog", "Sheets/Items:frog", "T.Frog"}};
        return s;
    }
    static void SetNoFill(float rate) {
        kw::HouseAdSettings s = kw::HouseAdNetwork::Settings();
        s.noFillRate = rate;
        kw::HouseAdNetwork::Configure(s);
    }
    // Runs whole frames for about this much game time.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f), kFrame); }
};

}  // namespace kwtest
