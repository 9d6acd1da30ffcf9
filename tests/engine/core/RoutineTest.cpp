/*
 * Checks coroutines that run on a component and are resumed frame by frame by the scheduler.
 * StartRoutine runs the body at once up to its first wait; after that, frames resume it when its
 * wait is over. The tests observe progress through counters, stage numbers and logs passed in by
 * reference, and cover timing, nesting, stopping, exceptions and inactive hosts. Several end by
 * checking that the scheduler holds no active routine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace {

class Host : public kw::Component {};

class RoutineTest : public kwtest::EngineTest {
protected:
    Host* MakeHost() { return kw::GameObject::Create("Host")->AddComponent<Host>(); }
};

// The coroutine keeps a reference to stage, not a copy, so the caller's variable must outlive the
// routine.
kw::Routine WaitSeconds(float s, int& stage) {
    stage = 1;
    co_await kw::Seconds(s);
    stage = 2;
}

struct SecondsCase {
    float dt;
    int framesUntilResume;
};
// GoogleTest finds this by overload lookup and uses it to name the failing case readably.
void PrintTo(const SecondsCase& c, std::ostream* os) { *os << "dt=" << c.dt; }

class SecondsTiming : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsTiming, ResumesInTheFirstFrameByWhichHalfASecondPassed) {
    const auto c = GetParam();
    int stage = 0;
    MakeHost()->StartRoutine(WaitSeconds(0.5f, stage));
    EXPECT_EQ(stage, 1) << "runs at once up to its first wait";
    int frames = 0;
    // The limit of 1000 frames turns a routine that never resumes into a failed check instead of
    // an endless loop.
    while (stage != 2 && frames < 1000) {
        Frames(1, c.dt);
        ++frames;
    }
    EXPECT_EQ(frames, c.framesUntilResume);
}

// The expected count is the first frame at which the summed time reaches 0.5 s: with 0.3 s frames,
// one gives 0.3 and two give 0.6, so 2. A frame longer than the wait still takes one frame.
INSTANTIATE_TEST_SUITE_P(FrameTimes, SecondsTiming,
                         ::testing::Values(SecondsCase{0.1f, 5}, SecondsCase{0.3f, 2}, SecondsCase{1.f / 60.f, 30},
                                           SecondsCase{1.f, 1}));

TEST_F(RoutineTest, SecondsFollowTimeScale) {
    int stage = 0;
    MakeHost()->StartRoutine(WaitSeconds(0.5f, stage));
    kw::Time::SetTimeScale(0.5f);
    // At half speed a 0.1 s frame counts as 0.05 s, so nine frames give 0.45 s and the tenth
    // reaches 0.5 s.
    Frames(9, 0.1f);
    EXPECT_EQ(stage, 1);
    Frames(1, 0.1f);
    EXPECT_EQ(stage, 2);
}

kw::Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner-start");
    co_await kw::NextFrame();
    log.push_back("inner-end");
}

kw::Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer-start");
    co_await Inner(log);
    log.push_back("outer-after");
    co_await Inner(log);
    log.push_back("outer-end");
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentWhenItEnds) {
    std::vector<std::string> log;
    auto handle = MakeHost()->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start"}));
    Frames(1);
    // One frame ends the first Inner, resumes Outer and runs the second Inner up to its wait, so
    // no frame is lost between child and parent.
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-after", "inner-start"}));
    EXPECT_TRUE(kw::RoutineScheduler::IsRunning(handle));
    Frames(1);
    EXPECT_EQ(log.back(), "outer-end");
    EXPECT_FALSE(kw::RoutineScheduler::IsRunning(handle));
    EXPECT_EQ(kw::RoutineScheduler::ActiveCount(), 0u);
}

kw::Routine Counter(int& n) {
    for (;;) {
        ++n;
        co_await kw::NextFrame();
    }
}

TEST_F(RoutineTest, StopsWithItsDestroyedHostAndOnStop) {
    int a = 0, b = 0;
    Host* h1 = MakeHost();
    Host* h2 = MakeHost();
    h1->StartRoutine(Counter(a));
    auto hb = h2->StartRoutine(Counter(b));
    Frames(2);
    // Starting counts once and two frames add two, giving 3.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    kw::GameObject::Destroy(h1->gameObject());
    h2->StopRoutine(hb);
    Frames(3);
    // Destroy waits for the end of the frame, so a gets one more step, while StopRoutine takes
    // effect at once and b stays at 3.
    EXPECT_EQ(a, 4) << "runs in the frame of Destroy, not after";
    EXPECT_EQ(b, 3);
    EXPECT_EQ(kw::RoutineScheduler::ActiveCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheHostStopsItsRoutines) {
    int n = 0;
    Host* h = MakeHost();
    h->StartRoutine(Counter(n));
    h->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_EQ(n, 1);
    h->gameObject()->SetActive(true);
    Frames(2);
    // Activating the host again does not revive the routine; it would have to be started anew.
    EXPECT_EQ(n, 1);
}

// Takes a pointer to the handle because the body starts running before StartRoutine has returned
// it. It is read only after the first wait, when the caller has stored it.
kw::Routine StopSelf(Host* host, kw::RoutineHandle* self, int& n) {
    ++n;
    co_await kw::NextFrame();
    host->StopRoutine(*self);
    ++n;
    co_await kw::NextFrame();
    ++n;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    int n = 0;
    Host* h = MakeHost();
    kw::RoutineHandle handle;
    handle = h->StartRoutine(StopSelf(h, &handle, n));
    Frames(3);
    // Stopping itself does not cut the body off at that line: it runs on to its next wait, so n
    // reaches 2, and the third increment is never reached.
    EXPECT_EQ(n, 2);
}

TEST_F(RoutineTest, UntilGoesOnAtOnceWhenTrueElseInTheFrameItBecomesTrue) {
    bool flag = false;
    int stage = 0;
    // State is passed as parameters rather than captured, because captures live in the lambda
    // object while parameters live in the coroutine's own frame.
    auto routine = [](bool& f, int& s) -> kw::Routine {
        co_await kw::Until([] { return true; });
        s = 1;
        co_await kw::Until([&f] { return f; });
        s = 2;
    };
    MakeHost()->StartRoutine(routine(flag, stage));
    EXPECT_EQ(stage, 1);
    Frames(3);
    EXPECT_EQ(stage, 1);
    flag = true;
    Frames(1);
    EXPECT_EQ(stage, 2);
}

kw::Routine Throws() {
    co_await kw::NextFrame();
    throw std::runtime_error("boom");
}

kw::Routine AwaitsThrower(int& after) {
    co_await Throws();
    after = 1;
}

TEST_F(RoutineTest, AnExceptionEndsTheWholeRoutineWithALogLine) {
    int after = 0;
    MakeHost()->StartRoutine(AwaitsThrower(after));
    Frames(3);
    // The exception passes from the inner routine into the one awaiting it, so the line after the
    // co_await never runs.
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "boom"));
    EXPECT_EQ(kw::RoutineScheduler::ActiveCount(), 0u);
}

TEST_F(RoutineTest, InactiveHostRefusesToStart) {
    int n = 0;
    Host* h = MakeHost();
    h->gameObject()->SetActive(false);
    // The returned handle tests false, and n stays 0 because creating the coroutine does not run
    // its body.
    EXPECT_FALSE(h->StartRoutine(Counter(n)));
    EXPECT_EQ(n, 0);
}

}  // namespace
