/*
 * Plays one state at a time from a private copy of the controller's data. Play copies and sorts
 * the state and places two cursors, one for activations and one for events; Advance moves the
 * clock and merges both lists in time order. Handlers run in the middle of that walk and may call
 * Play or StopPlayback, so both change playCount_, which Advance compares after each call to learn
 * that its state is gone.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

void Animator::Awake() {
    Engine::Current().GetSystem<AnimationSystem>().Add(*this);
}

void Animator::OnEnable() {
    // Enabling again restarts the default state from 0, whatever was playing before.
    if (controller && !controller->defaultState.empty()) Play(controller->defaultState);
}

bool Animator::HasState(const std::string& state) const {
    return controller && controller->Find(state) != nullptr;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    const AnimatorState* found = controller ? controller->Find(state) : nullptr;
    if (!found) {
        Log::Warning("Animator on {0}: no state named {1}", name(), state);
        return;
    }
    // The controller is shared and const, so sorting needs a copy. The sorts are stable: entries
    // with equal times keep the order they have in the data.
    state_ = *found;
    std::stable_sort(state_.events.begin(), state_.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    std::stable_sort(
        state_.activations.begin(), state_.activations.end(),
        [](const AnimationActivation& a, const AnimationActivation& b) { return a.time < b.time; });
    stateName_ = state_.name;
    hasState_ = true;
    finished_ = false;
    // With length 2 and normalizedTime 0.25 the clock starts at 0.5 s. Only events strictly before
    // that are skipped, so one placed at 0.5 still fires.
    time_ = std::clamp(normalizedTime, 0.0f, 1.0f) * std::max(state_.length, 0.0f);
    nextEvent_ = 0;
    while (nextEvent_ < state_.events.size() && state_.events[nextEvent_].time < time_)
        ++nextEvent_;
    nextActivation_ = 0;  // the picture at the start point is the sum of all earlier switches
    ++playCount_;
}

void Animator::StopPlayback() {
    hasState_ = false;
    finished_ = false;
    stateName_.clear();
    state_ = {};
    time_ = 0;
    nextEvent_ = 0;
    nextActivation_ = 0;
    ++playCount_;
}

float Animator::normalizedTime() const {
    if (!hasState_) return 0;
    return state_.length > 0 ? time_ / state_.length : 1.0f;
}

void Animator::Advance(float seconds) {
    if (!hasState_ || finished_) return;
    // A negative speed stands still instead of playing backwards.
    const float step = std::max(seconds * speed * state_.speed, 0.0f);
    const float len = std::max(state_.length, 0.0f);
    const int serial = playCount_;
    const auto life = lifeToken();
    // True when a handler replaced or dropped the state, or took the animator away.
    auto interrupted = [&] {
        return !life->alive || destroying() || serial != playCount_ || !isActiveAndEnabled();
    };

    time_ += step;
    // A looping state of zero length is treated as one that ends; subtracting a length of 0 would
    // keep the outer loop running forever.
    const bool loops = state_.loop && len > 0;
    while (true) {
        const float upto = std::min(time_, len);
        while (true) {
            const auto& ev = state_.events;
            const auto& acts = state_.activations;
            // A used-up list yields upto + 1, which is never due. Late entries are pulled back to
            // the end: with length 1, an event at 1.4 and the clock at 1.2, both te and upto are
            // 1, so it fires.
            const float te = nextEvent_ < ev.size() ? std::min(ev[nextEvent_].time, len) : upto + 1;
            const float ta =
                nextActivation_ < acts.size() ? std::min(acts[nextActivation_].time, len) : upto + 1;
            if (te > upto && ta > upto) break;
            if (ta <= te) {
                AnimationActivation a = acts[nextActivation_++];
                Apply(a);
            } else {
                AnimationEvent e = ev[nextEvent_++];  // a handler may replace the state
                Fire(e);
            }
            if (interrupted()) return;
        }
        if (time_ < len) return;
        if (!loops) break;
        // The overshoot carries over: length 1 and clock 2.3 give two full rounds, then a third up
        // to 0.3.
        time_ -= len;
        nextEvent_ = 0;
        nextActivation_ = 0;
    }

    time_ = len;
    finished_ = true;
    // Copied first, because a listener may call Play and overwrite both strings.
    const std::string ended = stateName_;
    const std::string next = state_.next;
    OnStateEnded.Invoke(ended);
    // A state started or dropped by a listener takes precedence over the follow-up state.
    if (!life->alive || serial != playCount_) return;
    if (!next.empty()) Play(next);
}

void Animator::Apply(const AnimationActivation& a) {
    Transform* child = a.path.empty() ? nullptr : transform()->Find(a.path);
    if (!child) {
        Log::Error("Animator on {0}: state {1} switches a missing child {2}", name(), stateName_, a.path);
        return;
    }
    child->gameObject()->SetActive(a.active);
}

void Animator::Fire(const AnimationEvent& e) {
    bool any = false;
    for (Behaviour* b : gameObject()->GetComponents<Behaviour>()) {
        if (b->HasMethod(e.functionName)) {
            any = true;
            b->CallMethod(e.functionName, e.parameter);
        }
    }
    if (!any)
        Log::Error("Animation event {0} of state {1} has no receiver on {2}", e.functionName, stateName_,
                   name());
}

}  // namespace engine
