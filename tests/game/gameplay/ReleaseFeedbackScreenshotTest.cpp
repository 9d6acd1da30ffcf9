#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Screen.h"
#include "src/config/LevelCfg.h"
#include "src/gameplay/BannerUI.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/PlayerSettings.h"
#include "src/gameplay/ReleaseFeedback.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

// The notices of a harmful release and of a new title as the player sees them, in English
// and Chinese: the release of a creature where the tables say it does harm, then enough to
// reach the next title.
class ReleaseFeedbackScreenshotTest : public ScreenshotFixture {
protected:
    // The banner behind a drawn line, read from the picture: the line's box, mostly banner.
    kw::Color Behind(const std::string& shot, const std::string& text) const {
        const kw::DrawText* drawn = Drawn(text);
        if (!drawn) return {0, 0, 0, 0};
        return MeanColour(shot, drawn->corners[0], drawn->corners[2]);
    }
};

TEST_F(ReleaseFeedbackScreenshotTest, AHarmfulReleaseAndANewTitleAreShown) {
    kw::Screen::SetSize(1080, 1920);
    if (!StartBackend()) GTEST_SKIP() << "no offscreen video";
    UseShippedTables();
    ASSERT_NE(Boot(), nullptr);
    RpcData::Account& account = *GameBase::Instance()->Account;
    account.set_first(false);
    Battle::Instance()->UpdateLevel();
    MainUI* ui = UIManager::OpenUI<MainUI>();
    ASSERT_NE(ui, nullptr);
    Frames(10);
    // The first creature and place of the tables where a release costs merit.
    const ItemCfg* crucian = nullptr;
    const MapCfg* seaside = nullptr;
    for (const ItemCfg* row : ConfigManager::GetConfigList<ItemCfg>())
        for (const MapCfg* map : ConfigManager::GetConfigList<MapCfg>())
            if (!crucian && static_cast<size_t>(map->Index) < row->Merit.size() && row->Merit[map->Index] < 0) {
                crucian = row;
                seaside = map;
            }
    ASSERT_NE(crucian, nullptr) << "the tables have no harmful release";
    // A player a little short of the first title above the start.
    int64_t firstUp = INT64_MAX;
    for (const LevelCfg* title : ConfigManager::GetConfigList<LevelCfg>())
        if (title->Merits > 0) firstUp = std::min<int64_t>(firstUp, title->Merits);
    ASSERT_NE(firstUp, INT64_MAX) << "the tables have no title to reach";
    const int64_t merits = std::max<int64_t>(0, firstUp - 10);
    for (auto [lang, suffix] : {std::pair{RpcData::EN, ""}, std::pair{RpcData::CN, "-zh"}}) {
        PlayerSettings::SetLanguage(lang);
        SetRes(Battle::ResType_merits, merits);
        Battle::Instance()->UpdateLevel();
        ui->ChangeMap(seaside->ID);
        auto* item = account.add_items();
        item->set_id(crucian->ID);
        item->set_num(0);  // taken up by the pointer, as a drag leaves it
        ui->GetBag().DropItem(ui->FlyNode()->position(), *item, 1);
        Frames(20);
        const std::string reason = ReleaseFeedback::HarmReason(*crucian, *seaside, Battle::Instance()->Buffs);
        ASSERT_FALSE(reason.empty());
        ASSERT_TRUE(Shot(std::string("harmful-release") + suffix));
        EXPECT_TRUE(Drew(reason)) << reason;
        // Harm reads at a glance: the line stands on a red banner.
        const kw::Color harm = Behind(std::string("harmful-release") + suffix, reason);
        EXPECT_GT(harm.r, harm.g + 0.15f) << harm.r << " " << harm.g << " " << harm.b;
        ASSERT_NE(UIManager::GetUI<BannerUI>(), nullptr);
        EXPECT_EQ(TextFaults(UIManager::GetUI<BannerUI>()->transform()->Find("Frame/Box")), std::vector<std::string>{});
        Frames(400);  // the notice goes

        // The next title is a release away.
        const LevelCfg* next = Battle::Instance()->NextMerit;
        ASSERT_NE(next, nullptr);
        SetRes(Battle::ResType_merits, next->Merits - 1);
        Battle::Instance()->UpdateLevel();
        ui->GetBag().ShowMeritTip(ui->FlyNode()->position(), 1);
        Frames(20);
        ASSERT_TRUE(Shot(std::string("title-reached") + suffix));
        EXPECT_TRUE(Drew(ReleaseFeedback::TitleText(*next)));
        // A new title is good news: its line stands on jade.
        const kw::Color good = Behind(std::string("title-reached") + suffix, ReleaseFeedback::TitleText(*next));
        EXPECT_GT(good.g, good.r + 0.05f) << good.r << " " << good.g << " " << good.b;
        EXPECT_EQ(TextFaults(UIManager::GetUI<BannerUI>()->transform()->Find("Frame/Box")), std::vector<std::string>{});
        Frames(400);
    }
}

}  // namespace
}  // namespace kindwater::test
