/*
 * Checks when tweens write and when they finish, by stepping frames of a chosen length and
 * comparing the results with values worked out by hand. Time is not lost at a boundary: what a
 * frame has left after a delay or a finished step goes to whatever follows in the chain. Other
 * tests cover time scale, parent transforms, custom bindings and the place of the tween phase
 * within a frame. FramesUntil turns a completion flag into a frame count, which the tests compare
 * with the total duration.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/EngineTest.h"

namespace {

using kw::Tween;
using kw::TweenSystem;
using kw::Vec3;

class Gauge : public kw::Component {
public:
    float value = 0;
};

class TweenTimingTest : public kwtest::EngineTest {
protected:
    Gauge* MakeGauge(float start = 0) {
        auto* g = kw::GameObject::Create("gauge")->AddComponent<Gauge>();
        g->value = start;
        return g;
    }
    // Runs frames until done turns true; the frame it did, or -1 after limit frames.
    int FramesUntil(const bool& done, float dt, int limit = 1000) {
        // At least one frame runs even if done is already true, and the count starts at this call,
        // not at the start of the test.
        for (int f = 1; f <= limit; ++f) {
            Frames(1, dt);
            if (done) return f;
        }
        return -1;
    }
};

TEST_F(TweenTimingTest, CompletesInTheFrameItsTimeRunsOut) {
    struct Case {
        float duration, dt;
        int frame;
    };
    // The frame is the duration divided by dt, rounded up: 0.25 / 0.1 = 2.5 gives 3. A zero
    // duration still takes one frame. In the rows with 1/60 and 1/30, float rounding in the summed
    // time must not cost an extra frame.
    const Case cases[] = {
        {0.5f, 0.1f, 5},       {1.f, 1.f / 60, 60}, {0.25f, 0.1f, 3}, {0.4f, 1.f / 30, 12},
        {0.f, 0.1f, 1},        {2.f, 0.5f, 4},      {0.1f, 1.f, 1},
    };
    for (const auto& c : cases) {
        auto* g = MakeGauge();
        bool done = false;
        float atCompletion = -1;
        TweenSystem::ToField(g, &g->value, 7.f, c.duration).OnComplete([&] {
            done = true;
            // Read inside the callback, because a later look could not tell whether the end value
            // was set before or after it.
            atCompletion = g->value;
        });
        EXPECT_EQ(FramesUntil(done, c.dt), c.frame) << "duration " << c.duration << " dt " << c.dt;
        EXPECT_EQ(atCompletion, 7.f) << "the end value is set exactly, before the callback";
    }
}

TEST_F(TweenTimingTest, ValueFollowsTheCurveAndStopsAtTheEnd) {
    auto* g = MakeGauge(2);
    TweenSystem::ToField(g, &g->value, 12.f, 1.f);
    Frames(3, 0.1f);
    // With no ease set the curve is linear here: 2 + 0.3 * (12 - 2) = 5.
    EXPECT_NEAR(g->value, 5.f, 1e-4f);
    Frames(7, 0.1f);
    EXPECT_EQ(g->value, 12.f);
    g->value = 3;
    Frames(3, 0.1f);
    EXPECT_EQ(g->value, 3.f) << "a finished tween no longer writes";
    EXPECT_EQ(TweenSystem::ActiveCount(), 0u);

    auto* h = MakeGauge(0);
    TweenSystem::ToField(h, &h->value, 1.f, 1.f).SetEase("InQuad");
    Frames(5, 0.1f);
    EXPECT_NEAR(h->value, 0.25f, 1e-4f);
}

TEST_F(TweenTimingTest, DelayHoldsTheStartAndPassesItsLeftoverOn) {
    auto* g = MakeGauge(0);
    bool done = false;
    TweenSystem::ToField(g, &g->value, 1.f, 0.5f).SetDelay(0.25f).OnComplete([&] { done = true; });
    Frames(2, 0.1f);
    EXPECT_EQ(g->value, 0.f);
    // The start value is read when the delay ends, not when the tween was made.
    g->value = 0.5f;
    Frames(1, 0.1f);  // 0.05 s into the tween
    // 0.05 s of 0.5 s is a tenth of the way from 0.5 to 1, so the value is 0.5 + 0.1 * 0.5 = 0.55.
    EXPECT_NEAR(g->value, 0.55f, 1e-4f);
    EXPECT_EQ(FramesUntil(done, 0.1f), 5) << "0.75 s in total, so frame 8";
}

TEST_F(TweenTimingTest, FromSetsTheStartValueAtOnce) {
    auto* g = MakeGauge(0.8f);
    TweenSystem::ToField(g, &g->value, 1.f, 1.f).From(0.f).SetDelay(0.5f);
    EXPECT_EQ(g->value, 0.f) << "a fade-in starts invisible, even through its delay";
    Frames(7, 0.1f);
    // Of the 0.7 s, 0.5 s went to the delay, leaving 0.2 s of a one-second tween that starts from
    // 0 and not from the gauge's 0.8.
    EXPECT_NEAR(g->value, 0.2f, 1e-4f);
}

TEST_F(TweenTimingTest, TimeScaleSlowsScaledTweensOnly) {
    auto* scaled = MakeGauge();
    auto* real = MakeGauge();
    bool scaledDone = false, realDone = false;
    TweenSystem::ToField(scaled, &scaled->value, 1.f, 1.f).OnComplete([&] { scaledDone = true; });
    TweenSystem::ToField(real, &real->value, 1.f, 1.f).SetIgnoreTimeScale().OnComplete([&] { realDone = true; });
    // Set after both tweens were made, so the scale must be applied as frames run and not fixed at
    // the start. At half speed the scaled tween needs 20 frames against 10.
    kw::Time::SetTimeScale(0.5f);
    EXPECT_EQ(FramesUntil(realDone, 0.1f), 10);
    EXPECT_NEAR(scaled->value, 0.5f, 1e-4f);
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(FramesUntil(scaledDone, 0.1f), 10);

    kw::Time::SetTimeScale(0);
    auto* frozen = MakeGauge();
    auto* menu = MakeGauge();
    TweenSystem::ToField(frozen, &frozen->value, 1.f, 1.f);
    TweenSystem::ToField(menu, &menu->value, 1.f, 1.f).SetIgnoreTimeScale(true);
    auto* late = MakeGauge();
    // The unscaled flag comes after the delay here, yet it covers the delay as well: 0.5 s - 0.2 s
    // leaves 0.3 s of movement.
    TweenSystem::ToField(late, &late->value, 1.f, 1.f).SetDelay(0.2f).SetIgnoreTimeScale();
    Frames(5, 0.1f);
    EXPECT_EQ(frozen->value, 0.f);
    EXPECT_NEAR(menu->value, 0.5f, 1e-4f);
    EXPECT_NEAR(late->value, 0.3f, 1e-4f) << "the delay of an unscaled tween runs on real time too";
}

TEST_F(TweenTimingTest, ThenHandsTheLeftoverToTheNextStep) {
    auto* g = MakeGauge();
    std::vector<int> order;
    bool done = false;
    TweenSystem::ToField(g, &g->value, 10.f, 0.25f)
        .OnComplete([&] { order.push_back(1); })
        .Then([&] {
            order.push_back(2);
            return TweenSystem::ToField(g, &g->value, 20.f, 0.5f).OnComplete([&] { done = true; });
        });
    Frames(3, 0.1f);
    // The first step ended 0.05 s into frame 3; the second used that 0.05 s of its 0.5 s.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The second step starts from 10, and 0.05 s of its 0.5 s is a tenth of the way to 20, which
    // gives 11.
    EXPECT_NEAR(g->value, 11.f, 1e-4f);
    EXPECT_EQ(FramesUntil(done, 0.1f), 5) << "0.75 s for both steps, so frame 8";

    // Steps shorter than a frame all run inside it.
    auto* h = MakeGauge();
    int steps = 0;
    TweenSystem::ToField(h, &h->value, 1.f, 0.02f).Then([&] {
        ++steps;
        return TweenSystem::ToField(h, &h->value, 2.f, 0.02f).Then([&] {
            ++steps;
            return TweenSystem::ToField(h, &h->value, 3.f, 0.2f);
        });
    });
    Frames(1, 0.1f);
    EXPECT_EQ(steps, 2);
    // 0.06 s of the third step's 0.2 s is 0.3 of the way from 2 to 3.
    EXPECT_NEAR(h->value, 2.3f, 1e-3f) << "0.06 s into the third step";
}

TEST_F(TweenTimingTest, DelayedCallKeepsTimeInsideAChain) {
    auto* g = MakeGauge();
    bool called = false, done = false;
    // The call falls due at 0.15 s, inside frame 2, and the chained tween gets the 0.05 s left
    // over, a tenth of its 0.5 s.
    TweenSystem::DelayedCall(g, 0.15f, [&] { called = true; }).Then([&] {
        return TweenSystem::ToField(g, &g->value, 1.f, 0.5f).OnComplete([&] { done = true; });
    });
    Frames(1, 0.1f);
    EXPECT_FALSE(called);
    Frames(1, 0.1f);
    EXPECT_TRUE(called);
    EXPECT_NEAR(g->value, 0.1f, 1e-4f);
    EXPECT_EQ(FramesUntil(done, 0.1f), 5) << "0.65 s in all, so frame 7";

    auto* host = MakeGauge();
    // Starts true and is cleared by the call itself, so it stays true if the call does not run.
    bool dropped = true;
    TweenSystem::DelayedCall(host, 0.1f, [&] { dropped = false; });
    kw::GameObject::DestroyImmediate(host->gameObject());
    Frames(3, 0.1f);
    EXPECT_TRUE(dropped) << "a call whose host is gone never runs";
}

TEST_F(TweenTimingTest, TransformMovesAndScales) {
    auto* parent = kw::GameObject::Create("parent")->transform();
    // The parent's offset keeps local and world positions apart: a local x of 10 is a world x of
    // 110.
    parent->SetLocalPosition({100, 0, 0});
    auto* t = kw::GameObject::Create("icon", parent)->transform();

    kw::DOLocalMove(t, {10, 20, 0}, 0.5f);
    kw::DOScale(t, 2.f, 0.5f);
    Frames(5, 0.1f);
    EXPECT_EQ(t->localPosition(), (Vec3{10, 20, 0}));
    EXPECT_EQ(t->localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(t->position(), (Vec3{110, 20, 0}));

    // A chained world move picks up where the local move left the object.
    bool arrived = false;
    kw::DOLocalMove(t, {0, 0, 0}, 0.2f).Then([&] {
        return kw::DOMove(t, {50, 50, 0}, 0.4f).SetEase(kw::Ease::InOutQuad).OnComplete([&] { arrived = true; });
    });
    Frames(2, 0.1f);
    EXPECT_EQ(t->position(), (Vec3{100, 0, 0}));
    Frames(2, 0.1f);
    // The world move starts at x = 100, where the local move ended, and goes to 50, so its middle
    // is 75. At the end the local x is 50 - 100 = -50.
    EXPECT_NEAR(t->position().x, 75.f, 1e-3f) << "half way through InOutQuad is half way";
    Frames(2, 0.1f);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(t->position(), (Vec3{50, 50, 0}));
    EXPECT_EQ(t->localPosition(), (Vec3{-50, 50, 0}));
}

TEST_F(TweenTimingTest, GenericBindingsDriveFloatsVectorsAndColours) {
    auto* host = MakeGauge();
    float volume = 1;
    Vec3 offset;
    kw::Color tint = kw::Color::White();
    // The values are plain locals, and host only serves as the target. All three tweens can share
    // it because two name different properties and the offset names none.
    TweenSystem::To(host, [&] { return volume; }, [&](float v) { volume = v; }, 0.f, 1.f, kw::TweenProperty::Volume);
    TweenSystem::To(host, [&] { return offset; }, [&](Vec3 v) { offset = v; }, Vec3{4, 8, 0}, 1.f);
    TweenSystem::To(host, [&] { return tint; }, [&](kw::Color c) { tint = c; }, kw::Color::Clear(), 1.f,
                    kw::TweenProperty::Color);
    Frames(5, 0.1f);
    EXPECT_NEAR(volume, 0.5f, 1e-4f);
    EXPECT_NEAR(offset.x, 2.f, 1e-4f);
    EXPECT_NEAR(offset.y, 4.f, 1e-4f);
    EXPECT_NEAR(tint.a, 0.5f, 1e-4f);
    // White to Clear moves the colour channels as well as the alpha, so red is also half way down.
    EXPECT_NEAR(tint.r, 0.5f, 1e-4f);
    Frames(5, 0.1f);
    EXPECT_EQ(volume, 0.f);
    EXPECT_EQ(offset, (Vec3{4, 8, 0}));
    EXPECT_EQ(tint, kw::Color::Clear());
}

// Tweens step after Update and before LateUpdate, so a tween started in Update moves in
// that same frame and LateUpdate sees the frame's value.
class Starter : public kw::Component {
public:
    float value = 0;
    // -1 is a value the tween does not produce, so a LateUpdate that did not run would show.
    float seenInLateUpdate = -1;
    void Update() override {
        // Without the flag each Update would start another tween on the same field and replace the
        // running one.
        if (!started) TweenSystem::ToField(this, &value, 1.f, 1.f);
        started = true;
    }
    void LateUpdate() override { seenInLateUpdate = value; }

private:
    bool started = false;
};

TEST_F(TweenTimingTest, StepsBetweenUpdateAndLateUpdate) {
    auto* s = kw::GameObject::Create("starter")->AddComponent<Starter>();
    Frames(1, 0.1f);
    // If tweens stepped before Update or after LateUpdate, this first reading would be 0.
    EXPECT_NEAR(s->seenInLateUpdate, 0.1f, 1e-4f);
    Frames(1, 0.1f);
    EXPECT_NEAR(s->seenInLateUpdate, 0.2f, 1e-4f);
}

TEST_F(TweenTimingTest, TweenStartedFromACallbackBeginsNextFrame) {
    auto* g = MakeGauge();
    auto* h = MakeGauge();
    // The callback starts h's tween during the tween phase, and it is not stepped until the next
    // frame. A tween returned to Then differs, as it goes on within the same frame.
    TweenSystem::ToField(g, &g->value, 1.f, 0.1f).OnComplete([&] { TweenSystem::ToField(h, &h->value, 1.f, 1.f); });
    Frames(1, 0.1f);
    EXPECT_EQ(h->value, 0.f);
    EXPECT_EQ(TweenSystem::ActiveCount(), 1u);
    Frames(1, 0.1f);
    EXPECT_NEAR(h->value, 0.1f, 1e-4f);
}

TEST_F(TweenTimingTest, UnknownEaseNameWarnsAndKeepsTheCurve) {
    auto* g = MakeGauge();
    // InQuad is set first so that the two outcomes differ: keeping it gives 0.25 at half time,
    // while falling back to linear would give 0.5.
    TweenSystem::ToField(g, &g->value, 1.f, 1.f).SetEase(kw::Ease::InQuad).SetEase("Wobbly");
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "unknown ease \"Wobbly\""));
    Frames(5, 0.1f);
    EXPECT_NEAR(g->value, 0.25f, 1e-4f);
}

}  // namespace
