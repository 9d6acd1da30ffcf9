/*
 * Tests the loading window alone and as start-up and scene loads drive it. The first fixture opens
 * the window itself and moves it with SetProgress, UpdateProgress and CloseCoro; the second runs
 * the real sequences and samples the window frame by frame. In both, realp is the target and
 * Value() is what the bar shows. Since closing destroys the window, tests that watch it close hold
 * a kw::Ref or fetch it again before reading.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "src/core/GameBase.h"
#include "src/core/LoadManager.h"
#include "src/core/LoadingUI.h"
#include "tests/game/ui/framework/UIFixture.h"

namespace kindwater {
namespace {

class LoadingUITest : public uitest::UIFixture {
protected:
    LoadingUI* Open() {
        LoadingUI* w = UIManager::OpenUI<LoadingUI>();
        EXPECT_NE(w, nullptr);
        EXPECT_NE(w->loadBarSlider.Get(), nullptr);
        return w;
    }
    // Frames until pred holds; the game time it took, or -1.
    template <class Pred>
    double SecondsUntil(Pred pred, int maxFrames = 600) {
        const double start = kw::Time::time();
        for (int i = 0; i < maxFrames; ++i) {
            // A frame runs before the first check, so a condition that already holds is reported
            // as one frame and not as 0.
            Frames(1);
            if (pred()) return kw::Time::time() - start;
        }
        return -1;
    }
};

constexpr double kFrame = 1.0 / 60;

TEST_F(LoadingUITest, ANewWindowStartsEmptyAndSitsAboveEveryLayer) {
    LoadingUI* w = Open();
    EXPECT_FLOAT_EQ(w->Value(), 0);
    EXPECT_FLOAT_EQ(w->realp, 0);
    EXPECT_FLOAT_EQ(w->speed, 1);
    EXPECT_EQ(w->UIStack, UIStackIndex::StackSystem);
    EXPECT_FALSE(w->loadBarSlider->interactable) << "the player cannot drag the bar";
}

TEST_F(LoadingUITest, FillingFromThreeTenthsTakesSevenTenthsThenClosingSixTenths) {
    LoadingUI* w = Open();
    w->SetProgress(0.3f);
    // Taken before the closing routine starts, because that routine destroys the window and leaves
    // the plain pointer dangling.
    kw::Ref<LoadingUI> ref(w);
    host->GetComponent<HostComponent>()->StartRoutine(w->CloseCoro());
    const double filled = SecondsUntil([&] { return ref && ref->Value() >= 1; });
    // At speed 1 the bar needs (1 - 0.3) / 1 = 0.7 s. The allowance is there because the end is
    // only seen on a frame boundary.
    EXPECT_NEAR(filled, 0.7, 1.5 * kFrame);
    const double closed = SecondsUntil([&] { return !UIManager::CheckUI<LoadingUI>(); });
    EXPECT_NEAR(closed, 0.6, 2.5 * kFrame);
    // CheckUI already denies the window, but the object itself is given one more frame to be
    // destroyed before ref must be empty.
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(LoadingUITest, BelowOneTheBarClosesAShareOfTheGapAndNeverOvershoots) {
    LoadingUI* w = Open();
    w->UpdateProgress(0.27f, 1);
    Frames(1);
    // With speed 1 a frame covers 1/60 of the gap: 0.27 / 60 = 0.0045.
    EXPECT_NEAR(w->Value(), 0.27f * (1.f / 60), 1e-4f);
    float highest = 0;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        highest = std::max(highest, w->Value());
    }
    EXPECT_LE(highest, 0.27f + 1e-6f);
    // Each frame leaves 59/60 of the gap, so after 600 more frames only about 0.00001 of the 0.27
    // is missing.
    EXPECT_GT(highest, 0.26f);

    w->UpdateProgress(0.5f, 60);  // a share of 1 or more jumps to the target
    Frames(1);
    EXPECT_FLOAT_EQ(w->Value(), 0.5f);
}

TEST_F(LoadingUITest, ClosingEndsQuietlyWhenTheWindowGoesFirst) {
    LoadingUI* w = Open();
    // The routine runs on the host and not on the window, so it goes on after the window is closed
    // in mid-fill and must end without touching it.
    host->GetComponent<HostComponent>()->StartRoutine(w->CloseCoro());
    Frames(5);
    UIManager::Instance()->CloseAllUI();
    Frames(120);
    EXPECT_FALSE(UIManager::CheckUI<LoadingUI>());
}

class LoadingBootTest : public kwtest::GameTest {};

TEST_F(LoadingBootTest, StartUpStepsTheBarThenFillsAndClosesTheWindow) {
    ASSERT_TRUE(kw::SceneManager::LoadScene("Start"));
    std::vector<float> targets;
    float highestBeforeFill = 0, highest = 0;
    bool sawWindow = false;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        if (auto* w = UIManager::GetUI<LoadingUI>()) {
            sawWindow = true;
            if (w->realp > 0 && (targets.empty() || targets.back() != w->realp)) targets.push_back(w->realp);
            // Values count only while the target is below 1, since the final fill would otherwise
            // hide a bar that ran past 0.3.
            if (w->realp < 1) highestBeforeFill = std::max(highestBeforeFill, w->Value());
            highest = std::max(highest, w->Value());
        }
        if (GameBase::Instance()->IsReady()) break;
    }
    ASSERT_TRUE(sawWindow);
    ASSERT_TRUE(GameBase::Instance()->IsReady());
    EXPECT_EQ(targets, (std::vector<float>{0.1f, 0.2f, 0.3f, 1.f}));
    EXPECT_LE(highestBeforeFill, 0.3f);
    EXPECT_FLOAT_EQ(highest, 1.f);
    EXPECT_FALSE(UIManager::CheckUI<LoadingUI>()) << "closed by the time start-up is ready";
    kw::GameObject* root = UIManager::Instance()->m_uiRoot.Get();
    ASSERT_NE(root, nullptr);
    // As a child of the game root, the UI root survives scene changes along with it.
    EXPECT_EQ(root->transform()->parent(), GameBase::Instance()->transform());
}

TEST_F(LoadingBootTest, ASceneLoadShowsFillsAndClosesTheWindowWithoutFollowUpOrCallback) {
    ASSERT_TRUE(BootToReady());
    LoadManager::Instance()->LoadScene("Main");
    Frames(1);
    kw::Ref<LoadingUI> w = UIManager::GetUI<LoadingUI>();
    ASSERT_TRUE(w) << "the window shows over the old scene";
    float highestTarget = 0;
    bool passedLoad = false;
    for (int i = 0; i < 300 && w; ++i) {
        Frames(1);
        if (!w) break;
        // The target of 1 belongs to the closing fill and is left out, so the highest value of the
        // load itself remains: 0.9 × 0.3 = 0.27.
        if (w->realp < 1) highestTarget = std::max(highestTarget, w->realp);
        if (kw::SceneManager::GetActiveScene()->name() == "Load") passedLoad = true;
    }
    EXPECT_TRUE(passedLoad);
    EXPECT_FALSE(w) << "closed at the end";
    EXPECT_NEAR(highestTarget, 0.27f, 1e-5f);
    EXPECT_EQ(kw::SceneManager::GetActiveScene()->name(), "Main");
}

TEST_F(LoadingBootTest, ALoadUnderAnOpenWindowFillsWhatIsLeftOfItsBar) {
    ASSERT_TRUE(BootToReady());
    LoadingUI* w = UIManager::OpenUI<LoadingUI>();
    ASSERT_NE(w, nullptr);
    w->SetProgress(0.5f);
    kw::Ref<LoadingUI> ref(w);
    LoadManager::Instance()->LoadScene("Main");
    float lowest = 1, highest = 0;
    for (int i = 0; i < 300 && ref; ++i) {
        Frames(1);
        // 0.5 was set by the test and 1 comes from the closing fill; leaving out both keeps the
        // targets that the load sets.
        if (ref && ref->realp < 1 && ref->realp != 0.5f) {
            lowest = std::min(lowest, ref->realp);
            highest = std::max(highest, ref->realp);
        }
    }
    EXPECT_EQ(UIManager::GetUI<LoadingUI>(), nullptr);
    EXPECT_GE(lowest, 0.49f) << "the same window carries on from its bar";
    // The load has only the remaining half of the bar to use: 0.5 + 0.9 × 0.3 × 0.5 = 0.635, with
    // 0.01 of slack.
    EXPECT_LE(highest, 0.5f + 0.9f * 0.3f * 0.5f + 0.01f);
    EXPECT_GT(highest, lowest);
}

}  // namespace
}  // namespace kindwater
