// The engine's wait lists: suspended routines and tasks, and delayed calls by method name.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"

namespace engine {

class Behaviour;

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, Until, While, FixedUpdate, EndOfFrame };

class Scheduler {
public:
    ~Scheduler();

    void WaitRoutine(std::shared_ptr<RoutineState> routine, WaitKind kind, double until,
                     std::function<bool()> predicate);
    void WaitTask(detail::TaskWait wait);

    struct InvokeEntry {
        Ref<Behaviour> target;
        std::string method;
        double at;
        float period;  // <= 0: once
    };
    void AddInvoke(InvokeEntry e) {
        if (e.at < nextInvokeAt_) nextInvokeAt_ = e.at;
        invokes_.push_back(std::move(e));
    }
    void CancelInvokes(const Behaviour* target, const std::string* method);
    bool IsInvoking(const Behaviour* target, const std::string* method) const;

    // Frame phases.
    void RunFixed();
    void RunFrame();
    void RunInvokes();
    void RunEndOfFrame();

    size_t pendingCount() const { return routineWaits_.size() + taskWaits_.size(); }

private:
    struct RoutineWait {
        std::shared_ptr<RoutineState> routine;
        WaitKind kind;
        double until;
        std::function<bool()> predicate;
    };
    void RunRoutines(std::vector<RoutineWait>& list, bool frame);
    void RunTasks(bool fixedOrEnd);

    std::vector<RoutineWait> routineWaits_;
    std::vector<RoutineWait> fixedWaits_;
    std::vector<RoutineWait> endOfFrameWaits_;
    std::vector<detail::TaskWait> taskWaits_;
    std::vector<InvokeEntry> invokes_;
    bool runningInvokes_ = false;  // cancelled calls are only marked while the list is walked
    // No delayed call is due before this game time (the earliest `at`, or earlier): the frames in
    // between leave the list alone.
    double nextInvokeAt_ = 0;
};

}  // namespace engine
