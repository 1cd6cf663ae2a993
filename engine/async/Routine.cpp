/*
 * Runs routines as coroutines that suspend on scheduler waits or on child routines. A Routine owns
 * its frame until release hands it to a RoutineState, which destroys it in its destructor, while
 * the promise keeps a plain pointer back to that state. A wait registers the state with the
 * scheduler; a child runs at once inside its parent's await and, if it ends later, passes control
 * straight back to the parent.
 */
#include "engine/async/Routine.h"

#include "engine/async/Scheduler.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        // Emptied so that only one Routine ever destroys the frame.
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    // Rethrown only to learn its type for the log. The exception stops here: the coroutine goes on
    // to its final suspend, so a waiting parent continues as if the child had ended normally.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine {0} failed: {1}", state ? state->name : std::string(), e.what());
    } catch (...) {
        Log::Error("Routine {0} failed", state ? state->name : std::string());
    }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    RoutineState* state = h.promise().state;
    if (!state) return std::noop_coroutine();
    state->finished = true;
    // A child that ends hands control straight back to the routine that awaited it. Its state (and
    // frame) is retired, not freed here: the frame is still on the way out.
    auto parent = state->parent.lock();
    // parentSuspended is false while the child is still in its first segment. The parent's await
    // is then on the stack and continues the parent itself, so resuming it here too would run it
    // twice.
    if (parent && state->parentSuspended && !parent->stopped && parent->child.get() == state &&
        parent->handle) {
        auto ph = parent->handle;
        if (auto* e = Engine::TryCurrent()) e->RetireRoutine(std::move(parent->child));
        parent->child.reset();
        return ph;
    }
    return std::noop_coroutine();
}

static Scheduler* CurrentScheduler() {
    auto* e = Engine::TryCurrent();
    return e ? &e->scheduler() : nullptr;
}

void Routine::promise_type::WaitAwaiter::await_suspend(Handle) {
    auto* s = CurrentScheduler();
    if (!s || !state) return;
    s->WaitRoutine(state->shared_from_this(), static_cast<WaitKind>(kind), value, std::move(predicate));
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return {state, static_cast<int>(WaitKind::NextFrame), 0, {}};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    // An absolute deadline on the scaled clock: 2.5 s awaited at time 10 is due at 12.5.
    return {state, static_cast<int>(WaitKind::GameSeconds), Time::time() + w.seconds, {}};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return {state, static_cast<int>(WaitKind::RealSeconds), Time::unscaledTime() + w.seconds, {}};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
    return {state, static_cast<int>(WaitKind::FixedUpdate), 0, {}};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    return {state, static_cast<int>(WaitKind::EndOfFrame), 0, {}};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    return {state, static_cast<int>(WaitKind::Until), 0, std::move(w.predicate)};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    return {state, static_cast<int>(WaitKind::While), 0, std::move(w.predicate)};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return {state, child.release()};
}

bool Routine::promise_type::ChildAwaiter::await_suspend(Handle) {
    auto childState = std::make_shared<RoutineState>();
    childState->handle = child;
    // Owner and name are inherited, so a child's failure is logged under its parent's name.
    childState->owner = state ? state->owner : nullptr;
    childState->name = state ? state->name : std::string();
    child.promise().state = childState.get();
    if (!state) {
        childState->Resume();
        return false;
    }
    // The link up is weak and the link down is shared, so the two states do not keep each other
    // alive.
    childState->parent = state->weak_from_this();
    // Set before the child runs, so that a Stop of the parent from inside it reaches the child as
    // well.
    state->child = childState;
    childState->Resume();
    // The child ended in its first segment: carry on at once.
    if (childState->finished) {
        if (state->child == childState) {
            if (auto* e = Engine::TryCurrent()) e->RetireRoutine(state->child);
            state->child.reset();
        }
        return false;
    }
    // From here on the child's end must wake the parent, as this await no longer can.
    childState->parentSuspended = true;
    return true;
}

// ---- RoutineState --------------------------------------------------------------------------------

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

void RoutineState::Resume() {
    // Resuming a coroutine that is done is undefined behaviour, and a stopped one must not run
    // again.
    if (stopped || finished || !handle || handle.done()) return;
    auto self = shared_from_this();  // stays alive while it runs, even if stopped from inside
    ++resuming;
    handle.resume();
    --resuming;
}

void RoutineState::Stop() {
    if (stopped) return;
    // Stopping only marks the state, since its frame may be the one running now; the frame goes
    // with the last reference to the state.
    stopped = true;
    if (child) child->Stop();
}

bool RoutineHandle::running() const {
    // An expired state counts as not running, so a handle may outlive its routine.
    auto s = state_.lock();
    return s && !s->stopped && !s->finished;
}

}  // namespace engine
