#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/audio/DelayMute.h"
#include "tests/support/EngineTest.h"

namespace kindwater {
namespace {

class DelayMuteTest : public kwtest::EngineTest {};

TEST_F(DelayMuteTest, HidesItsObjectASetTimeAfterEachShowing) {
    auto* object = kw::GameObject::Create("Notice");
    auto* delay = object->AddComponent<DelayMute>();
    delay->main = 0.5f;
    delay->cache = 0.5f;
    constexpr float dt = 0.125f;  // exact in binary, so the fourth frame lands on 0
    Frames(3, dt);
    EXPECT_TRUE(object->activeSelf());
    Frames(1, dt);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FLOAT_EQ(delay->cache, 0.5f);

    // Shown again part-way through another count, it starts a whole one.
    Frames(2, dt);
    object->SetActive(true);
    Frames(3, dt);
    EXPECT_TRUE(object->activeSelf());
    Frames(1, dt);
    EXPECT_FALSE(object->activeSelf());
}

}  // namespace
}  // namespace kindwater
