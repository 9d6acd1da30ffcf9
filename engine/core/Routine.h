#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace kw {

class Component;
struct RoutineRunner;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind : uint8_t { None, NextFrame, Seconds, Until, Child };
    Kind kind = Kind::None;
    uint64_t sinceFrame = 0;  // frame in which it suspended; it resumes in a later one
    float remaining = 0;      // Seconds: scaled time still to pass
    std::function<bool()> predicate;
};

// A step routine: a C++20 coroutine hosted by a component. It is lazy: StartRoutine (or
// co_await from another routine) runs it up to its first wait.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<> continuation;
        RoutineRunner* runner = nullptr;
        bool failed = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine runs it at once; the awaiting routine goes on when it has finished.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Resumes in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first frame by which this much scaled time has passed.
struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Goes on at once when the predicate holds, otherwise in the first frame where it does.
struct Until {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Names a started routine so that it can be stopped; stays valid (and inert) after it ends.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// The engine's routine phase: resumes every runner whose wait is over.
class RoutineScheduler {
public:
    static RoutineHandle Start(Component* host, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(Component* host);
    static bool IsRunning(RoutineHandle handle);
    static void Step(uint64_t frame, float deltaTime);
    static size_t ActiveCount();
    static void Clear();
};

}  // namespace kw
