// Task<T>: awaitable tasks for the game's asynchronous methods. A task starts at once and runs
// until its first co_await; the engine resumes it once per frame at most.
//
//   engine::Task<> FadeThenLoad(Ref<Behaviour> owner) {
//       co_await engine::BindTo(owner);              // cancelled if the owner is destroyed
//       co_await engine::Delay(250);                 // real-time milliseconds
//       co_await engine::Yield();                    // next frame
//   }
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/async/Cancellation.h"
#include "engine/core/Object.h"

namespace engine {

enum class DelayClock { Real, Game };

struct TaskStateBase {
    bool done = false;
    bool cancelled = false;
    bool observed = false;
    bool forgotten = false;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;
    std::coroutine_handle<> frame;  // the running coroutine while it is alive
    ~TaskStateBase();
    void Complete();  // logs a fault that nobody will see
    void MarkForgotten();
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

// ---- what a task can await ---------------------------------------------------------------------

struct DelayAwaitable {
    double milliseconds;
    DelayClock clock;
    CancellationToken token;
};
// Waits `milliseconds`; real time unless DelayClock::Game is named. A cancelled token ends the wait
// at the next frame with OperationCanceledException.
inline DelayAwaitable Delay(double milliseconds, DelayClock clock = DelayClock::Real,
                            CancellationToken token = {}) {
    return {milliseconds, clock, std::move(token)};
}
inline DelayAwaitable Delay(double milliseconds, CancellationToken token) {
    return {milliseconds, DelayClock::Real, std::move(token)};
}
struct YieldAwaitable {
    CancellationToken token;
};
// Resumes at the next frame.
inline YieldAwaitable Yield(CancellationToken token = {}) {
    return {std::move(token)};
}
struct WaitUntilAwaitable {
    std::function<bool()> predicate;
    CancellationToken token;
};
inline WaitUntilAwaitable WaitUntilTrue(std::function<bool()> p, CancellationToken token = {}) {
    return {std::move(p), std::move(token)};
}
// Binds the running task to an object: once it is destroyed the task ends (as cancelled) at its next
// resumption and never runs another line.
struct BindAwaitable {
    std::shared_ptr<LifeToken> life;
};
inline BindAwaitable BindTo(const Object* owner) {
    return {owner ? owner->lifeToken() : nullptr};
}
template <class T>
BindAwaitable BindTo(const Ref<T>& owner) {
    return {owner ? owner.token() : nullptr};
}

namespace detail {
// The engine's wait list; implemented in Scheduler.cpp.
struct TaskWait {
    std::coroutine_handle<> handle;
    int kind;  // 0 next frame, 1 game seconds, 2 real seconds, 3 predicate
    double until = 0;
    std::function<bool()> predicate;
    CancellationToken token;
    bool* cancelledFlag = nullptr;
    // The object the waiting task is bound to: once it is gone the wait ends at once.
    std::shared_ptr<LifeToken> owner = nullptr;
    bool bound = false;
};
void ScheduleTaskWait(TaskWait w);
double NowSeconds(bool real);
}  // namespace detail

template <class T = void>
class Task;

struct TaskPromiseBase {
    std::shared_ptr<LifeToken> owner;
    bool bound = false;
    bool ownerGone() const { return bound && !(owner && owner->alive); }
};

template <class Promise>
struct CheckedWait {
    Promise* promise;
    detail::TaskWait wait;
    bool cancelled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        wait.handle = h;
        wait.cancelledFlag = &cancelled;
        wait.owner = promise->owner;
        wait.bound = promise->bound;
        detail::ScheduleTaskWait(std::move(wait));
    }
    void await_resume() const {
        if (cancelled || promise->ownerGone()) throw OperationCanceledException();
    }
};

template <class Promise, class U>
struct CheckedTaskAwait {
    Promise* promise;
    std::shared_ptr<TaskState<U>> state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) { state->continuation = h; }
    U await_resume() const {
        state->observed = true;
        if (promise->ownerGone()) throw OperationCanceledException();
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<U>) return std::move(*state->value);
    }
};

template <class Derived, class T>
struct TaskPromiseCommon : TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    TaskPromiseCommon() = default;
    TaskPromiseCommon(const TaskPromiseCommon&) = delete;
    // A frame destroyed before it finished (the engine shutting down) takes the tasks that await it
    // along, so that no frame is left behind.
    ~TaskPromiseCommon() {
        if (state && !state->done && state->continuation) {
            auto c = state->continuation;
            state->continuation = {};
            c.destroy();
        }
    }

    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Derived> h) noexcept {
            auto s = h.promise().state;
            s->frame = {};
            std::coroutine_handle<> next = s->continuation;
            s->continuation = {};
            h.destroy();
            s->Complete();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        state->error = std::current_exception();
        try {
            throw;
        } catch (const OperationCanceledException&) {
            state->cancelled = true;
        } catch (...) {
        }
    }

    auto await_transform(DelayAwaitable d) {
        bool real = d.clock == DelayClock::Real;
        detail::TaskWait w{{}, real ? 2 : 1, detail::NowSeconds(real) + d.milliseconds / 1000.0, {}, d.token};
        return CheckedWait<Derived>{static_cast<Derived*>(this), std::move(w)};
    }
    auto await_transform(YieldAwaitable y) {
        return CheckedWait<Derived>{static_cast<Derived*>(this), detail::TaskWait{{}, 0, 0, {}, y.token}};
    }
    auto await_transform(WaitUntilAwaitable u) {
        return CheckedWait<Derived>{static_cast<Derived*>(this),
                                    detail::TaskWait{{}, 3, 0, std::move(u.predicate), u.token}};
    }
    std::suspend_never await_transform(BindAwaitable b) {
        owner = std::move(b.life);
        bound = true;
        if (ownerGone()) throw OperationCanceledException();
        return {};
    }
    template <class U>
    auto await_transform(Task<U>&& t) {
        return CheckedTaskAwait<Derived, U>{static_cast<Derived*>(this), t.state()};
    }
    template <class U>
    auto await_transform(Task<U>& t) {
        return CheckedTaskAwait<Derived, U>{static_cast<Derived*>(this), t.state()};
    }
};

template <class T>
class Task {
public:
    struct promise_type : TaskPromiseCommon<promise_type, T> {
        Task get_return_object() {
            this->state->frame = std::coroutine_handle<promise_type>::from_promise(*this);
            return Task(this->state);
        }
        template <class V>
        void return_value(V&& v) {
            this->state->value.emplace(std::forward<V>(v));
        }
    };

    Task() = default;
    explicit Task(std::shared_ptr<TaskState<T>> s) : state_(std::move(s)) {}
    // A task that is already complete with a value.
    static Task FromResult(T v) {
        auto s = std::make_shared<TaskState<T>>();
        s->value.emplace(std::move(v));
        s->done = true;
        return Task(s);
    }

    bool valid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsCanceled() const { return state_ && state_->cancelled; }
    bool IsFaulted() const { return state_ && state_->error && !state_->cancelled; }
    // The result of a completed task (none when it is not complete or failed).
    std::optional<T> Result() const {
        if (!IsCompleted() || state_->error) return std::nullopt;
        return state_->value;
    }
    // Fire and forget: a failure is logged, a cancellation dropped.
    void Forget() {
        if (state_) state_->MarkForgotten();
    }
    const std::shared_ptr<TaskState<T>>& state() const { return state_; }

private:
    std::shared_ptr<TaskState<T>> state_;
};

template <>
class Task<void> {
public:
    struct promise_type : TaskPromiseCommon<promise_type, void> {
        Task get_return_object() {
            this->state->frame = std::coroutine_handle<promise_type>::from_promise(*this);
            return Task(this->state);
        }
        void return_void() {}
    };

    Task() = default;
    explicit Task(std::shared_ptr<TaskState<void>> s) : state_(std::move(s)) {}
    static Task CompletedTask() {
        auto s = std::make_shared<TaskState<void>>();
        s->done = true;
        return Task(s);
    }

    bool valid() const { return state_ != nullptr; }
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsCanceled() const { return state_ && state_->cancelled; }
    bool IsFaulted() const { return state_ && state_->error && !state_->cancelled; }
    void Forget() {
        if (state_) state_->MarkForgotten();
    }
    const std::shared_ptr<TaskState<void>>& state() const { return state_; }

private:
    std::shared_ptr<TaskState<void>> state_;
};

}  // namespace engine
