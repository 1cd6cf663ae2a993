/*
 * Runs a timeline as a play that Begin opens and End closes, with Advance moving the clock and
 * merging activations and signals through two cursors. Start, stop and pause finish their
 * bookkeeping before raising their event, so a listener sees the new state and may start another
 * play. Begin and End both change serial_, and Advance gives up as soon as a handler has changed
 * it.
 */
#include "engine/anim/Director.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Director::Awake() {
    Engine::Current().GetSystem<AnimationSystem>().Add(*this);
    if (playOnAwake && playableAsset) Play();
}

void Director::Play() {
    if (playing_) {
        Resume();
        return;
    }
    if (!playableAsset) {
        Log::Warning("Director on {0} has no timeline to play", name());
        return;
    }
    Begin();
}

void Director::Play(std::shared_ptr<const TimelineAsset> asset) {
    if (playing_) {
        // `stopped` is raised while playableAsset is still the old asset; the new one is set only
        // afterwards.
        End();
        if (playing_) return;  // a stopped listener started another play; it wins
    }
    playableAsset = std::move(asset);
    if (!playableAsset) {
        Log::Warning("Director on {0} has no timeline to play", name());
        return;
    }
    Begin();
}

void Director::Stop() {
    if (playing_) End();
}

void Director::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    paused.Invoke(*this);
}

void Director::Resume() {
    // Raises no event, unlike Pause.
    if (playing_) paused_ = false;
}

void Director::SetTime(double t) {
    // The running asset's duration counts, even if playableAsset was swapped meanwhile. With
    // duration 4, SetTime(9) gives 4, and signals at exactly 4 still fire at the next move. A time
    // set before a play starts is lost, since Begin rewinds to 0.
    time_ = std::clamp(t, 0.0, std::max(current_ ? current_->duration : duration(), 0.0));
    nextSignal_ = 0;
    while (nextSignal_ < order_.size() && order_[nextSignal_].time < time_)
        ++nextSignal_;
    nextSwitch_ = 0;  // switches are state: the ones before the new time are applied at the next move
}

void Director::SetGenericBinding(const std::string& track, GameObject* target) {
    bindings_[track] = Ref<GameObject>(target);
}

GameObject* Director::GetGenericBinding(const std::string& track) const {
    auto it = bindings_.find(track);
    return it == bindings_.end() ? nullptr : it->second.get();
}

void Director::Begin() {
    // The play holds its own share of the asset, so changing playableAsset does not disturb it.
    current_ = playableAsset;
    order_ = current_->signals;
    std::stable_sort(order_.begin(), order_.end(),
                     [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
    switches_ = current_->activations;
    std::stable_sort(
        switches_.begin(), switches_.end(),
        [](const TimelineActivation& a, const TimelineActivation& b) { return a.time < b.time; });
    time_ = 0;
    nextSignal_ = 0;
    nextSwitch_ = 0;
    playing_ = true;
    paused_ = false;
    ++serial_;
    // No signal has fired yet; even those at time 0 wait for the first Advance.
    played.Invoke(*this);
}

void Director::End() {
    // Cleared before `stopped` is raised, so that a Play from a listener begins afresh instead of
    // resuming.
    playing_ = false;
    paused_ = false;
    time_ = 0;
    nextSignal_ = 0;
    nextSwitch_ = 0;
    order_.clear();
    switches_.clear();
    current_.reset();
    ++serial_;
    stopped.Invoke(*this);
}

void Director::Advance(double seconds) {
    if (!playing_ || paused_ || !current_) return;
    const double dur = std::max(current_->duration, 0.0);
    const int serial = serial_;
    const auto life = lifeToken();
    auto interrupted = [&] {
        return !life->alive || destroying() || serial != serial_ || !isActiveAndEnabled();
    };

    time_ += std::max(seconds, 0.0);
    while (true) {
        const double upto = std::min(time_, dur);
        while (true) {
            // Times past the duration are pulled back to it: with duration 2 and clock 2.5, a
            // signal at 3 counts as 2 and fires now. An exhausted list yields upto + 1, which is
            // never due.
            const double ts =
                nextSignal_ < order_.size() ? std::min(order_[nextSignal_].time, dur) : upto + 1;
            const double ta =
                nextSwitch_ < switches_.size() ? std::min(switches_[nextSwitch_].time, dur) : upto + 1;
            if (ts > upto && ta > upto) break;
            if (ta <= ts) {
                TimelineActivation a = switches_[nextSwitch_++];
                Apply(a);
            } else {
                TimelineSignal s = order_[nextSignal_++];  // a handler may restart or stop the play
                Fire(s);
            }
            if (interrupted()) return;
        }
        if (time_ < dur) return;
        switch (extrapolationMode) {
            case DirectorWrapMode::None:
                // Nothing is touched after this, as a listener may have started another play or
                // destroyed the director.
                End();
                return;
            case DirectorWrapMode::Hold:
                // Both cursors are at their ends, so later moves fire nothing. The play still
                // counts as playing: Play() without an asset only resumes it, and a restart needs
                // Stop first or Play with an asset.
                time_ = dur;
                return;
            case DirectorWrapMode::Loop:
                if (dur <= 0) {  // nothing to loop over: hold
                    time_ = 0;
                    return;
                }
                // Time beyond the end carries over: duration 2 and clock 5 give two full rounds,
                // then 1 s of the third.
                time_ -= dur;
                nextSignal_ = 0;
                nextSwitch_ = 0;
                break;
        }
    }
}

void Director::Apply(const TimelineActivation& a) {
    GameObject* target = GetGenericBinding(a.track);
    // Unlike a signal, an activation has no fallback to the director's own object.
    if (!target) {
        Log::Error("Timeline {0}: activation track {1} is not bound",
                   current_ ? current_->name : std::string(), a.track);
        return;
    }
    target->SetActive(a.active);
}

void Director::Fire(const TimelineSignal& s) {
    GameObject* target = s.track.empty() ? nullptr : GetGenericBinding(s.track);
    if (!target) target = gameObject();
    bool any = false;
    for (Behaviour* b : target->GetComponents<Behaviour>()) {
        if (b->HasMethod(s.method)) {
            any = true;
            b->CallMethod(s.method, s.argument);
        }
    }
    if (!any)
        Log::Error("Timeline {0}: signal {1} has no receiver on {2}",
                   current_ ? current_->name : std::string(), s.method, target->name());
}

}  // namespace engine
