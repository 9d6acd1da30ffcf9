/*
 * Follows the game root from start-up into use: which account it ends with, how the loading target
 * climbs, and how resources, language and ids behave. Most tests call BootToReady and then work on
 * GameBase::Instance(); the loading bar test loads the Start scene and steps the frames itself to
 * see the stages in between. A save has to be written before the boot, because start-up is what
 * picks it up.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "src/core/GameBase.h"
#include "src/save/AccountDataExtend.h"
#include "src/save/GameDataManager.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

class GameBaseTest : public kwtest::GameTest {};

TEST_F(GameBaseTest, StartUpEndsWithANewAccountWhenThereIsNoSave) {
    ASSERT_TRUE(BootToReady());
    auto* root = GameBase::Instance();
    ASSERT_NE(root->Account, nullptr);
    EXPECT_TRUE(root->Account->first());
    EXPECT_EQ(root->GetRes(1), 20000);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "数据为空:save"));
    EXPECT_EQ(kw::Time::vSyncCount(), 1);
    EXPECT_EQ(kw::Time::targetFrameRate(), 60);
    EXPECT_FLOAT_EQ(root->LoadingTarget(), 1.f);
}

TEST_F(GameBaseTest, LoadingBarTargetsStepThroughStartUpInOrder) {
    ASSERT_TRUE(kw::SceneManager::LoadScene("Start"));
    std::vector<float> targets;
    double readyAt = -1, at03 = -1;
    // The limit of 600 frames makes a start-up that never gets ready fail below, with readyAt
    // still -1, and not hang.
    for (int i = 0; i < 600 && readyAt < 0; ++i) {
        Frames(1);
        auto* root = GameBase::Instance();
        const float t = root->LoadingTarget();
        // A target is recorded when it changes, so a step backwards would appear as an extra
        // entry. The 0 read before the first step is left out.
        if (t > 0 && (targets.empty() || targets.back() != t)) targets.push_back(t);
        if (t == 0.3f && at03 < 0) at03 = kw::Time::time();
        if (root->IsReady()) readyAt = kw::Time::time();
    }
    EXPECT_EQ(targets, (std::vector<float>{0.1f, 0.2f, 0.3f, 1.f}));
    EXPECT_GE(at03, 0.4 - 1e-3) << "two waits of 0.2 s come before the third target";
    EXPECT_GT(readyAt, at03);
}

TEST_F(GameBaseTest, StartUpLoadsTheSaveWhenThereIsOne) {
    auto account = AccountDataExtend::MakeAccount();
    (*account->mutable_resources())[2] = 777;
    // A new account has first set to true, so reading false after the boot shows that the save was
    // used.
    account->set_first(false);
    ASSERT_TRUE(GameDataManager::Instance()->Save(*account, "save"));
    ASSERT_TRUE(BootToReady());
    EXPECT_EQ(GameBase::Instance()->GetRes(2), 777);
    EXPECT_FALSE(GameBase::Instance()->Account->first());
}

TEST_F(GameBaseTest, ASecondFirstSceneLeavesExactlyOneRoot) {
    ASSERT_TRUE(BootToReady());
    GameBase* first = GameBase::Instance();
    // The Start scene is loaded again while the first root is alive; the root already there must
    // stay and any newcomer must go.
    ASSERT_TRUE(kw::SceneManager::LoadScene("Start"));
    Frames(2);
    EXPECT_EQ(GameBase::Instance(), first);
    EXPECT_EQ(kw::GameObject::FindObjectsOfType<GameBase>().size(), 1u);
}

TEST_F(GameBaseTest, ResourcesReadWithoutCreatingAndChangeFromZero) {
    ASSERT_TRUE(BootToReady());
    auto* root = GameBase::Instance();
    EXPECT_EQ(root->GetRes(9), 0);
    EXPECT_FALSE(root->Account->resources().contains(9)) << "reading creates no entry";
    // Resource 9 has no entry yet, so the change counts from 0: 0 - 5 = -5.
    root->ChangeRes(9, -5);
    EXPECT_EQ(root->GetRes(9), -5);
    // A new account starts with 20000 of resource 1, so this gives 20000 - 30000 = -10000.
    root->ChangeRes(1, -30000);
    EXPECT_EQ(root->GetRes(1), -10000) << "no bound is applied";
}

TEST_F(GameBaseTest, LanguageFromLanguageType) {
    ASSERT_TRUE(BootToReady());
    auto* root = GameBase::Instance();
    // Type 7 stands for a number without a language of its own, which falls back to "en".
    const std::pair<int, const char*> cases[] = {{0, "zh-CN"}, {1, "en"}, {2, "zh-TW"}, {3, "ja"}, {7, "en"}};
    for (auto [type, code] : cases) {
        root->ChangeLanguage(type);
        EXPECT_EQ(kw::Localization::CurrentLanguage(), code) << type;
    }
}

TEST_F(GameBaseTest, MakeUidIsTheGuidsFirstFourBytesLittleEndian) {
    // Both draws start from the same seed, so MakeUid must draw its guid first and use no random
    // number before it.
    kw::Random::InitState(5);
    const kw::Guid g = kw::Guid::NewGuid();
    const auto& b = g.bytes();
    // Byte 0 is the lowest: bytes 1, 2, 0, 0 would give 1 + 2 × 256 = 513. The unsigned casts keep
    // the shift of the fourth byte out of the sign bit of an int.
    const int32_t expected = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                                  uint32_t(b[3]) << 24);
    kw::Random::InitState(5);
    EXPECT_EQ(GameBase::MakeUid(), expected);
}

}  // namespace
}  // namespace kindwater
