#pragma once
// Timed sequences as C++20 coroutines owned by a component:
//
//   Routine GameCntroller::Wait_Canvas() {
//       SetControllFunc(true);
//       co_await wait(1.0f);          // game seconds
//       SetControllFunc(false);
//   }
//   startRoutine(Wait_Canvas());
//
// A started routine runs at once up to its first wait; the frame loop resumes it after the frame
// steps. It ends with its owner's destruction or deactivation.
#include <coroutine>
#include <functional>
#include <type_traits>
#include <utility>

namespace vel {

class Engine;

enum class WakeKind { Immediately, GameTime, RealTime, NextFrame, Until };

struct WakeCondition {
    WakeKind kind = WakeKind::Immediately;
    double at = 0.0;      // for GameTime / RealTime: the time at which to resume
    long long frame = 0;  // for NextFrame: the frame in which to resume (at the earliest)
    std::function<bool()> until;
};

class Routine {
  public:
    struct promise_type {
        Engine* engine = nullptr;
        WakeCondition wake;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }

  private:
    Handle h_;
};

// Awaitables. Each records when its routine wants to go on; the scheduler checks it every frame.
struct WaitSeconds {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Hands the condition to the routine's own state, which keeps it until the routine goes on.
void suspendUntil(Routine::Handle h, std::function<bool()> condition);

// A condition the routine waits for, called once per frame: a plain function or a lambda that
// captures only pointers, references and plain values. GCC 12 destroys the temporaries of a
// co_await expression twice, so a condition that owns something (a shared_ptr, a string, a
// std::function) would be freed twice; such conditions do not compile. Keep what the condition
// looks at in a local of the routine and capture a pointer to it.
template <class F>
concept RoutineCondition = std::is_trivially_destructible_v<F> && std::is_trivially_copy_constructible_v<F> &&
    std::is_invocable_r_v<bool, F&>;

template <RoutineCondition F>
struct WaitUntil {
    F condition;
    bool await_ready() { return condition(); }
    void await_suspend(Routine::Handle h) const { suspendUntil(h, condition); }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
    return {seconds, false};
}
inline WaitSeconds waitRealtime(double seconds) {
    return {seconds, true};
}
inline WaitNextFrame nextFrame() {
    return {};
}
template <class F>
requires RoutineCondition<std::decay_t<F>> WaitUntil<std::decay_t<F>> waitUntil(F&& condition) {
    return {std::forward<F>(condition)};
}

using RoutineId = unsigned long long;

}  // namespace vel
