// The live buffs' row of the main window, as laid out: however many buffs are live, the row's
// slots stay between the book button and the gear, inside the window, and clear of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "src/gameplay/BuffSlot.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

// A box in world units: x0, y0 the lower left.
struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box WorldBox(kw::Transform* t) {
    const std::array<kw::Vec3, 4> c = t->AsRect()->GetWorldCorners();
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

std::string Describe(const Box& b) {
    return "[" + std::to_string(b.x0) + "," + std::to_string(b.y0) + " .. " + std::to_string(b.x1) + "," +
           std::to_string(b.y1) + "]";
}

class BuffRowLayoutTest : public ScreenshotFixture {};

TEST_F(BuffRowLayoutTest, TheRowStaysBetweenTheBookAndTheGearWithOneToSixBuffsLive) {
    kw::Screen::SetSize(1080, 1920);
    if (!StartBackend()) GTEST_SKIP() << "no offscreen SDL video here";
    Battle* battle = Boot();
    ASSERT_NE(battle, nullptr);
    GameBase::Instance()->Account->set_first(false);
    battle->UpdateLevel();
    MainUI* ui = UIManager::OpenUI<MainUI>();
    ASSERT_NE(ui, nullptr);
    Frames(2);
    kw::Transform* frame = ui->transform()->Find("Frame");
    ASSERT_NE(frame, nullptr);
    kw::Transform* book = frame->Find("BookBtn");
    kw::Transform* gear = frame->Find("SettingsBtn");
    ASSERT_TRUE(book && gear);
    const Box window = WorldBox(ui->transform()), bookBox = WorldBox(book), gearBox = WorldBox(gear);
    const auto& buffs = ConfigManager::GetConfigList<BuffCfg>();
    ASSERT_GE(buffs.size(), 6u);
    float widest = 0;
    for (size_t live = 1; live <= 6; ++live) {
        SCOPED_TRACE(std::to_string(live) + " buffs live");
        ASSERT_NE(ui->AddBuff(buffs[live - 1]->ID), nullptr);
        Frames(2);
        std::vector<Box> slots;
        for (BuffSlot* slot : ui->gameObject()->GetComponentsInChildren<BuffSlot>()) slots.push_back(WorldBox(slot->transform()));
        ASSERT_EQ(slots.size(), live);
        for (size_t i = 0; i < slots.size(); ++i) {
            const Box& s = slots[i];
            EXPECT_FALSE(s.Overlaps(bookBox)) << "slot " << i << " " << Describe(s) << " runs under the book " << Describe(bookBox);
            EXPECT_FALSE(s.Overlaps(gearBox)) << "slot " << i << " " << Describe(s) << " runs under the gear " << Describe(gearBox);
            EXPECT_TRUE(s.x0 >= window.x0 && s.x1 <= window.x1) << "slot " << i << " leaves the window";
            for (size_t j = i + 1; j < slots.size(); ++j) EXPECT_FALSE(s.Overlaps(slots[j])) << "slots " << i << " and " << j;
        }
        // Centred between the buttons, whose gaps to the row are alike.
        const float left = slots.front().x0, right = slots.back().x1;
        EXPECT_NEAR(left - bookBox.x1, gearBox.x0 - right, 2.f) << "the row is off centre";
        if (live == 1) widest = slots.front().x1 - slots.front().x0;
        // Slots narrow only when the row needs it.
        else EXPECT_LE(slots.front().x1 - slots.front().x0, widest + 0.5f);
    }
}

}  // namespace
}  // namespace kindwater::test
