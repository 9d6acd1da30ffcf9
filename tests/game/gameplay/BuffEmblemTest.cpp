// The buff detail window wears the buff's emblem, so a blessing and an omen differ at a glance.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Image.h"
#include "src/gameplay/Buff.h"
#include "src/gameplay/BuffInfoUI.h"
#include "src/res/AtlasManager.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/BattleFixture.h"

namespace kindwater::test {
namespace {

class BuffEmblemTest : public BattleFixture {};

TEST_F(BuffEmblemTest, TheDetailWindowShowsTheBuffsEmblemAndHidesAMissingOne) {
    // One buff the art draws, one it has never heard of.
    UseTables({{"BuffCfg",
                "joy|Buff.Joy|Buff.Joy.Desc|Buff.Joy.Desc2|0|300||10\n"
                "undrawn|Buff.Joy|Buff.Joy.Desc|Buff.Joy.Desc2|0|300||-10\n"}});
    ASSERT_NE(Boot(), nullptr);
    BuffInfoUI* info = UIManager::OpenUI<BuffInfoUI>();
    ASSERT_NE(info, nullptr);
    kw::Transform* pin = info->transform()->Find("Frame/Panel/Emblem");
    ASSERT_NE(pin, nullptr);
    auto* image = pin->gameObject()->GetComponent<kw::Image>();
    ASSERT_NE(image, nullptr);

    auto drawn = std::make_shared<Buff>();
    drawn->Id = "joy";
    info->SetUp(drawn);
    ASSERT_NE(AtlasManager::GetSprite("Buffs/joy"), nullptr);
    EXPECT_EQ(image->sprite(), AtlasManager::GetSprite("Buffs/joy"));
    EXPECT_TRUE(pin->gameObject()->activeSelf());

    // The same window shown again for a buff with no emblem hides the last one's.
    auto undrawn = std::make_shared<Buff>();
    undrawn->Id = "undrawn";
    info->SetUp(undrawn);
    EXPECT_FALSE(pin->gameObject()->activeSelf());
}

}  // namespace
}  // namespace kindwater::test
