// A tween set up as scene data on an object: what to animate (property of the target object), the
// end value (and an optional start value), duration, ease, delay, loops and clock. The tween is made
// the first time it is played; it is not killed when it completes, so it can be restarted, played
// backwards and played forward again. With playOnEnable it first plays when the component first runs
// (Start, so that fields set after AddComponent count) and resumes each time it is enabled again.
// Tweens keep running while the object is inactive.
//
// Value fields by property: positions, sizes, scales, rotations and punch/shake strengths read
// `toVector` (x, y for 2D properties); Fade, FillAmount, FontSize and UniformScale read `toFloat`;
// Color reads `toColor`. With useFrom the start value is written when the tween is made, else the
// start is the value found when the tween starts.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ActionList.h"

namespace engine {

class TweenAnimation : public Behaviour {
public:
    enum class Property {
        AnchorPos,  // RectTransform anchored position
        AnchorPosX,
        AnchorPosY,
        SizeDelta,
        Move,  // world position
        LocalMove,
        LocalMoveX,
        LocalMoveY,
        Scale,         // local scale (vector)
        UniformScale,  // local scale (float)
        Rotate,        // world Euler angles
        LocalRotate,
        Fade,        // canvas group alpha, else image or text alpha
        Color,       // image or text colour
        FillAmount,  // image
        FontSize,    // text
        PunchPosition,
        PunchScale,
        PunchRotation,
        ShakePosition,
        ShakeScale,
        ShakeRotation,
        ShakeAnchorPos,
    };

    // The animated object (this object when unset).
    Ref<GameObject> target;
    Property property = Property::LocalMove;
    Vector3 toVector;
    float toFloat = 0;
    engine::Color toColor = engine::Color::white();
    bool useFrom = false;
    Vector3 fromVector;
    float fromFloat = 0;
    engine::Color fromColor = engine::Color::white();
    bool relative = false;

    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    TweenClock clock = TweenClock::Game;
    RotateMode rotateMode = RotateMode::Fast;
    int vibrato = 10;       // punch and shake
    float elasticity = 1;   // punch
    float randomness = 90;  // shake
    bool playOnEnable = true;

    // Scene-data calls and code listeners.
    ActionList<> onStart;
    ActionList<> onStepComplete;
    ActionList<> onComplete;
    ActionList<> onRewind;

    // ---- control (each makes the tween first when needed) ----------------------------------------
    void Play();  // resumes in the current direction
    void PlayForward();
    void PlayBackwards();
    void Pause();
    void Restart();  // from the start, with the delay
    void Rewind();   // to the start, paused
    void Complete();
    void Kill();  // the next play makes a new tween (taking its start values afresh)

    bool IsPlaying() const { return tween_.IsPlaying(); }
    bool IsComplete() const { return tween_.IsComplete(); }
    // delay + duration * loops (duration for endless loops).
    float fullDuration() const;
    const Tween& tween() const { return tween_; }

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool Make();
    Tween tween_;
    bool startRan_ = false;
};

}  // namespace engine
