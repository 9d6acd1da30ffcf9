/*
 * Keeps one worker thread that takes jobs from a queue and leaves each job's answer in a second
 * list, which the main thread empties. Run queues a job, Loop executes it, and RunPending calls
 * the answers. One lock guards both lists and the counters; jobs and answers are called with it
 * released. Each entry carries the session it was made in, so RunPending can drop those from
 * before an engine reset.
 */
#include "engine/services/ServiceWorker.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceWorkerPump.h"

namespace kw {
namespace {

// Plain and constant-initialised, so it can be read while the statics are going away.
std::atomic<bool> g_stopping{false};

struct Answer {
    uint64_t session;
    std::function<void()> fn;
};

struct Job {
    uint64_t session;
    std::function<void()> work;
    std::function<void()> then;
};

struct State {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    std::vector<Answer> answers;
    bool busy = false;
    bool stopping = false;
    int outstanding = 0;
    uint64_t session = 0;  // the pump's life; answers of an older one are dropped
    std::thread thread;
    Ref<ServiceWorkerPump> pump;

    ~State() {
        // Set before the join, so that a job which polls Stopping() can end early; the join waits
        // for the job under way.
        g_stopping = true;
        {
            std::lock_guard<std::mutex> g(lock);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void Loop() {
        std::unique_lock<std::mutex> g(lock);
        for (;;) {
            wake.wait(g, [&] { return stopping || !jobs.empty(); });
            // Jobs still queued at the end of the process are left unrun.
            if (stopping) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            g.unlock();
            if (job.work) job.work();
            g.lock();
            busy = false;
            // Pushed even when then is empty, because RunPending lowers outstanding by the number
            // of entries it takes.
            answers.push_back({job.session, std::move(job.then)});
            if (jobs.empty()) idle.notify_all();
        }
    }
};

State& S() {
    static State s;
    return s;
}

// On the main thread: the pump of the current engine, made when missing.
uint64_t EnsurePump(State& s) {
    // An empty pump means the first use or an engine reset; the new session number makes older
    // answers stale.
    if (!s.pump.Get()) {
        GameObject* go = GameObject::Create("ServiceWorker");
        GameObject::DontDestroyOnLoad(go);
        s.pump = go->AddComponent<ServiceWorkerPump>();
        std::lock_guard<std::mutex> g(s.lock);
        ++s.session;
    }
    std::lock_guard<std::mutex> g(s.lock);
    return s.session;
}

}  // namespace

void ServiceWorker::Run(std::function<void()> work, std::function<void()> then) {
    State& s = S();
    const uint64_t session = EnsurePump(s);
    {
        std::lock_guard<std::mutex> g(s.lock);
        if (!s.thread.joinable()) s.thread = std::thread([&s] { s.Loop(); });
        s.jobs.push_back({session, std::move(work), std::move(then)});
        ++s.outstanding;
    }
    s.wake.notify_one();
}

void ServiceWorker::Post(std::function<void()> fn) {
    State& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    s.answers.push_back({s.session, std::move(fn)});
    ++s.outstanding;
}

int ServiceWorker::RunPending() {
    State& s = S();
    std::vector<Answer> ready;
    uint64_t session;
    {
        std::lock_guard<std::mutex> g(s.lock);
        // Swapped out so that answers run without the lock and may call Run or Post themselves.
        ready.swap(s.answers);
        session = s.session;
        s.outstanding -= static_cast<int>(ready.size());
    }
    int ran = 0;
    for (Answer& a : ready) {
        // With three entries taken, one stale and one empty, outstanding falls by 3 and the result
        // is 1.
        if (a.session != session || !a.fn) continue;
        a.fn();
        ++ran;
    }
    return ran;
}

void ServiceWorker::WaitIdle() {
    State& s = S();
    std::unique_lock<std::mutex> g(s.lock);
    s.idle.wait(g, [&] { return s.jobs.empty() && !s.busy; });
}

bool ServiceWorker::Stopping() { return g_stopping; }

int ServiceWorker::Outstanding() {
    State& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    return s.outstanding;
}

}  // namespace kw
