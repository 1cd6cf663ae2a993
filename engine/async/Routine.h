// Routines: coroutines owned by a Behaviour. The first segment runs inside StartCoroutine; each
// co_await of a wait below suspends the routine until the engine resumes it.
//
//   engine::Routine Blink() {
//       while (true) {
//           image->enabled = !image->enabled;
//           co_await engine::WaitForSeconds{0.5f};
//       }
//   }
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Behaviour;
struct RoutineState;

// Resume at the next frame (after Update).
struct NextFrame {};
// Resume once this many seconds of game time have passed (frozen at time scale 0).
struct WaitForSeconds {
    float seconds;
};
// Resume once this many real seconds have passed.
struct WaitForSecondsRealtime {
    float seconds;
};
// Resume after the next physics step.
struct WaitForFixedUpdate {};
// Resume at the end of this frame, after rendering.
struct WaitForEndOfFrame {};
// Resume in the first frame (after Update) in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;  // set when started; the state owns the frame

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            RoutineState* state;
            int kind;
            double value;
            std::function<bool()> predicate;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle h);
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(WaitForFixedUpdate);
        WaitAwaiter await_transform(WaitForEndOfFrame);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);

        // Awaiting another routine runs it as a child of this one; this resumes when it ends.
        struct ChildAwaiter {
            RoutineState* state;
            Handle child;
            bool await_ready() const noexcept { return !child; }
            bool await_suspend(Handle h);
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// What StartCoroutine returns: lets the owner stop the routine; reads as not running once it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    std::shared_ptr<RoutineState> state() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

// Engine-internal bookkeeping of one running routine.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::string name;
    std::shared_ptr<RoutineState> child;  // the routine this one awaits
    std::weak_ptr<RoutineState> parent;   // set on a child
    bool finished = false;
    bool parentSuspended = false;  // the parent is suspended waiting for this child
    bool stopped = false;
    int resuming = 0;

    ~RoutineState();
    void Resume();
    void Stop();  // ends the routine and its children; safe from inside it
};

}  // namespace engine
