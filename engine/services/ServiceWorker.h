#pragma once
#include <functional>

namespace kw {

// Runs the cloud services' blocking work off the main thread, one job after another in the
// order given, and hands each job's answer back to the main thread: it runs there in the
// engine's Update phase of a later frame, as the other service stand-ins answer. An engine
// reset drops the answers still waiting.
class ServiceWorker {
public:
    // Must be called on the main thread. work runs on the worker; then runs on the main thread
    // after it (either may be empty).
    static void Run(std::function<void()> work, std::function<void()> then);
    // Posts fn to run on the main thread at the next pump (on any thread).
    static void Post(std::function<void()> fn);

    // Runs the answers that have arrived (the per-frame pump calls it; a tool without frames
    // calls it itself). Returns how many ran.
    static int RunPending();
    // Blocks until every job given so far has finished on the worker (its answer is then
    // waiting for the next pump). For tools and tests.
    static void WaitIdle();
    // Jobs given and not yet answered on the main thread.
    static int Outstanding();
    // True once the process is ending: transfers under way give up at once instead of holding
    // the exit until their time-out (the cloud's atomic writes keep the earlier files whole).
    static bool Stopping();
};

}  // namespace kw
