// Tweens: a value animated through a getter and a setter from its start to an end over a duration,
// and sequences of them. The tween manager (TweenManager, an engine System) updates every running
// tween once per frame in the tween phase, in creation order, so that of two tweens writing the same
// property the newer one wins. Nothing is killed automatically when tweens overlap.
//
//   engine::Tween t = engine::Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.5f)
//                         .SetEase(engine::Ease::OutQuad)
//                         .SetDelay(0.2f)
//                         .SetUpdate(engine::TweenClock::Real)
//                         .LinkTo(this)
//                         .OnComplete([this] { Done(); });
//
//   engine::Sequence s = engine::Tweens::NewSequence();
//   s.Append(a).Join(b).AppendInterval(0.2f).AppendCallback([] { ... }).SetLoops(-1, engine::LoopType::Yoyo);
//
// Timing. A tween starts (captures its start value and raises OnStart) in the first update after its
// delay has passed; each update adds the frame's delta of the tween's clock (game time by default,
// real time with SetUpdate(Real)). A tween made before the tween phase of a frame is first updated in
// that phase. A zero-length tween applies its end value at its next update. The delay counts on the
// tween's own clock.
//
// Lifetime. Handles (Tween, Sequence) are shared: a handle stays safe to use after the tween was
// killed (it then reads not active and every control call does nothing). A completed tween is killed
// (OnKill follows OnComplete) unless SetAutoKill(false) was given; a tween that is not killed stays
// at its end, paused, and can be restarted or played backwards. LinkTo(object) ties a tween to an
// object's life: once any linked object is destroyed the tween is killed silently (no OnComplete, no
// OnKill, since those would reach a destroyed owner). The UI and transform helpers link to the
// object they animate and set it as the tween's target for KillTweensOf.
//
// Settings (SetEase, SetDelay, SetLoops...) are taken until the tween starts; later calls are ignored
// with an error line. A tween put in a sequence is controlled by the sequence; its own control calls
// are ignored with a warning.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,     // each loop starts again from the start value
    Yoyo,        // every second loop runs backwards
    Incremental  // each loop continues from the end of the previous one
};

enum class TweenClock {
    Game,  // scaled time: stops at time scale 0
    Real   // unscaled time: runs whatever the time scale
};

enum class RotateMode {
    Fast,          // the shortest way to the target angles (never more than 180 degrees per axis)
    FastBeyond360  // the full difference of the angles, so 720 turns twice
};

enum class PathType { Linear, CatmullRom };

namespace detail {
struct TweenCore;
struct SequenceCore;

// The non-template part of a handle: control and state. Every call is safe on an empty handle.
class TweenControl {
public:
    // ---- control -------------------------------------------------------------------------------
    // Stops the tween where it stands (or first completes it) and raises OnKill.
    void Kill(bool complete = false);
    // Jumps to the end (of the current loop for endless loops), raising OnComplete.
    void Complete();
    // Back to the start (the start values written again) and playing forward, with the delay again
    // unless includeDelay is false. Does nothing once the tween was killed.
    void Restart(bool includeDelay = true);
    // Back to the start (start values written) and paused.
    void Rewind();
    void Pause();
    void Play();
    void PlayForward();
    // Plays towards the start; reaching it pauses the tween (it is not killed).
    void PlayBackwards();
    void TogglePause();
    // Jumps to `time` (seconds after the delay, loops included) and pauses, or plays on.
    void Goto(float time, bool andPlay = false);

    // ---- state ---------------------------------------------------------------------------------
    bool IsActive() const;    // made and not killed
    bool IsComplete() const;  // reached its end (a killed tween keeps this)
    bool IsPlaying() const;
    bool IsBackwards() const;
    bool IsStarted() const;
    bool IsInSequence() const;
    float Duration(bool includeLoops = true) const;  // without the delay; endless loops give infinity
    float Elapsed(bool includeLoops = true) const;   // without the delay
    float ElapsedPercentage(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    const void* target() const;

    bool valid() const { return core_ != nullptr; }  // refers to a tween (which may be killed)
    explicit operator bool() const { return valid(); }
    void reset() { core_.reset(); }
    const std::shared_ptr<TweenCore>& core() const { return core_; }

    friend bool operator==(const TweenControl& a, const TweenControl& b) { return a.core_ == b.core_; }

protected:
    TweenControl() = default;
    explicit TweenControl(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}
    bool CanSet(const char* what) const;
    void DoSetEase(Ease e, float overshoot, float period);
    void DoSetEaseCurve(const AnimationCurve& curve);
    void DoSetDelay(float seconds);
    void DoSetLoops(int loops, LoopType type);
    void DoSetUpdate(TweenClock clock);
    void DoSetTarget(const void* target);
    void DoLinkTo(const Object* obj);
    void DoSetAutoKill(bool autoKill);
    void DoSetRelative(bool relative);
    void DoSetCallback(int which, std::function<void()> fn);

    std::shared_ptr<TweenCore> core_;
};

enum CallbackKind { kOnStart, kOnUpdate, kOnStepComplete, kOnComplete, kOnKill, kOnRewind, kCallbackCount };
}  // namespace detail

// The fluent settings shared by Tween and Sequence; each returns the handle it was called on.
template <class Self>
class TweenBase : public detail::TweenControl {
public:
    Self& SetEase(Ease e, float overshoot = Easing::kDefaultOvershoot,
                  float period = Easing::kDefaultPeriod) {
        DoSetEase(e, overshoot, period);
        return self();
    }
    // The curve maps progress 0..1 to eased progress (its keys should span 0..1).
    Self& SetEase(const AnimationCurve& curve) {
        DoSetEaseCurve(curve);
        return self();
    }
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    // loops: how many times the tween plays (1 = once); -1 for endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return self();
    }
    Self& SetUpdate(TweenClock clock) {
        DoSetUpdate(clock);
        return self();
    }
    // true: real time (runs at time scale 0); false: game time.
    Self& SetUpdate(bool realTime) {
        DoSetUpdate(realTime ? TweenClock::Real : TweenClock::Game);
        return self();
    }
    // Any pointer that identifies what the tween animates, for Tweens::KillTweensOf.
    Self& SetTarget(const void* target) {
        DoSetTarget(target);
        return self();
    }
    // Adds an object whose destruction kills the tween silently (call it for the tween's owner too).
    Self& LinkTo(const Object* obj) {
        DoLinkTo(obj);
        return self();
    }
    Self& SetAutoKill(bool autoKill = true) {
        DoSetAutoKill(autoKill);
        return self();
    }
    // The end value is an offset from the start value (value tweens only).
    Self& SetRelative(bool relative = true) {
        DoSetRelative(relative);
        return self();
    }
    // After the delay, the first time the tween starts.
    Self& OnStart(std::function<void()> fn) {
        DoSetCallback(detail::kOnStart, std::move(fn));
        return self();
    }
    // After every update that wrote the value.
    Self& OnUpdate(std::function<void()> fn) {
        DoSetCallback(detail::kOnUpdate, std::move(fn));
        return self();
    }
    // At the end of every loop (also the last one, before OnComplete).
    Self& OnStepComplete(std::function<void()> fn) {
        DoSetCallback(detail::kOnStepComplete, std::move(fn));
        return self();
    }
    Self& OnComplete(std::function<void()> fn) {
        DoSetCallback(detail::kOnComplete, std::move(fn));
        return self();
    }
    // When the tween is killed, also by the automatic kill after completion.
    Self& OnKill(std::function<void()> fn) {
        DoSetCallback(detail::kOnKill, std::move(fn));
        return self();
    }
    // When the tween is brought back to its start by Rewind, Restart or playing backwards.
    Self& OnRewind(std::function<void()> fn) {
        DoSetCallback(detail::kOnRewind, std::move(fn));
        return self();
    }

protected:
    using TweenControl::TweenControl;
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenBase<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenBase(std::move(core)) {}
};

class Sequence : public TweenBase<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenBase(std::move(core)) {}

    // A tween (or sequence) that has not started yet joins the sequence; one that started, is in
    // another sequence or was killed is refused with an error line. Endless loops inside a sequence
    // play once. A tween's own delay counts as part of its length in the sequence.
    Sequence& Append(const detail::TweenControl& t);  // at the end
    Sequence& Join(const detail::TweenControl& t);    // at the start of the last one added
    Sequence& Insert(float atTime, const detail::TweenControl& t);
    Sequence& Prepend(const detail::TweenControl& t);  // at 0, moving the rest later
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // Callbacks fire when the sequence passes their time going forward.
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);

    operator Tween() const { return Tween(core_); }  // NOLINT: a sequence is a tween
};

namespace detail {
// ---- the internals the value tweens are built from (not for game code) --------------------------
struct TweenCore {
    virtual ~TweenCore();

    // settings
    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float overshoot = Easing::kDefaultOvershoot;
    float period = Easing::kDefaultPeriod;
    std::shared_ptr<AnimationCurve> easeCurve;
    TweenClock clock = TweenClock::Game;
    bool autoKill = true;
    bool relative = false;
    const void* target = nullptr;
    std::vector<std::shared_ptr<LifeToken>> links;
    std::function<void()> callbacks[kCallbackCount];

    // state
    bool killed = false;
    bool started = false;
    bool complete = false;
    bool playing = true;
    bool backwards = false;
    bool atStart = true;  // at position 0 (rewound), start values in place
    SequenceCore* parent = nullptr;
    double delayElapsed = 0;
    double position = 0;  // seconds after the delay, loops included
    int completedLoops = 0;
    uint64_t serial = 0;

    bool LinksAlive() const;
    bool Callback(int which);  // false when the tween was killed by the callback (or links died)

    virtual bool isSequence() const { return false; }
    // Captures the start value (first start only).
    virtual void Startup() {}
    // Writes the value at eased progress `eased` of loop `loop` (0-based).
    virtual void Apply(float eased, int loop) = 0;
    // Back to the start, with the start values written (sequences rewind their children).
    virtual void ApplyStart() { Apply(0, 0); }
};

// Linear interpolation per value type; ints are rounded half to even.
template <class T>
T LerpValue(const T& a, const T& b, float t) {
    if constexpr (std::is_same_v<T, int>) {
        return Mathf::RoundToInt(static_cast<float>(a) + static_cast<float>(b - a) * t);
    } else if constexpr (std::is_same_v<T, Color>) {
        return Color::LerpUnclamped(a, b, t);
    } else {
        return a + (b - a) * t;
    }
}

template <class T>
struct ValueTweener : TweenCore {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T startValue{};
    T endValue{};
    // Optional: adjusts start and end once the start value is known (rotation modes).
    std::function<void(T& start, T& end)> adjust;
    // Optional: the value at progress t from the start (punch, shake, path); replaces the lerp.
    std::function<T(const T& start, float t)> evaluate;
    // Optional: prepares `evaluate` once the start value is known (shake offsets, path lengths).
    std::function<void(const T& start)> prepare;

    void Startup() override {
        if (getter) startValue = getter();
        if (relative) endValue = startValue + endValue;
        if (adjust) adjust(startValue, endValue);
        if (prepare) prepare(startValue);
    }
    void Apply(float eased, int loop) override {
        if (!setter) return;
        T value;
        if (evaluate) {
            value = evaluate(startValue, eased);
        } else if (loopType == LoopType::Incremental && loop > 0) {
            T change = endValue - startValue;
            T base = startValue + change * static_cast<float>(loop);
            value = LerpValue(base, base + change, eased);
        } else {
            value = LerpValue(startValue, endValue, eased);
        }
        setter(value);
    }
};
template <>
inline void ValueTweener<Color>::Apply(float eased, int loop) {
    if (!setter) return;
    if (evaluate) {
        setter(evaluate(startValue, eased));
        return;
    }
    if (loopType == LoopType::Incremental && loop > 0) {
        Color change{endValue.r - startValue.r, endValue.g - startValue.g, endValue.b - startValue.b,
                     endValue.a - startValue.a};
        Color base = startValue + change * static_cast<float>(loop);
        setter(Color::LerpUnclamped(base, base + change, eased));
        return;
    }
    setter(Color::LerpUnclamped(startValue, endValue, eased));
}
template <>
inline void ValueTweener<int>::Apply(float eased, int loop) {
    if (!setter) return;
    if (evaluate) {
        setter(evaluate(startValue, eased));
        return;
    }
    int change = endValue - startValue;
    int base = loopType == LoopType::Incremental ? startValue + change * loop : startValue;
    setter(LerpValue(base, base + change, eased));
}

// Registers a made tween with the engine's tween manager and returns its handle.
Tween Register(std::shared_ptr<TweenCore> core);
// The manager's steps on a top-level tween.
void UpdateTween(TweenCore& core, float dt);
void KillTween(TweenCore& core, bool complete);
void CompleteTween(TweenCore& core);
}  // namespace detail

// The tween library's entry points.
class Tweens {
public:
    // The ease of tweens that set none (sequences default to linear).
    static inline Ease defaultEase = Ease::OutQuad;

    // A tween of any value through a getter and a setter; T is float, int, Vector2, Vector3 or
    // Color, taken from `end` (pass 1.0f for a float, 1 for an int).
    template <class T, class Getter, class Setter>
    static Tween To(Getter&& getter, Setter&& setter, T end, float duration) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                          std::is_same_v<T, Vector3> || std::is_same_v<T, Color>,
                      "Tweens::To animates float, int, Vector2, Vector3 or Color");
        auto core = std::make_shared<detail::ValueTweener<T>>();
        core->getter = std::function<T()>(std::forward<Getter>(getter));
        core->setter = std::function<void(T)>(std::forward<Setter>(setter));
        core->endValue = end;
        core->duration = duration < 0 ? 0 : duration;
        return detail::Register(core);
    }

    // A tween of no property: `onValue` gets the eased value from `from` to `to` at every update.
    static Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);
    // Calls `callback` once `delay` seconds have passed (game time, or real time when realTime).
    static Tween DelayedCall(float delay, std::function<void()> callback, bool realTime = false);
    static Sequence NewSequence();

    // A punch: the value springs from its start towards start + `punch` and back, `vibrato`
    // oscillations over the duration, the swing past the start scaled by `elasticity` (0..1),
    // ending exactly at the start. Linear ease unless one is set.
    static Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                       float duration, int vibrato = 10, float elasticity = 1);
    // A shake: `vibrato` random offsets of up to `strength` per axis (fading to nothing when fadeOut),
    // each new direction turned by up to `randomness` degrees from the opposite of the previous one
    // (fullyRandom: any direction), ending exactly at the start. Uses engine::Random.
    static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                       Vector3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true,
                       bool fullyRandom = false);
    // Moves through `waypoints` from the start value at constant speed along the path (Catmull-Rom
    // curve or straight lines); `resolution` samples per segment measure its length.
    static Tween Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                      std::vector<Vector3> waypoints, float duration, PathType type = PathType::CatmullRom,
                      int resolution = 10);

    // ---- by target ---------------------------------------------------------------------------
    // Kills (or completes and kills) the running tweens and sequences whose target is `target`;
    // tweens inside sequences are left to their sequence. Returns how many.
    static int KillTweensOf(const void* target, bool complete = false);
    static int CompleteTweensOf(const void* target);
    static bool IsTweening(const void* target);
    static std::vector<Tween> TweensOf(const void* target);
    static int KillAll(bool complete = false);
    // Tweens and sequences the manager runs (not counting those inside sequences).
    static int ActiveCount();
};

}  // namespace engine
