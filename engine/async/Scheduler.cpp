/*
 * Parks suspended routines and tasks until their wait is over, resumes them, and fires delayed
 * method calls. Routine waits are split over three lists, drained by RunFixed, RunFrame and
 * RunEndOfFrame; tasks share one list, which RunFrame drains after the routines. Those passes swap
 * their list out first and put back what is not due, so resumed code can register its next wait
 * without disturbing the walk. RunInvokes walks its list in place instead, and an empty target
 * marks an entry as dead until it is erased.
 */
#include "engine/async/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Scheduler::~Scheduler() {
    // Frames still waiting when the engine goes away are destroyed, with the tasks awaiting them.
    auto waits = std::move(taskWaits_);
    // Destroying a frame runs the destructors of its locals; the list was moved to a local so that
    // a wait they add cannot upset this loop.
    for (auto& w : waits)
        if (w.handle) w.handle.destroy();
}

void Scheduler::WaitRoutine(std::shared_ptr<RoutineState> routine, WaitKind kind, double until,
                            std::function<bool()> predicate) {
    RoutineWait w{std::move(routine), kind, until, std::move(predicate)};
    // Only these two kinds have their own phase; the others share routineWaits_, where Due tells
    // them apart.
    if (kind == WaitKind::FixedUpdate)
        fixedWaits_.push_back(std::move(w));
    else if (kind == WaitKind::EndOfFrame)
        endOfFrameWaits_.push_back(std::move(w));
    else
        routineWaits_.push_back(std::move(w));
}

void Scheduler::WaitTask(detail::TaskWait wait) {
    taskWaits_.push_back(std::move(wait));
}

// `until` is an absolute time on the clock its kind names, so a wait until 12.5 still holds at
// 12.49 and ends on the first pass at or after 12.5. A missing predicate counts as satisfied for
// both Until and While, so such a wait cannot hang.
static bool Due(WaitKind kind, double until, const std::function<bool()>& pred) {
    switch (kind) {
        case WaitKind::NextFrame:
        case WaitKind::FixedUpdate:
        case WaitKind::EndOfFrame:
            return true;
        case WaitKind::GameSeconds:
            return Time::time() >= until;
        case WaitKind::RealSeconds:
            return Time::unscaledTime() >= until;
        case WaitKind::Until:
            return !pred || pred();
        case WaitKind::While:
            return !pred || !pred();
    }
    return true;
}

void Scheduler::RunRoutines(std::vector<RoutineWait>& list, bool /*frame*/) {
    // Waits registered while this runs belong to a later frame.
    std::vector<RoutineWait> current;
    current.swap(list);
    std::vector<RoutineWait> keep;
    for (auto& w : current) {
        // Stopped and finished routines leave the list here, simply by not being kept.
        if (!w.routine || w.routine->stopped || w.routine->finished) continue;
        if (!Due(w.kind, w.until, w.predicate)) {
            keep.push_back(std::move(w));
            continue;
        }
        // Runs the routine inline up to its next suspension; a wait it registers goes to `list`,
        // not to `current`.
        w.routine->Resume();
    }
    // Kept waits go behind those registered during the pass: if A is not due and B resumes and
    // waits again, the next order is B, A.
    for (auto& w : keep)
        list.push_back(std::move(w));
}

void Scheduler::RunTasks(bool /*unused*/) {
    std::vector<detail::TaskWait> current;
    current.swap(taskWaits_);
    std::vector<detail::TaskWait> keep;
    for (auto& w : current) {
        bool cancelled = w.token.IsCancellationRequested();
        // A task whose owner is gone ends now, before its predicate could touch the owner.
        bool ownerGone = w.bound && !(w.owner && w.owner->alive);
        // Either condition overrides the wait's kind: the task is resumed early so that
        // await_resume throws and the coroutine unwinds.
        bool due = cancelled || ownerGone;
        if (!due) {
            switch (w.kind) {
                case 0:
                    due = true;
                    break;
                case 1:
                    due = Time::time() >= w.until;
                    break;
                case 2:
                    due = Time::unscaledTime() >= w.until;
                    break;
                case 3:
                    due = !w.predicate || w.predicate();
                    break;
                default:
                    due = true;
            }
        }
        if (!due) {
            keep.push_back(std::move(w));
            continue;
        }
        // The flag lives in the awaiter inside the suspended frame, so it must be set before the
        // resume that reads it. A lost owner needs no flag, as await_resume checks for that
        // itself.
        if (cancelled && w.cancelledFlag) *w.cancelledFlag = true;
        auto h = w.handle;
        h.resume();
    }
    for (auto& w : keep)
        taskWaits_.push_back(std::move(w));
}

void Scheduler::RunFixed() {
    RunRoutines(fixedWaits_, false);
}

void Scheduler::RunFrame() {
    RunRoutines(routineWaits_, true);
    RunTasks(false);
}

void Scheduler::RunEndOfFrame() {
    RunRoutines(endOfFrameWaits_, false);
}

void Scheduler::RunInvokes() {
    // The list is walked in place, so a call can cancel calls of this same pass; calls added
    // meanwhile go after the others and wait for a later pass. Spent or cancelled entries read none.
    double now = Time::time();
    if (now < nextInvokeAt_) return;
    runningInvokes_ = true;
    // The count is fixed up front, which leaves calls added during the pass for a later one.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeEntry& e = invokes_[i];
        Behaviour* b = e.target.get();
        if (!b || b->destroying()) {
            e.target.reset();
            continue;
        }
        if (now < e.at) continue;
        // The called method may add calls and reallocate the vector, leaving `e` dangling, so the
        // name is copied and the entry updated before the call.
        std::string method = e.method;
        // At most one call per pass: with `at` 1.0, period 0.5 and now 2.2, `at` becomes 1.5, and
        // the next two passes catch up through 2.0 to 2.5.
        if (e.period > 0)
            e.at += e.period;
        else
            e.target.reset();
        // Calls of an inactive object are skipped; a repeating call keeps its schedule.
        if (b->gameObject()->activeInHierarchy()) b->CallMethod(method);
    }
    runningInvokes_ = false;
    std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.target; });
    // Recomputed from the survivors, including calls added during the pass; infinity means none
    // are left, until AddInvoke lowers it.
    nextInvokeAt_ = std::numeric_limits<double>::infinity();
    for (const InvokeEntry& e : invokes_)
        nextInvokeAt_ = std::min(nextInvokeAt_, e.at);
}

void Scheduler::CancelInvokes(const Behaviour* target, const std::string* method) {
    for (auto& e : invokes_)
        if (e.target.get() == target && (!method || e.method == *method)) e.target.reset();
    // Erasing during a pass would shift the entries under RunInvokes' index, so there the sweep is
    // left to its end.
    if (!runningInvokes_) std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.target; });
}

bool Scheduler::IsInvoking(const Behaviour* target, const std::string* method) const {
    for (auto& e : invokes_)
        if (e.target.get() == target && (!method || e.method == *method)) return true;
    return false;
}

// ---- hooks used by Task.h ----------------------------------------------------------------------

namespace detail {

void ScheduleTaskWait(TaskWait w) {
    auto* e = Engine::TryCurrent();
    if (!e) {
        Log::Error("A task awaited with no engine running; it will not resume");
        w.handle.destroy();
        return;
    }
    e->scheduler().WaitTask(std::move(w));
}

// Reads the same clocks RunTasks compares with: a real-time delay of 250 ms started at 10.0 is due
// at 10.25.
double NowSeconds(bool real) {
    return real ? Time::unscaledTime() : Time::time();
}

}  // namespace detail

}  // namespace engine
