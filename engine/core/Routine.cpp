/*
 * Runs coroutines in steps spread over frames. Start puts a routine in a reusable slot and runs it
 * to its first wait; Step then checks the innermost waiting coroutine of a slot and resumes it
 * when its wait is over. Awaiting another routine makes that one the leaf, and its normal end
 * passes control back to the parent. Releasing a slot destroys the outermost frame and raises the
 * generation, so old handles no longer match. A slot whose code is executing is only marked by a
 * stop and released after it suspends.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace kw {

// One started routine: the outermost coroutine and the innermost one it is waiting in.
struct RoutineRunner {
    uint32_t generation = 1;
    bool inUse = false;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    Component* host = nullptr;
    // Tells whether host still lives; the raw pointer is compared with it before use.
    Ref<Component> hostRef;
    Routine::Handle root;
    Routine::Handle leaf;
};

namespace {
struct SchedulerState {
    // Held by pointer so that a runner's address survives growth of the vector when a running
    // routine starts another; promises keep that address.
    std::vector<std::unique_ptr<RoutineRunner>> runners;
    std::vector<uint32_t> freeList;
    size_t active = 0;
};
SchedulerState& S() {
    static SchedulerState s;
    return s;
}

void Suspend(Routine::Handle h, RoutineWait::Kind kind) {
    auto& w = h.promise().wait;
    w.kind = kind;
    w.sinceFrame = Time::frameCount();
}
}  // namespace

struct RoutineAccess {
    static void Release(uint32_t index) {
        auto& s = S();
        RoutineRunner& r = *s.runners[index];
        // An awaited routine held in its parent's frame goes with it, so destroying the root is
        // enough for the chain.
        if (r.root) r.root.destroy();
        if (r.host && r.hostRef.Get() == r.host && r.host->m_routineCount) --r.host->m_routineCount;
        r.root = {};
        r.leaf = {};
        r.host = nullptr;
        r.hostRef.Reset();
        r.inUse = false;
        r.running = r.stopRequested = r.finished = false;
        ++r.generation;
        s.freeList.push_back(index);
        --s.active;
    }
    static void AddHost(Component* c) { ++c->m_routineCount; }
};

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A failed child does not resume its parent: the runner is marked finished and the whole chain
    // ends, so the parent cannot catch the exception.
    if (p.continuation && !p.failed) {
        auto parent = Handle::from_address(p.continuation.address());
        if (p.runner) p.runner->leaf = parent;
        return parent;
    }
    if (p.runner) p.runner->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine stopped by an exception: ", e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = m_handle.promise();
    child.continuation = parent;
    child.runner = parent.promise().runner;
    parent.promise().wait.kind = RoutineWait::Kind::Child;
    if (child.runner) child.runner->leaf = m_handle;
    // Returning the child's handle starts it at once, without the scheduler and without nesting
    // another resume call on the stack.
    return m_handle;
}

void NextFrame::await_suspend(Routine::Handle h) noexcept { Suspend(h, RoutineWait::Kind::NextFrame); }

void Seconds::await_suspend(Routine::Handle h) noexcept {
    Suspend(h, RoutineWait::Kind::Seconds);
    h.promise().wait.remaining = seconds;
}

void Until::await_suspend(Routine::Handle h) noexcept {
    Suspend(h, RoutineWait::Kind::Until);
    h.promise().wait.predicate = std::move(predicate);
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    auto& s = S();
    uint32_t index;
    if (!s.freeList.empty()) {
        index = s.freeList.back();
        s.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(s.runners.size());
        s.runners.push_back(std::make_unique<RoutineRunner>());
    }
    RoutineRunner& r = *s.runners[index];
    r.inUse = true;
    r.host = host;
    r.hostRef = host;
    if (host) RoutineAccess::AddHost(host);
    r.root = routine.Release();
    r.leaf = r.root;
    r.root.promise().runner = &r;
    ++s.active;
    // Taken before the first run, since a routine that ends at once is released below and the
    // slot's generation moves on.
    const RoutineHandle handle{index, r.generation};
    r.running = true;
    r.root.resume();
    r.running = false;
    if (r.finished || r.stopRequested) RoutineAccess::Release(index);
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) {
    auto& s = S();
    if (!h || h.index >= s.runners.size()) return false;
    const RoutineRunner& r = *s.runners[h.index];
    return r.inUse && r.generation == h.generation && !r.finished && !r.stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    RoutineRunner& r = *S().runners[h.index];
    if (r.running) {
        r.stopRequested = true;  // destroyed once it suspends; a frame cannot free itself
        return;
    }
    RoutineAccess::Release(h.index);
}

void RoutineScheduler::StopAll(Component* host) {
    auto& s = S();
    for (uint32_t i = 0; i < s.runners.size(); ++i) {
        RoutineRunner& r = *s.runners[i];
        // A null host matches the routines started without one.
        if (!r.inUse || r.host != host) continue;
        if (r.running) r.stopRequested = true;
        else RoutineAccess::Release(i);
    }
}

void RoutineScheduler::Step(uint64_t frame, float dt) {
    auto& s = S();
    // Slots added during this pass wait for the next one.
    const size_t n = s.runners.size();
    for (uint32_t i = 0; i < n; ++i) {
        RoutineRunner& r = *s.runners[i];
        if (!r.inUse || r.running) continue;
        if (r.finished || r.stopRequested || (r.host && r.hostRef.Get() != r.host)) {
            RoutineAccess::Release(i);
            continue;
        }
        auto& w = r.leaf.promise().wait;
        // Keeps a routine that suspended in this frame from running again in it, for instance one
        // started earlier in the frame.
        if (w.sinceFrame >= frame) continue;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::NextFrame: ready = true; break;
            case RoutineWait::Kind::Seconds:
                // Seconds(1) with steps of 0.4 leaves 0.6, 0.2, then -0.2 and resumes in the third
                // step; the excess is not carried into the next wait.
                w.remaining -= dt;
                // A little slack so that 5 × 0.1 s counts as 0.5 s.
                ready = w.remaining <= 1e-5f;
                break;
            case RoutineWait::Kind::Until: ready = !w.predicate || w.predicate(); break;
            case RoutineWait::Kind::None: ready = true; break;
            case RoutineWait::Kind::Child: break;
        }
        if (!ready) continue;
        // Cleared before the resume, because the body may set its next wait in this same promise.
        w.kind = RoutineWait::Kind::None;
        if (w.predicate) w.predicate = nullptr;
        r.running = true;
        r.leaf.resume();
        r.running = false;
        if (r.finished || r.stopRequested) RoutineAccess::Release(i);
    }
}

size_t RoutineScheduler::ActiveCount() { return S().active; }

void RoutineScheduler::Clear() {
    auto& s = S();
    for (uint32_t i = 0; i < s.runners.size(); ++i)
        if (s.runners[i]->inUse && !s.runners[i]->running) RoutineAccess::Release(i);
    s.runners.clear();
    s.freeList.clear();
    s.active = 0;
}

}  // namespace kw
