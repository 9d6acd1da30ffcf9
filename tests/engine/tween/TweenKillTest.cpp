/*
 * Checks the ways a tween can end early: killed by handle or by target, replaced by a newer tween
 * on the same property, dropped with its destroyed target, or cleared by an engine reset. Tweens
 * write to component fields, transforms or custom setters while Frames steps the engine, and the
 * tests then look at the values, the callbacks and the handles. A Tween handle may outlive its
 * tween, so several tests go on using one afterwards and expect it to do nothing.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/EngineTest.h"

namespace {

using kw::Tween;
using kw::TweenSystem;
using kw::Vec3;

// Two separate fields let one target carry two tweens that must not replace each other.
class Gauge : public kw::Component {
public:
    float value = 0;
    float other = 0;
};

class TweenKillTest : public kwtest::EngineTest {
protected:
    Gauge* MakeGauge() { return kw::GameObject::Create("gauge")->AddComponent<Gauge>(); }
};

TEST_F(TweenKillTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    auto* a = MakeGauge();
    auto* b = MakeGauge();
    int aDone = 0, bDone = 0;
    Tween ta = TweenSystem::ToField(a, &a->value, 10.f, 1.f).OnComplete([&] { ++aDone; });
    Tween tb = TweenSystem::ToField(b, &b->value, 10.f, 1.f).OnComplete([&] { ++bDone; });
    Frames(3, 0.1f);

    // Three frames of 0.1 s bring both values to 3 of 10. A plain kill leaves a there, while
    // Kill(true) sets b to exactly 10 and runs its callback before returning.
    ta.Kill();
    tb.Kill(true);
    EXPECT_NEAR(a->value, 3.f, 1e-4f);
    EXPECT_EQ(b->value, 10.f);
    EXPECT_EQ(bDone, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());

    // Ten more frames go past the one-second duration, so a tween that had survived would have
    // carried a on to 10.
    Frames(10, 0.1f);
    EXPECT_NEAR(a->value, 3.f, 1e-4f);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 1) << "completion runs once";
    tb.Kill(true);
    EXPECT_EQ(bDone, 1) << "a stale handle does nothing";
}

TEST_F(TweenKillTest, KillTweensOfTouchesOnlyThatTarget) {
    auto* t = kw::GameObject::Create("button")->transform();
    auto* other = kw::GameObject::Create("other")->transform();
    std::vector<int> completed;
    kw::DOScale(t, 0.9f, 1.f).OnComplete([&] { completed.push_back(1); });
    kw::DOLocalMove(t, {10, 0, 0}, 1.f).OnComplete([&] { completed.push_back(2); });
    kw::DOScale(other, 2.f, 1.f);
    Frames(5, 0.1f);

    // The result is the number of tweens removed, here the scale and the move on t.
    EXPECT_EQ(TweenSystem::KillTweensOf(t), 2);
    EXPECT_FALSE(TweenSystem::IsTweening(t));
    EXPECT_TRUE(TweenSystem::IsTweening(other));
    const Vec3 scale = t->localScale();
    Frames(10, 0.1f);
    EXPECT_EQ(t->localScale(), scale);
    EXPECT_TRUE(completed.empty());
    // The other transform's tween has had 15 frames by now, more than its one second, so it has
    // finished undisturbed.
    EXPECT_EQ(other->localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(TweenSystem::KillTweensOf(t), 0);

    // Completing: every tween lands on its end, callbacks oldest first.
    kw::DOScale(t, 3.f, 1.f).OnComplete([&] { completed.push_back(1); });
    kw::DOLocalMove(t, {10, 0, 0}, 1.f).OnComplete([&] { completed.push_back(2); });
    Frames(1, 0.1f);
    EXPECT_EQ(kw::DOKill(t, true), 2);
    EXPECT_EQ(completed, (std::vector<int>{1, 2}));
    EXPECT_EQ(t->localScale(), (Vec3{3, 3, 3}));
    EXPECT_EQ(t->localPosition(), (Vec3{10, 0, 0}));
    EXPECT_EQ(TweenSystem::KillTweensOf(nullptr), 0);
}

TEST_F(TweenKillTest, CompletingKillEndsAChain) {
    auto* g = MakeGauge();
    bool chained = false;
    Tween t = TweenSystem::ToField(g, &g->value, 1.f, 1.f).Then([&] {
        chained = true;
        return TweenSystem::ToField(g, &g->value, 5.f, 1.f);
    });
    // Completing sets the end value 1 but does not start the next step, which would otherwise pull
    // the value towards 5.
    t.Complete();
    Frames(2, 0.1f);
    EXPECT_FALSE(chained);
    EXPECT_EQ(g->value, 1.f);
}

TEST_F(TweenKillTest, DestroyedTargetsTweensDieSilently) {
    auto* go = kw::GameObject::Create("icon");
    auto* g = go->AddComponent<Gauge>();
    auto writes = std::make_shared<int>(0);
    bool completed = false;
    Tween field = TweenSystem::ToField(g, &g->value, 1.f, 1.f).OnComplete([&] { completed = true; });
    // Counting setter calls shows a late write even when the target is gone. The lambda holds the
    // counter by shared pointer, so the counter lives as long as the binding does.
    Tween custom = TweenSystem::To(g, [] { return 0.f; }, [writes](float) { ++*writes; }, 1.f, 1.f);
    kw::DOMove(go->transform(), {5, 5, 0}, 1.f).OnComplete([&] { completed = true; });
    Frames(2, 0.1f);
    const int before = *writes;
    EXPECT_EQ(before, 2);

    kw::GameObject::Destroy(go);
    Frames(1, 0.1f);  // the object is still alive through this frame's tween phase
    kw::GameObject::DestroyImmediate(kw::GameObject::Create("filler"));  // churn the freed slots
    Frames(20, 0.1f);
    // Two writes came before the Destroy and one more in the frame that carried it out, which
    // makes 3; the twenty frames after that add none.
    EXPECT_EQ(*writes, before + 1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(field.IsActive());
    EXPECT_FALSE(custom.IsActive());
    EXPECT_EQ(TweenSystem::ActiveCount(), 0u);

    // Destroyed at once mid-frame, before the tween phase: never written again.
    auto* go2 = kw::GameObject::Create("icon2");
    auto* g2 = go2->AddComponent<Gauge>();
    auto writes2 = std::make_shared<int>(0);
    bool completed2 = false;
    Tween t2 = TweenSystem::To(g2, [] { return 0.f; }, [writes2](float) { ++*writes2; }, 1.f, 1.f)
                   .OnComplete([&] { completed2 = true; });
    kw::GameObject::DestroyImmediate(go2);
    t2.Kill(true);  // completing a tween whose target is gone: nothing to set, nothing to report
    Frames(3, 0.1f);
    // The target went before the tween had stepped once, so not even the completing kill may call
    // the setter.
    EXPECT_EQ(*writes2, 0);
    EXPECT_FALSE(completed2);
    custom.Kill(true);  // stale: nothing to write to
    EXPECT_EQ(*writes, before + 1);

    // A target that reads as gone while its memory is still there shows any late write.
    auto* g3 = MakeGauge();
    TweenSystem::ToField(g3, &g3->value, 1.f, 1.f);
    TweenSystem::ToField(g3, &g3->other, 1.f, 1.f);
    Frames(2, 0.1f);
    g3->InvalidateRefs();
    // -1 lies outside the 0 to 1 range of both tweens, so any write after this point would show.
    g3->value = g3->other = -1;
    Frames(3, 0.1f);
    EXPECT_EQ(g3->value, -1.f);
    EXPECT_EQ(g3->other, -1.f);
}

TEST_F(TweenKillTest, NewTweenOnTheSamePropertyReplacesTheOld) {
    auto* g = MakeGauge();
    auto* t = kw::GameObject::Create("t")->transform();
    int oldDone = 0;
    Tween first = TweenSystem::ToField(g, &g->value, 10.f, 1.f).OnComplete([&] { ++oldDone; });
    Tween otherField = TweenSystem::ToField(g, &g->other, 10.f, 1.f);
    Tween local = kw::DOLocalMove(t, {10, 0, 0}, 1.f).OnComplete([&] { ++oldDone; });
    Tween scale = kw::DOScale(t, 2.f, 1.f);
    Frames(5, 0.1f);

    // The first tween has reached 5 after half its time, so this one runs from 5 down to 0.
    Tween second = TweenSystem::ToField(g, &g->value, 0.f, 0.5f);
    Tween world = kw::DOMove(t, {0, 0, 0}, 0.5f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(local.IsActive()) << "a world move replaces a local move";
    EXPECT_TRUE(otherField.IsActive()) << "another field of the same target is another property";
    EXPECT_TRUE(scale.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(world.IsActive());

    Frames(5, 0.1f);
    EXPECT_EQ(g->value, 0.f) << "the second started from where the first had got to";
    EXPECT_EQ(t->localPosition(), (Vec3{0, 0, 0}));
    // Being replaced is a kill without completion, so neither old callback runs.
    EXPECT_EQ(oldDone, 0);

    // Custom bindings replace only when they name a property.
    auto* host = MakeGauge();
    float alpha = 0;
    // a1 and a2 both name Alpha on the same host, so the second ends the first. n1 and n2 name no
    // property and run side by side.
    Tween a1 = TweenSystem::To(host, [&] { return alpha; }, [&](float v) { alpha = v; }, 1.f, 1.f, kw::TweenProperty::Alpha);
    Tween a2 = TweenSystem::To(host, [&] { return alpha; }, [&](float v) { alpha = v; }, 0.f, 1.f, kw::TweenProperty::Alpha);
    Tween n1 = TweenSystem::To(host, [] { return 0.f; }, [](float) {}, 1.f, 1.f);
    Tween n2 = TweenSystem::To(host, [] { return 0.f; }, [](float) {}, 1.f, 1.f);
    EXPECT_FALSE(a1.IsActive());
    EXPECT_TRUE(a2.IsActive());
    EXPECT_TRUE(n1.IsActive());
    EXPECT_TRUE(n2.IsActive());
}

// Random starts, kills and frames over many targets: at any time each property has at most
// one tween, the one started last.
TEST_F(TweenKillTest, ReplacementHoldsUnderChurn) {
    // Four fields on each of 40 panels make 160 properties. About 2400 of the 4000 steps start a
    // tween, so each property is replaced many times over.
    struct Panel : kw::Component {
        float f[4] = {};
    };
    std::vector<Panel*> panels;
    for (int i = 0; i < 40; ++i) panels.push_back(kw::GameObject::Create("panel")->AddComponent<Panel>());
    std::map<std::pair<int, int>, Tween> latest;
    // The fixed seed replays the same sequence on each run, so the step number in a failure
    // message can be reached again.
    std::mt19937 rng(7);
    for (int step = 0; step < 4000; ++step) {
        const int p = static_cast<int>(rng() % panels.size()), k = static_cast<int>(rng() % 4);
        const int op = static_cast<int>(rng() % 10);
        // Values 0 to 5 start a tween, 6 kills one by handle, 7 kills those of a whole panel, and
        // 8 and 9 step a frame.
        if (op < 6) {
            Tween& slot = latest[{p, k}];
            // Copied before slot is overwritten, or the older tween could no longer be asked
            // about. For a property not used before this is an empty handle, which counts as
            // inactive.
            const Tween older = slot;
            // Durations run from 0.05 s to 0.4 s, which is one to eight frames, so some tweens
            // finish by themselves between the kills.
            slot = TweenSystem::ToField(panels[p], &panels[p]->f[k], 1.f, 0.05f * static_cast<float>(1 + rng() % 8));
            ASSERT_FALSE(older.IsActive()) << "step " << step;
        } else if (op == 6) {
            latest[{p, k}].Kill(rng() % 2 == 0);
        } else if (op == 7) {
            TweenSystem::KillTweensOf(panels[p], rng() % 2 == 0);
        } else {
            Frames(1, 0.05f);
        }
        // latest holds one handle for each property, so a larger system count would mean that an
        // older tween outlived its replacement.
        if (step % 100 == 0) {
            size_t active = 0;
            for (auto& [key, t] : latest) active += t.IsActive();
            ASSERT_EQ(TweenSystem::ActiveCount(), active) << "step " << step;
        }
    }
}

TEST_F(TweenKillTest, StaleHandlesStayInertWhenStorageIsReused) {
    auto* g = MakeGauge();
    Tween old = TweenSystem::ToField(g, &g->value, 1.f, 0.1f);
    // One frame covers the whole 0.1 s, so the tween finishes and gives up its storage.
    Frames(1, 0.1f);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = TweenSystem::ToField(g, &g->other, 1.f, 1.f);  // takes the freed slot
    old.Kill();
    // Had these settings reached the fresh tween, the delay of 5 s would hold other at 0, not the
    // 0.5 expected below.
    old.SetEase(kw::Ease::InQuad).SetDelay(5).OnComplete([] { FAIL() << "stale handle reached a live tween"; });
    EXPECT_TRUE(fresh.IsActive());
    Frames(5, 0.1f);
    EXPECT_NEAR(g->other, 0.5f, 1e-4f);
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill(true);
}

TEST_F(TweenKillTest, CallbacksMayKillAndStartTweens) {
    auto* a = MakeGauge();
    auto* b = MakeGauge();
    auto* c = MakeGauge();
    bool bDone = false;
    Tween tb;
    // a and b end in the same frame; a's callback kills b before b's completion is reported,
    // and the new tween takes b's freed storage, which b's pending completion must not touch.
    TweenSystem::ToField(a, &a->value, 1.f, 0.2f).OnComplete([&] {
        // This runs inside the tween phase, with c's tween only 0.2 s into its one second.
        TweenSystem::KillTweensOf(c);
        tb.Kill();
        TweenSystem::ToField(a, &a->value, 0.f, 0.2f);
    });
    tb = TweenSystem::ToField(b, &b->value, 1.f, 0.2f).OnComplete([&] { bDone = true; });
    TweenSystem::ToField(c, &c->value, 1.f, 1.f);
    Frames(2, 0.1f);
    EXPECT_FALSE(bDone);
    EXPECT_EQ(b->value, 1.f) << "its end value was already set";
    // Of the four tweens started, a's first has ended and b's and c's were killed, which leaves
    // the one begun in the callback.
    EXPECT_EQ(TweenSystem::ActiveCount(), 1u);
    Frames(2, 0.1f);
    EXPECT_EQ(a->value, 0.f);
}

TEST_F(TweenKillTest, EngineResetStartsAfresh) {
    auto* g = MakeGauge();
    Tween t = TweenSystem::ToField(g, &g->value, 1.f, 1.f);
    Frames(1, 0.1f);
    // The handle t is kept across the reset and must read as inactive. g is not touched again; the
    // rest works on a new gauge.
    kw::Engine::Reset();
    EXPECT_EQ(TweenSystem::ActiveCount(), 0u);
    EXPECT_FALSE(t.IsActive());

    // The hook went with the reset; the next tween brings it back.
    auto* h = MakeGauge();
    TweenSystem::ToField(h, &h->value, 1.f, 1.f);
    Frames(5, 0.1f);
    EXPECT_NEAR(h->value, 0.5f, 1e-4f);
}

TEST_F(TweenKillTest, MissingTargetIsRefusedWithAWarning) {
    float loose = 0;
    // loose is a good address, so the refusal comes from the null target alone. The caller gets an
    // inactive handle and the field is left as it was.
    Tween t = TweenSystem::ToField(nullptr, &loose, 1.f, 1.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(kw::DOMove(nullptr, {1, 1, 0}, 1.f).IsActive());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "no target"));
    Frames(2, 0.1f);
    EXPECT_EQ(loose, 0.f);
}

}  // namespace
