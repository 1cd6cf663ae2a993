/*
 * Plays tweens by turning time into a position, the position into a loop and an eased progress,
 * and that progress into a value through Apply. Frame updates, completion and jumps meet in
 * GotoPosition, which captures the start on the first move and raises callbacks in a fixed order.
 * A sequence is a tween whose Apply moves its children, so a child is never stepped by itself.
 * Callbacks may kill the tween or destroy a linked object, so the steps after one stop when it
 * reports false. The factories at the end fill a core with functions and register it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace detail {

// ---- the sequence ------------------------------------------------------------------------------
struct SequenceCore : TweenCore {
    struct Item {
        float at = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
    };
    // Kept in the order of adding, not sorted by time. Forward rendering follows this order and
    // backward rendering reverses it, so among children writing the same property the later item
    // wins going forward.
    std::vector<Item> items;
    // Start time of the tween placed last, which is where Join puts its tween.
    float lastInsert = 0;
    float local = 0;  // the children's time within the current loop
    int lastLoop = 0;
    bool fresh = true;  // nothing rendered since the start of the loop (callbacks at 0 still due)
    // Copied from GotoPosition before each Apply, so that a silent jump also silences the
    // callbacks and children inside.
    bool firing = true;

    bool isSequence() const override { return true; }
    void Apply(float eased, int loop) override;
    void ApplyStart() override;
    void RenderTo(float t);
    void RewindChildren();
};

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kSnap = 1e-6;  // seconds: positions this close to a boundary are on it

// Total playing time without the delay: 1.5 seconds with 3 loops give 4.5. The zero test comes
// first, so a tween without length stays finite even with endless loops.
float FullDuration(const TweenCore& c) {
    if (c.duration <= 0) return 0;
    if (c.loops < 0) return kInf;
    return c.duration * static_cast<float>(std::max(1, c.loops));
}

// Length of a tween as a part of a sequence.
float LengthInSequence(const TweenCore& c) {
    // A delay of 0.5 before two loops of 1 second takes up 2.5 seconds of the sequence.
    return c.delay + FullDuration(c);
}

float EaseOf(const TweenCore& c, float t) {
    // A curve takes precedence over the ease; DoSetEase clears the curve so that the last setting
    // wins.
    if (c.easeCurve) return c.easeCurve->Evaluate(t);
    return Easing::Evaluate(c.ease, t, c.overshoot, c.period);
}

// Raises no callback, which suits tweens whose linked object is gone. Children of a sequence die
// with it, since nothing else would move them.
void SilentKill(TweenCore& c) {
    if (c.killed) return;
    c.killed = true;
    c.playing = false;
    if (c.isSequence()) {
        for (auto& item : static_cast<SequenceCore&>(c).items)
            if (item.tween) SilentKill(*item.tween);
    }
}

// Moves the tween to `newPos` (seconds after the delay), writes the value and raises the callbacks
// that the move passes. False when the tween got killed on the way.
bool GotoPosition(TweenCore& c, double newPos, bool fire) {
    double full = FullDuration(c);
    // Written as a negated test so that NaN lands on 0 too, along with negative and near-zero
    // positions.
    if (!(newPos > kSnap)) newPos = 0;
    if (newPos > full - kSnap) newPos = full;  // frame times summed in floats fall a hair short
    bool forward = newPos >= c.position;
    // The start value is captured on the first move and not at creation, so a delayed tween begins
    // from wherever its object is by then. OnStart comes after the capture and before the first
    // write.
    if (!c.started) {
        c.started = true;
        c.Startup();
        if (fire && !c.Callback(kOnStart)) return false;
    }
    int loopIndex = 0;
    int completed = 0;
    float f = 1;
    bool atEnd = newPos >= full;
    // Without length there is nothing to divide by: the tween counts as one finished loop at full
    // progress.
    if (c.duration <= 0) {
        completed = 1;
    } else if (atEnd) {
        completed = std::max(1, c.loops);
        // The very end belongs to the last loop at progress 1. With a duration of 2 and 3 loops,
        // position 6 is loop 2 at its end and not loop 3 at its beginning.
        loopIndex = completed - 1;
    } else {
        // Position 5 with a duration of 2 gives 2.5: two loops completed and progress 0.5 in loop
        // 2.
        double q = newPos / c.duration;
        completed = static_cast<int>(std::floor(q + kSnap));
        loopIndex = completed;
        // Snapping may round up to a loop not quite reached, which leaves a tiny negative rest; it
        // is raised to 0.
        f = static_cast<float>(std::max(0.0, q - completed));
    }
    // Remembered before the state is overwritten, to know below which loop ends this move has
    // passed.
    int prevCompleted = c.completedLoops;
    c.position = newPos;
    c.completedLoops = completed;
    c.atStart = newPos <= 0;
    // Odd yoyo loops run backwards, so a yoyo tween with two loops finishes at its start value.
    float progress = (c.loopType == LoopType::Yoyo && loopIndex % 2 == 1) ? 1 - f : f;
    if (c.isSequence()) static_cast<SequenceCore&>(c).firing = fire;
    c.Apply(EaseOf(c, progress), loopIndex);
    // The write may have run outside code, such as a sequence callback, that killed the tween.
    if (c.killed) return false;
    if (fire && !c.Callback(kOnUpdate)) return false;
    // Raised once for each loop end passed, even when one long frame passes several; moving
    // backwards raises none.
    if (fire && forward)
        for (int i = prevCompleted; i < completed; ++i)
            if (!c.Callback(kOnStepComplete)) return false;
    // The flag keeps OnComplete from being raised again while the tween stays at its end. Leaving
    // the end clears it, so a tween that is played back and then forward can complete again.
    if (atEnd && !c.complete) {
        c.complete = true;
        if (fire && !c.Callback(kOnComplete)) return false;
    } else if (!atEnd) {
        c.complete = false;
    }
    return true;
}

// Leaves `started` as it is, so a restarted tween reuses the start value from its first run
// instead of capturing a new one.
void ResetState(TweenCore& c, bool includeDelay) {
    c.position = 0;
    c.completedLoops = 0;
    c.complete = false;
    c.atStart = true;
    // Without the delay the wait is marked as already served.
    c.delayElapsed = includeDelay ? 0 : c.delay;
    if (c.isSequence()) {
        auto& s = static_cast<SequenceCore&>(c);
        s.local = 0;
        s.lastLoop = 0;
        s.fresh = true;
    }
}

// Renders a sequence child at `ct` seconds of its own clock (delay included).
void RenderChild(TweenCore& child, float ct, bool fire) {
    if (!child.LinksAlive()) return;
    // Inside the child's delay there is no value to show, but a child that had already moved must
    // be put back to its start, as happens when the sequence runs backwards.
    if (ct < child.delay - kSnap) {
        child.delayElapsed = std::max(0.0f, ct);
        if (child.started && !child.atStart) {
            GotoPosition(child, 0, fire);
        }
        return;
    }
    child.delayElapsed = child.delay;
    GotoPosition(child, static_cast<double>(ct) - child.delay, fire);
}

}  // namespace

// Goes through the children last to first. When two of them animate the same property, the earlier
// one captured the older start value, and writing it last restores the state before the sequence.
void SequenceCore::RewindChildren() {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->tween || !it->tween->started) continue;
        TweenCore& child = *it->tween;
        if (child.LinksAlive()) child.ApplyStart();
        // The child's delay is counted again in the next loop, because its place in the sequence
        // includes that delay.
        ResetState(child, true);
    }
    local = 0;
    fresh = true;
}

void SequenceCore::ApplyStart() {
    RewindChildren();
}

void SequenceCore::RenderTo(float t) {
    // Moving forward also covers t equal to local, so a first render at time 0 still reaches
    // callbacks placed at 0.
    if (t >= local) {
        float from = local;
        bool includeFrom = fresh;
        local = t;
        fresh = false;
        for (size_t i = 0; i < items.size(); ++i) {
            Item& item = items[i];
            if (!item.tween) {
                // The range excludes its lower end except at the start of a loop. Going from 1 to
                // 2, a callback at 1 has already run and one at 2 runs now, so neither is missed
                // or repeated.
                bool due = includeFrom ? item.at >= from : item.at > from;
                if (due && item.at <= t && firing && item.callback) {
                    auto fn = item.callback;
                    fn();
                    if (killed) return;
                }
                continue;
            }
            TweenCore& child = *item.tween;
            float len = LengthInSequence(child);
            float ct = t - item.at;
            if (ct < 0) continue;
            // A finished child is left alone; writing its end value each frame would fight later
            // children that animate the same property.
            if (child.complete && ct >= len) continue;
            // Clamped to the child's length, so a frame that jumps past its end still lands on the
            // end value.
            RenderChild(child, std::min(ct, len), firing);
            if (killed) return;
        }
    } else {
        local = t;
        // Going backwards undoes the children in reverse order and skips callback items, which run
        // on forward moves only.
        for (size_t i = items.size(); i-- > 0;) {
            Item& item = items[i];
            if (!item.tween) continue;
            TweenCore& child = *item.tween;
            // A child that never started has captured nothing and changed nothing, so there is
            // nothing to undo.
            if (!child.started) continue;
            float len = LengthInSequence(child);
            float ct = t - item.at;
            if (ct >= len && child.complete) continue;
            if (ct <= 0 && child.atStart) continue;
            RenderChild(child, std::max(0.0f, std::min(ct, len)), firing);
            if (killed) return;
        }
    }
}

void SequenceCore::Apply(float eased, int loop) {
    float target = eased * duration;
    // Walks one loop at a time, so a long frame still plays the rest of each skipped loop and its
    // callbacks. A jump from loop 0 to loop 2 renders to the end twice before the final target.
    while (loop != lastLoop && !killed) {
        if (loop > lastLoop) {
            // Finish the loop we are in, then enter the next one.
            bool lastWasBackward = loopType == LoopType::Yoyo && lastLoop % 2 == 1;
            RenderTo(lastWasBackward ? 0 : duration);
            ++lastLoop;
            // Restarting loops put the children back first. A yoyo loop begins where the previous
            // one ended, so its children must stay as they are.
            if (loopType != LoopType::Yoyo) RewindChildren();
        } else {
            bool lastWasBackward = loopType == LoopType::Yoyo && lastLoop % 2 == 1;
            RenderTo(lastWasBackward ? duration : 0);
            --lastLoop;
            if (loopType != LoopType::Yoyo) {
                // Stepping back into an earlier loop enters it at its end. The children are
                // brought there without callbacks, as this is set-up and not playback, and the
                // target render then moves back from that point.
                bool keep = firing;
                firing = false;
                RenderTo(duration);
                firing = keep;
            }
        }
    }
    if (!killed) RenderTo(target);
}

// ---- TweenCore ---------------------------------------------------------------------------------
TweenCore::~TweenCore() = default;

// All links must be alive, and so must those of the enclosing sequence, however deep the nesting.
// An object linked to the outer sequence therefore protects the inner tweens as well.
bool TweenCore::LinksAlive() const {
    for (const auto& l : links)
        if (!l || !l->alive) return false;
    if (parent && !parent->LinksAlive()) return false;
    return true;
}

bool TweenCore::Callback(int which) {
    if (killed) return false;
    if (!callbacks[which]) return true;
    // Checked before the call, since the callback may use the linked object.
    if (!LinksAlive()) {
        SilentKill(*this);
        return false;
    }
    if (which == kOnUpdate) {
        callbacks[which]();
    } else {
        auto fn = callbacks[which];  // the callback may replace itself
        fn();
    }
    if (killed) return false;
    // Checked again afterwards, because the callback itself may have destroyed the object; false
    // tells the caller to stop touching the tween's values.
    if (!LinksAlive()) {
        SilentKill(*this);
        return false;
    }
    return true;
}

Tween Register(std::shared_ptr<TweenCore> core) {
    if (Engine* e = Engine::TryCurrent()) {
        e->GetSystem<TweenManager>().Add(core);
    } else {
        Log::Error("A tween was made with no engine running; it will never play");
    }
    // The handle is returned even without an engine, so chained settings on it still work.
    return Tween(std::move(core));
}

void UpdateTween(TweenCore& c, float dt) {
    // A tween inside a sequence is moved by its parent; stepping it here as well would advance it
    // twice.
    if (c.killed || !c.playing || c.parent) return;
    if (!c.LinksAlive()) {
        SilentKill(c);
        return;
    }
    if (!(dt > 0)) dt = 0;
    if (!c.backwards) {
        double step = dt;
        if (c.delayElapsed < c.delay) {
            c.delayElapsed += dt;
            if (c.delayElapsed < c.delay - kSnap) return;
            // Carries the part of the frame beyond the delay into the movement. With a delay of
            // 0.5, 0.45 already waited and a frame of 0.1, the tween moves by 0.05, so delays do
            // not drift with the frame rate.
            step = std::max(0.0, c.delayElapsed - c.delay);
            c.delayElapsed = c.delay;
        } else if (!c.started && dt <= 0 && FullDuration(c) > 0) {
            return;
        }
        if (!GotoPosition(c, c.position + step, true)) return;
        if (c.complete) {
            if (c.autoKill) {
                KillTween(c, false);
            } else {
                // Without auto-kill the tween rests at its end, ready for Restart or
                // PlayBackwards.
                c.playing = false;
            }
        }
    } else {
        // There is nothing to play back, so it stops without raising OnRewind.
        if (!c.started || c.atStart) {
            c.playing = false;
            return;
        }
        if (!GotoPosition(c, c.position - dt, true)) return;
        if (c.atStart) {
            c.playing = false;
            c.Callback(kOnRewind);
        }
    }
}

void CompleteTween(TweenCore& c) {
    if (c.killed || c.parent) return;
    if (!c.LinksAlive()) {
        SilentKill(c);
        return;
    }
    // Completing skips whatever is left of the delay.
    c.delayElapsed = c.delay;
    double full = FullDuration(c);
    // An endless tween has no final position for GotoPosition to recognise, so the completion flag
    // and its callback are handled here.
    if (std::isinf(full)) {
        // Endless: to the end of the loop in progress, then it counts as complete.
        double end = static_cast<double>(c.completedLoops + 1) * c.duration;
        if (!GotoPosition(c, end, true)) return;
        c.complete = true;
        // A tween already complete skips the move, so its value is not written and OnComplete not
        // raised again.
        if (!c.Callback(kOnComplete)) return;
    } else if (!c.complete) {
        if (!GotoPosition(c, full, true)) return;
    }
    if (c.autoKill) {
        KillTween(c, false);
    } else {
        c.playing = false;
    }
}

void KillTween(TweenCore& c, bool complete) {
    if (c.killed || c.parent) return;
    if (complete) {
        CompleteTween(c);
        // With auto-kill, completing has already killed the tween and raised OnKill; going on
        // would raise it twice.
        if (c.killed) return;
    }
    bool alive = c.LinksAlive();
    SilentKill(c);
    // Called directly, since Callback refuses a killed tween. The tween is marked as killed first,
    // so a Kill from inside the callback does nothing.
    if (alive && c.callbacks[kOnKill]) {
        auto fn = c.callbacks[kOnKill];
        fn();
    }
}

// ---- handle ------------------------------------------------------------------------------------
namespace {
// A child's time belongs to its sequence. Controls on it are ignored with a warning, because
// moving it alone would break the state the sequence keeps.
bool Nested(const TweenCore& c, const char* what) {
    if (!c.parent) return false;
    Log::Warning("{0} ignored: the tween is controlled by its sequence", what);
    return true;
}
}  // namespace

void TweenControl::Kill(bool complete) {
    if (!core_ || core_->killed || Nested(*core_, "Kill")) return;
    KillTween(*core_, complete);
}

void TweenControl::Complete() {
    if (!core_ || core_->killed || Nested(*core_, "Complete")) return;
    CompleteTween(*core_);
}

void TweenControl::Restart(bool includeDelay) {
    if (!core_ || core_->killed || Nested(*core_, "Restart")) return;
    TweenCore& c = *core_;
    if (!c.LinksAlive()) {
        SilentKill(c);
        return;
    }
    // Read before ResetState sets it to true; it decides whether OnRewind is due.
    bool wasAtStart = c.atStart;
    // Writes the start value back at once, without waiting for the next frame. A tween that never
    // started has none to write.
    if (c.started) c.ApplyStart();
    ResetState(c, includeDelay);
    c.backwards = false;
    c.playing = true;
    if (c.started && !wasAtStart) c.Callback(kOnRewind);
}

void TweenControl::Rewind() {
    if (!core_ || core_->killed || Nested(*core_, "Rewind")) return;
    TweenCore& c = *core_;
    if (!c.LinksAlive()) {
        SilentKill(c);
        return;
    }
    bool wasAtStart = c.atStart;
    if (c.started) c.ApplyStart();
    // Rewinding brings the delay back in full and leaves the tween paused, while Restart can skip
    // the delay and plays.
    ResetState(c, true);
    c.playing = false;
    if (c.started && !wasAtStart) c.Callback(kOnRewind);
}

void TweenControl::Pause() {
    if (!core_ || core_->killed || Nested(*core_, "Pause")) return;
    core_->playing = false;
}

void TweenControl::Play() {
    if (!core_ || core_->killed || Nested(*core_, "Play")) return;
    core_->playing = true;
}

void TweenControl::PlayForward() {
    if (!core_ || core_->killed || Nested(*core_, "PlayForward")) return;
    core_->backwards = false;
    core_->playing = true;
}

void TweenControl::PlayBackwards() {
    if (!core_ || core_->killed || Nested(*core_, "PlayBackwards")) return;
    core_->backwards = true;
    core_->playing = true;
}

void TweenControl::TogglePause() {
    if (!core_ || core_->killed || Nested(*core_, "TogglePause")) return;
    core_->playing = !core_->playing;
}

void TweenControl::Goto(float time, bool andPlay) {
    if (!core_ || core_->killed || Nested(*core_, "Goto")) return;
    TweenCore& c = *core_;
    if (!c.LinksAlive()) {
        SilentKill(c);
        return;
    }
    // The time given does not include the delay, so the delay counts as served.
    c.delayElapsed = c.delay;
    // A jump is silent: the value is written, but no callbacks are raised, nor those inside a
    // sequence.
    GotoPosition(c, time, false);
    c.playing = andPlay;
}

bool TweenControl::IsActive() const {
    return core_ && !core_->killed;
}
bool TweenControl::IsComplete() const {
    return core_ && core_->complete;
}
bool TweenControl::IsPlaying() const {
    return core_ && !core_->killed && core_->playing;
}
bool TweenControl::IsBackwards() const {
    return core_ && core_->backwards;
}
bool TweenControl::IsStarted() const {
    return core_ && core_->started;
}
bool TweenControl::IsInSequence() const {
    return core_ && core_->parent;
}
float TweenControl::Duration(bool includeLoops) const {
    if (!core_) return 0;
    return includeLoops ? FullDuration(*core_) : core_->duration;
}
float TweenControl::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    if (includeLoops || core_->duration <= 0) return static_cast<float>(core_->position);
    // Time within the current loop: position 5 with a duration of 2 and two completed loops gives
    // 1. A complete tween reports the full duration instead of 0.
    double p = core_->position - static_cast<double>(core_->completedLoops) * core_->duration;
    return core_->complete ? core_->duration : static_cast<float>(std::max(0.0, p));
}
float TweenControl::ElapsedPercentage(bool includeLoops) const {
    if (!core_) return 0;
    float d = Duration(includeLoops);
    // An endless tween has no finite total, so one loop serves as the measure and the result is
    // capped at 1.
    if (std::isinf(d)) d = core_->duration;
    if (d <= 0) return core_->complete ? 1.0f : 0.0f;
    return std::min(1.0f, Elapsed(includeLoops) / d);
}
float TweenControl::Delay() const {
    return core_ ? core_->delay : 0;
}
int TweenControl::Loops() const {
    return core_ ? core_->loops : 0;
}
int TweenControl::CompletedLoops() const {
    return core_ ? core_->completedLoops : 0;
}
const void* TweenControl::target() const {
    return core_ ? core_->target : nullptr;
}

// Settings that shape playback are fixed once the tween has started, because the start capture and
// the elapsed position already depend on them.
bool TweenControl::CanSet(const char* what) const {
    if (!core_) return false;
    if (core_->started) {
        Log::Error("{0} ignored: the tween has already started", what);
        return false;
    }
    return true;
}

void TweenControl::DoSetEase(Ease e, float overshoot, float period) {
    if (!CanSet("SetEase")) return;
    core_->ease = e;
    core_->overshoot = overshoot;
    core_->period = period;
    core_->easeCurve.reset();
}

void TweenControl::DoSetEaseCurve(const AnimationCurve& curve) {
    if (!CanSet("SetEase")) return;
    core_->easeCurve = std::make_shared<AnimationCurve>(curve);
}

void TweenControl::DoSetDelay(float seconds) {
    if (!CanSet("SetDelay")) return;
    // The sequence measured the delay and loops when it placed this tween; a later change would no
    // longer match its length.
    if (core_->parent) {
        Log::Error("SetDelay ignored: the tween is already in a sequence");
        return;
    }
    core_->delay = seconds > 0 ? seconds : 0;
}

void TweenControl::DoSetLoops(int loops, LoopType type) {
    if (!CanSet("SetLoops")) return;
    if (core_->parent) {
        Log::Error("SetLoops ignored: the tween is already in a sequence");
        return;
    }
    // Negative counts all become -1, the endless mark, and 0 is raised to one loop.
    core_->loops = loops < 0 ? -1 : std::max(1, loops);
    core_->loopType = type;
}

void TweenControl::DoSetUpdate(TweenClock clock) {
    if (!CanSet("SetUpdate")) return;
    core_->clock = clock;
}

void TweenControl::DoSetTarget(const void* target) {
    if (core_) core_->target = target;
}

void TweenControl::DoLinkTo(const Object* obj) {
    if (!core_) return;
    if (!obj) {
        Log::Error("LinkTo ignored: no object given");
        return;
    }
    // Links add up: each call adds a condition, and the first object to die ends the tween.
    core_->links.push_back(obj->lifeToken());
}

void TweenControl::DoSetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
}

void TweenControl::DoSetRelative(bool relative) {
    if (!CanSet("SetRelative")) return;
    core_->relative = relative;
}

void TweenControl::DoSetCallback(int which, std::function<void()> fn) {
    if (core_ && which >= 0 && which < kCallbackCount) core_->callbacks[which] = std::move(fn);
}

}  // namespace detail

// ---- Sequence ----------------------------------------------------------------------------------
namespace {
detail::SequenceCore* SeqOf(const std::shared_ptr<detail::TweenCore>& core, const char* what) {
    if (!core) return nullptr;
    if (!core->isSequence()) return nullptr;
    // A started sequence has begun to render its items, so adding one would change times already
    // passed.
    if (core->started || core->killed) {
        Log::Error("Sequence {0} ignored: the sequence has already started or was killed", what);
        return nullptr;
    }
    return static_cast<detail::SequenceCore*>(core.get());
}

bool Adopt(detail::SequenceCore& seq, const std::shared_ptr<detail::TweenCore>& child) {
    if (!child) {
        Log::Error("Sequence: no tween to add");
        return false;
    }
    if (child.get() == &seq) {
        Log::Error("Sequence: a sequence cannot contain itself");
        return false;
    }
    // A child must be untouched and have no parent, since its sequence controls its start and its
    // time from 0.
    if (child->killed || child->started || child->parent) {
        Log::Error(
            "Sequence: a tween that has started, was killed or is in another sequence cannot be added");
        return false;
    }
    if (child->loops < 0) {
        Log::Warning("Sequence: a tween with endless loops plays once inside a sequence");
        // An infinite length would leave no end at which later items could be appended.
        child->loops = 1;
    }
    child->parent = &seq;
    return true;
}

void Place(detail::SequenceCore& seq, float at, const std::shared_ptr<detail::TweenCore>& child) {
    seq.items.push_back({at, child, {}});
    seq.lastInsert = at;
    // A tween placed inside the present length leaves the duration alone; one that reaches past
    // the end extends it.
    seq.duration = std::max(seq.duration, at + detail::LengthInSequence(*child));
}
}  // namespace

Sequence& Sequence::Append(const detail::TweenControl& t) {
    auto* seq = SeqOf(core_, "Append");
    // With a duration of 3.5 the tween starts at 3.5. An earlier AppendInterval has already moved
    // that point, which is how gaps are made.
    if (seq && Adopt(*seq, t.core())) Place(*seq, seq->duration, t.core());
    return *this;
}

Sequence& Sequence::Join(const detail::TweenControl& t) {
    auto* seq = SeqOf(core_, "Join");
    if (seq && Adopt(*seq, t.core())) Place(*seq, seq->lastInsert, t.core());
    return *this;
}

Sequence& Sequence::Insert(float atTime, const detail::TweenControl& t) {
    auto* seq = SeqOf(core_, "Insert");
    if (seq && Adopt(*seq, t.core())) Place(*seq, std::max(0.0f, atTime), t.core());
    return *this;
}

Sequence& Sequence::Prepend(const detail::TweenControl& t) {
    auto* seq = SeqOf(core_, "Prepend");
    if (!seq || !Adopt(*seq, t.core())) return *this;
    float len = detail::LengthInSequence(*t.core());
    // Shifts the existing items by the new tween's whole length, delay included, to make room at
    // 0.
    for (auto& item : seq->items)
        item.at += len;
    // Placed first in the list too, so it renders before the items that follow it in time.
    seq->items.insert(seq->items.begin(), {0, t.core(), {}});
    seq->duration += len;
    seq->lastInsert = 0;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* seq = SeqOf(core_, "AppendInterval")) seq->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* seq = SeqOf(core_, "PrependInterval");
    if (!seq) return *this;
    float d = std::max(0.0f, seconds);
    for (auto& item : seq->items)
        item.at += d;
    seq->duration += d;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* seq = SeqOf(core_, "AppendCallback"))
        seq->items.push_back({seq->duration, nullptr, std::move(fn)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (auto* seq = SeqOf(core_, "InsertCallback")) {
        float at = std::max(0.0f, atTime);
        seq->items.push_back({at, nullptr, std::move(fn)});
        seq->duration = std::max(seq->duration, at);
    }
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    if (auto* seq = SeqOf(core_, "PrependCallback"))
        seq->items.insert(seq->items.begin(), {0, nullptr, std::move(fn)});
    return *this;
}

// ---- Tweens ------------------------------------------------------------------------------------
Tween Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
    // The getter returns the fixed `from`, so nothing is read from outside and onValue receives
    // the values in between.
    return To([from] { return from; }, std::move(onValue), to, duration);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool realTime) {
    auto core = std::make_shared<detail::ValueTweener<float>>();
    core->delay = delay > 0 ? delay : 0;
    core->clock = realTime ? TweenClock::Real : TweenClock::Game;
    core->ease = Ease::Linear;
    core->callbacks[detail::kOnComplete] = std::move(callback);
    return detail::Register(core);
}

Sequence Tweens::NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    // Linear keeps the children's clock at an even pace; the library default would bend the timing
    // of the whole sequence.
    core->ease = Ease::Linear;
    detail::Register(core);
    return Sequence(core);
}

namespace {
// The punch offset at progress t: `vibrato` half-waves of decreasing size, alternating sides, the
// ones away from the punch scaled by elasticity; 0 at both ends.
float PunchWave(float t, int vibrato, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    int n = std::max(1, vibrato);
    float phase = t * static_cast<float>(n);
    // With vibrato 4 and t = 0.375 the phase is 1.5: half-wave 1 at its peak, with amplitude 0.75
    // and, at full elasticity, a result of -0.75.
    int k = std::min(n - 1, static_cast<int>(std::floor(phase)));
    float u = phase - static_cast<float>(k);
    float amplitude = 1 - static_cast<float>(k) / static_cast<float>(n);
    float side = (k % 2 == 0) ? 1.0f : -Mathf::Clamp01(elasticity);
    return amplitude * side * std::sin(Mathf::PI * u);
}

Vector3 RandomDirection(bool planar) {
    if (planar) {
        float a = Random::Range(0.0f, 2 * Mathf::PI);
        return {std::cos(a), std::sin(a), 0};
    }
    // Very short vectors are drawn again, because their direction is unreliable when normalized;
    // after 16 tries a fixed direction is used.
    for (int i = 0; i < 16; ++i) {
        Vector3 v = Random::insideUnitSphere();
        if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
    return Vector3::right();
}
}  // namespace

Tween Tweens::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                    float duration, int vibrato, float elasticity) {
    auto core = std::make_shared<detail::ValueTweener<Vector3>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->duration = duration < 0 ? 0 : duration;
    core->ease = Ease::Linear;
    core->evaluate = [punch, vibrato, elasticity](const Vector3& start, float t) {
        return start + punch * PunchWave(t, vibrato, elasticity);
    };
    return detail::Register(core);
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                    Vector3 strength, int vibrato, float randomness, bool fadeOut, bool fullyRandom) {
    auto core = std::make_shared<detail::ValueTweener<Vector3>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->duration = duration < 0 ? 0 : duration;
    core->ease = Ease::Linear;
    // Shared by the two lambdas below: prepare fills the offsets and evaluate reads them.
    auto points = std::make_shared<std::vector<Vector3>>();
    core->prepare = [points, strength, vibrato, randomness, fadeOut, fullyRandom](const Vector3&) {
        int n = std::max(2, vibrato);
        bool planar = strength.z == 0;
        // The first and last points stay zero, so the shake begins and ends at the start value.
        points->assign(static_cast<size_t>(n) + 1, Vector3::zero());
        Vector3 dir = RandomDirection(planar);
        for (int i = 1; i < n; ++i) {
            if (i > 1 || fullyRandom) {
                if (fullyRandom) {
                    dir = RandomDirection(planar);
                } else {
                    // Roughly opposite the previous offset, turned by up to `randomness` degrees.
                    float turn = (180.0f + Random::Range(-randomness, randomness)) * Mathf::Deg2Rad;
                    if (planar) {
                        float c = std::cos(turn), s = std::sin(turn);
                        dir = Vector3(dir.x * c - dir.y * s, dir.x * s + dir.y * c, 0);
                    } else {
                        float angle = Random::Range(-randomness, randomness);
                        dir = Quaternion::AngleAxis(angle, RandomDirection(false)) * (dir * -1.0f);
                    }
                }
            }
            // Falls evenly over the inner points: with n = 10 the first has strength 1 and the
            // ninth 1/9. As n is at least 2, the divisor is never 0.
            float fade = fadeOut ? 1 - static_cast<float>(i - 1) / static_cast<float>(n - 1) : 1;
            (*points)[static_cast<size_t>(i)] = Vector3::Scale(dir, strength) * fade;
        }
    };
    core->evaluate = [points](const Vector3& start, float t) {
        if (points->size() < 2 || t <= 0 || t >= 1) return start;
        float segments = static_cast<float>(points->size() - 1);
        float phase = t * segments;
        // Limited to the last segment, so that k + 1 is always a valid point.
        size_t k = std::min(points->size() - 2, static_cast<size_t>(phase));
        float u = phase - static_cast<float>(k);
        return start + Vector3::LerpUnclamped((*points)[k], (*points)[k + 1], u);
    };
    return detail::Register(core);
}

namespace {
// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents there.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

struct PathData {
    std::vector<Vector3> points;  // the start, then the waypoints
    std::vector<float> lengths;   // cumulative length at each sample
    std::vector<float> params;    // path parameter (segment index + fraction) at each sample
    PathType type = PathType::CatmullRom;

    // Needs at least two points. Parameter 1.25 is a quarter into segment 1, while values outside
    // the path stay on the end segments and extrapolate.
    Vector3 At(float param) const {
        size_t segs = points.size() - 1;
        size_t i = std::min(segs - 1, static_cast<size_t>(std::max(0.0f, param)));
        float u = param - static_cast<float>(i);
        if (type == PathType::Linear) return Vector3::LerpUnclamped(points[i], points[i + 1], u);
        Vector3 p1 = points[i], p2 = points[i + 1];
        // The ends lack a neighbour, so one is made by mirroring the inner point across the end
        // point.
        Vector3 p0 = i > 0 ? points[i - 1] : p1 * 2.0f - p2;
        Vector3 p3 = i + 2 < points.size() ? points[i + 2] : p2 * 2.0f - p1;
        return CatmullRom(p0, p1, p2, p3, u);
    }
};
}  // namespace

Tween Tweens::Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                   std::vector<Vector3> waypoints, float duration, PathType type, int resolution) {
    auto core = std::make_shared<detail::ValueTweener<Vector3>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->duration = duration < 0 ? 0 : duration;
    auto data = std::make_shared<PathData>();
    data->type = type;
    int res = std::max(1, resolution);
    // Builds a table of travelled length against path parameter, from straight steps between
    // samples. Three points with a resolution of 10 give 20 samples plus the entry for the start.
    core->prepare = [data, waypoints = std::move(waypoints), res](const Vector3& start) {
        data->points.clear();
        data->points.push_back(start);
        for (const Vector3& w : waypoints)
            data->points.push_back(w);
        data->lengths.assign(1, 0.0f);
        data->params.assign(1, 0.0f);
        if (data->points.size() < 2) return;
        size_t segs = data->points.size() - 1;
        Vector3 prev = data->points[0];
        float total = 0;
        for (size_t s = 0; s < segs; ++s) {
            for (int k = 1; k <= res; ++k) {
                float param = static_cast<float>(s) + static_cast<float>(k) / static_cast<float>(res);
                Vector3 p = data->At(param);
                total += Vector3::Distance(prev, p);
                prev = p;
                data->lengths.push_back(total);
                data->params.push_back(param);
            }
        }
    };
    core->evaluate = [data](const Vector3& start, float t) {
        if (data->points.size() < 2) return start;
        // Returns the last waypoint itself, free of rounding from the table.
        if (t == 1.0f) return data->points.back();
        float total = data->lengths.back();
        // All samples coincide, so there is no length to divide by and the parameter is used
        // directly.
        if (total <= 0) return data->At(t * static_cast<float>(data->points.size() - 1));
        float d = t * total;
        // Eases may overshoot: extrapolate along the first or last sample interval.
        auto it = std::upper_bound(data->lengths.begin(), data->lengths.end(), d);
        size_t i =
            it == data->lengths.begin()
                ? 1
                : std::min<size_t>(data->lengths.size() - 1, static_cast<size_t>(it - data->lengths.begin()));
        float l0 = data->lengths[i - 1], l1 = data->lengths[i];
        // Looking up by length keeps the speed even along uneven segments. With lengths 0, 1, 3
        // and parameters 0, 0.5, 1, a distance of 2 lies halfway in the last interval and gives
        // 0.75.
        float u = l1 > l0 ? (d - l0) / (l1 - l0) : 0;
        float param = data->params[i - 1] + (data->params[i] - data->params[i - 1]) * u;
        return data->At(param);
    };
    return detail::Register(core);
}

int Tweens::KillTweensOf(const void* target, bool complete) {
    Engine* e = Engine::TryCurrent();
    // Without a running engine there is no manager to ask, so this and the queries below answer
    // with zero, false or an empty list.
    return e ? e->GetSystem<TweenManager>().KillTweensOf(target, complete) : 0;
}
int Tweens::CompleteTweensOf(const void* target) {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<TweenManager>().CompleteTweensOf(target) : 0;
}
bool Tweens::IsTweening(const void* target) {
    Engine* e = Engine::TryCurrent();
    return e && e->GetSystem<TweenManager>().IsTweening(target);
}
std::vector<Tween> Tweens::TweensOf(const void* target) {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<TweenManager>().TweensOf(target) : std::vector<Tween>{};
}
int Tweens::KillAll(bool complete) {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<TweenManager>().KillAll(complete) : 0;
}
int Tweens::ActiveCount() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<TweenManager>().activeCount() : 0;
}

}  // namespace engine
