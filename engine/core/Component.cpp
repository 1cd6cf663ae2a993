/*
 * Links components to their game object and gives behaviours their routines and their calls by
 * name. Name and tag come from the object when there is one. A started routine is held in
 * routines_ until it is stopped or, once finished, swept out by a later start. Delayed calls go to
 * the engine's scheduler as a method name and a due time, and the name must already be registered
 * in methods_ when they are requested.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/async/Scheduler.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    return gameObject_ ? gameObject_->name() : name_;
}

void Component::SetName(std::string n) {
    // The name belongs to the object, so this renames it for its other components too.
    if (gameObject_)
        gameObject_->SetName(std::move(n));
    else
        name_ = std::move(n);
}

const std::string& Component::tag() const {
    // Static because a reference to it is returned.
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag : untagged;
}

bool Component::CompareTag(const std::string& t) const {
    return tag() == t;
}

// ---- Behaviour -----------------------------------------------------------------------------------

Behaviour::~Behaviour() {
    // Each routine's state points back to this behaviour as its owner, so none may be left running
    // once it is gone.
    StopRoutinesInternal();
}

void Behaviour::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (auto* eng = Engine::TryCurrent()) eng->OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !destroying();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine, std::string name) {
    auto h = routine.release();
    if (!h) return {};
    // Only the object's state counts here: a disabled behaviour on an active object can still
    // start routines.
    if (!gameObject() || !gameObject()->activeInHierarchy() || destroying()) {
        Log::Error("Routine \"{0}\" couldn't be started because the game object \"{1}\" is inactive", name,
                   this->name());
        // release() gave up the routine's ownership, so the refused coroutine has to be destroyed
        // by hand.
        h.destroy();
        return {};
    }
    // Finished and stopped routines are dropped here, or the list would grow with each start.
    std::erase_if(routines_,
                  [](const std::shared_ptr<RoutineState>& s) { return s->finished || s->stopped; });
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    state->owner = this;
    state->name = std::move(name);
    h.promise().state = state.get();
    // Listed before the first segment runs, so that segment can already stop its own routine; the
    // local pointer keeps the state alive through Resume even if the list lets go of it.
    routines_.push_back(state);
    state->Resume();
    return RoutineHandle(state);
}

RoutineHandle Behaviour::StartCoroutine(const std::string& name) {
    auto it = routineFactories_.find(name);
    if (it == routineFactories_.end()) {
        Log::Error("Routine \"{0}\" couldn't be started: {1} has no routine of that name", name,
                   this->name());
        return {};
    }
    // The factory makes a fresh routine for each start, and passing the name on lets StopCoroutine
    // find it by that name.
    return StartCoroutine(it->second(), name);
}

// Stops the routine, then hands its state to the engine instead of just dropping it, since the
// caller may be that very routine.
static void Retire(std::shared_ptr<RoutineState> s) {
    s->Stop();
    if (auto* e = Engine::TryCurrent()) e->RetireRoutine(std::move(s));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    auto s = handle.state();
    if (!s) return;
    auto it = std::find(routines_.begin(), routines_.end(), s);
    if (it == routines_.end()) {
        s->Stop();  // a child routine: stopping it ends it where it waits
        return;
    }
    routines_.erase(it);
    Retire(std::move(s));
}

void Behaviour::StopCoroutine(const std::string& name) {
    std::vector<std::shared_ptr<RoutineState>> keep;
    // Stops all routines of that name, not just the first; an empty name matches those started
    // without one. The rest keep their order.
    for (auto& s : routines_) {
        if (s->name == name)
            Retire(s);
        else
            keep.push_back(s);
    }
    routines_.swap(keep);
}

void Behaviour::StopAllCoroutines() {
    StopRoutinesInternal();
}

void Behaviour::StopRoutinesInternal() {
    // The list is moved out first, so code that touches routines_ while the routines stop does not
    // disturb this loop.
    auto list = std::move(routines_);
    routines_.clear();
    for (auto& s : list)
        Retire(s);
}

int Behaviour::runningRoutineCount() const {
    int n = 0;
    // The list can still hold finished routines until the next start, so its size would count too
    // many.
    for (auto& s : routines_)
        n += !s->finished && !s->stopped;
    return n;
}

void Behaviour::Invoke(const std::string& method, float delay) {
    if (!HasMethod(method)) {
        Log::Error("Trying to invoke method {0}.{1} which does not exist", name(), method);
        return;
    }
    // A period of 0 marks a single call.
    Engine::Current().scheduler().AddInvoke({Ref<Behaviour>(this), method, Time::time() + delay, 0});
}

void Behaviour::InvokeRepeating(const std::string& method, float delay, float period) {
    if (!HasMethod(method)) {
        Log::Error("Trying to invoke method {0}.{1} which does not exist", name(), method);
        return;
    }
    // Written as a negation so that NaN is caught along with zero and negative periods.
    if (!(period > 0)) {
        Log::Warning("InvokeRepeating of {0}.{1} with period {2}: called once, not repeated", name(), method,
                     period);
        period = 0;
    }
    // The delay sets only the first call: at time 10 with delay 2 and period 0.5 it is due at 12.
    Engine::Current().scheduler().AddInvoke({Ref<Behaviour>(this), method, Time::time() + delay, period});
}

void Behaviour::CancelInvoke() {
    // A null method name stands for all of this behaviour's pending calls; the overload below
    // passes one name to narrow it.
    if (auto* e = Engine::TryCurrent()) e->scheduler().CancelInvokes(this, nullptr);
}

void Behaviour::CancelInvoke(const std::string& method) {
    if (auto* e = Engine::TryCurrent()) e->scheduler().CancelInvokes(this, &method);
}

bool Behaviour::IsInvoking(const std::string& method) const {
    auto* e = Engine::TryCurrent();
    return e && e->scheduler().IsInvoking(this, &method);
}

bool Behaviour::IsInvoking() const {
    auto* e = Engine::TryCurrent();
    return e && e->scheduler().IsInvoking(this, nullptr);
}

bool Behaviour::CallMethod(const std::string& method, const MethodArg& arg) {
    auto it = methods_.find(method);
    if (it == methods_.end()) {
        Log::Error("{0} has no method named {1}", name(), method);
        return false;
    }
    auto fn = it->second;  // the call may register or remove methods
    fn(arg);
    return true;
}

void Behaviour::RegisterMethod(const std::string& name, std::function<void()> fn) {
    // Wrapped to ignore the argument, so both kinds of method share one map; registering a name
    // again replaces the earlier function.
    methods_[name] = [fn = std::move(fn)](const MethodArg&) { fn(); };
}

void Behaviour::RegisterMethod(const std::string& name, std::function<void(const MethodArg&)> fn) {
    methods_[name] = std::move(fn);
}

void Behaviour::RegisterRoutine(const std::string& name, std::function<Routine()> factory) {
    routineFactories_[name] = std::move(factory);
}

}  // namespace engine
