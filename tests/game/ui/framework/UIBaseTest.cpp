/*
 * Checks what windows inherit: a number that counts up or down in a label, a delayed close, and a
 * routine that ends with its window. The fixture supplies templates, a shared table of call counts
 * and simulated frames of 1/60 s, and the tests compare state before and after a given number of
 * them. ClosingUI adds a close counter to the delayed-close window.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "src/ui/framework/UIClose.h"
#include "tests/game/ui/framework/UIFixture.h"

namespace kindwater::uitest {
namespace {

struct ClosingUI : UIClose {
    // Counts the call and then passes it on, so the base class's own closing work still runs.
    void OnClose() override {
        ++calls()["ClosingUI"].close;
        UIClose::OnClose();
    }
};

class UIBaseTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // Registered under its name with its base and fields, so a template can hold one and its
        // Mute reference can be carried over to the opened copy.
        kw::Registry::Instance()
            .Component<ClosingUI>("ClosingUI", kw::Base<UIClose>{})
            .Field("Anim", &UIClose::Anim)
            .Field("Mute", &UIClose::Mute);
    }
};

TEST_F(UIBaseTest, ACountTakesAboutASecondWhateverItsSize) {
    Template<AUI>();
    AUI* a = UIManager::OpenUI<AUI>();
    auto* label = kw::GameObject::Create("Label", a->Frame(), kw::TransformKind::Rect)->AddComponent<kw::Text>();
    for (int64_t target : {10, 2500}) {
        a->TextToValue(label, 0, target);
        // Half of the one-second count: about 5 for a target of 10 and about 1250 for 2500, with a
        // margin of a tenth of the target each way.
        Frames(30);
        const double shown = std::stod(label->text);
        EXPECT_GT(shown, 0.4 * target);
        EXPECT_LT(shown, 0.6 * target);
        EXPECT_NE(label->text.find('.'), std::string::npos) << "one decimal while counting: " << label->text;
        // 62 frames in all, just over a second, after which the label shows the exact whole
        // number.
        Frames(32);
        EXPECT_EQ(label->text, std::to_string(target));
    }
    a->TextToValue(label, 50, 20);  // counting down
    Frames(62);
    EXPECT_EQ(label->text, "20");
}

// There is no value to compare; the test passes if the running count survives the frames after its
// label is destroyed.
TEST_F(UIBaseTest, ACountEndsQuietlyWhenItsLabelGoes) {
    Template<AUI>();
    AUI* a = UIManager::OpenUI<AUI>();
    kw::GameObject* go = kw::GameObject::Create("Label", a->Frame(), kw::TransformKind::Rect);
    a->TextToValue(go->AddComponent<kw::Text>(), 0, 100);
    Frames(5);
    kw::GameObject::Destroy(go);
    Frames(5);
    SUCCEED();
}

TEST_F(UIBaseTest, TryCloseShowsTheMuteThenClosesOnceAfterTheDelay) {
    kw::GameObject* t = Template<ClosingUI>();
    kw::GameObject* mute = kw::GameObject::CreateDetached("Mute", kw::TransformKind::Rect);
    mute->transform()->SetParent(t->transform(), false);
    mute->SetActive(false);
    t->GetComponent<ClosingUI>()->Mute = mute;

    ClosingUI* w = UIManager::OpenUI<ClosingUI>();
    ASSERT_NE(w, nullptr);
    kw::GameObject* liveMute = w->Mute.Get();
    ASSERT_NE(liveMute, nullptr);
    ASSERT_NE(liveMute, mute) << "the reference follows the copy";
    w->TryClose(0.5f);
    EXPECT_TRUE(w->InClose);
    EXPECT_TRUE(liveMute->activeSelf());
    // The second call replaces the stored delay but does not restart or shorten the wait already
    // running. After 25 frames, or 0.42 s, the window is still open, though 0.2 s have long
    // passed; it closes at the first call's 0.5 s.
    w->TryClose(0.2f);
    EXPECT_FLOAT_EQ(w->delay, 0.2f);
    Frames(25);
    EXPECT_TRUE(UIManager::CheckUI<ClosingUI>());
    Frames(10);  // 0.58 s
    EXPECT_FALSE(UIManager::CheckUI<ClosingUI>());
    EXPECT_EQ(calls()["ClosingUI"].close, 1);
}

TEST_F(UIBaseTest, CloseStopsTheWindowsRoutine) {
    Template<AUI>();
    AUI* a = UIManager::OpenUI<AUI>();
    int ticks = 0;
    // The counter is passed as a parameter, not captured: the lambda object is gone after this
    // statement, while parameters live on in the coroutine's frame. The routine runs on the host
    // object, so closing the window stops it only by way of Coro.
    a->Coro = host->GetComponent<HostComponent>()->StartRoutine([](int& n) -> kw::Routine {
        for (;;) {
            ++n;
            co_await kw::NextFrame();
        }
    }(ticks));
    Frames(3);
    const int before = ticks;
    a->Close();
    Frames(3);
    EXPECT_EQ(ticks, before);
    EXPECT_FALSE(UIManager::CheckUI<AUI>());
}

}  // namespace
}  // namespace kindwater::uitest
