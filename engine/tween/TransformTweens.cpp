/*
 * Builds tweens that animate a transform or a camera by wrapping its accessors in a getter and
 * setter pair. The public functions check the pointer, hand the pair to a Tweens factory or to
 * RotateTween, and pass the result through Own. The lambdas hold the raw component pointer, so the
 * link made by Own matters: the tween code checks it before moving a tween and drops the tween
 * once the component is gone. A null pointer gives one error line and an empty handle, on which
 * further calls do nothing.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// Runs before any lambda captures the pointer, because the getter and setter dereference it
// without a test of their own.
bool Check(const void* p, const char* what) {
    if (p) return true;
    Log::Error("{0}: no object to animate", what);
    return false;
}

Tween Own(Tween t, Component* c) {
    // The target is what lookups such as KillTweensOf compare with; the link is what ends the
    // tween with the component. They are separate settings, and both are needed.
    return t.SetTarget(c).LinkTo(c);
}

Vector3 AdjustedEuler(Vector3 start, Vector3 end, RotateMode mode) {
    // Keeps the end angles as given, so an end of 720 from a start of 0 makes two full turns.
    if (mode == RotateMode::FastBeyond360) return end;
    // Expresses the end as the start plus an angle difference on each axis. With a start of 350
    // and a difference of 20 the end becomes 370, so the value runs forward across 360 instead of
    // back through 180.
    return {start.x + Mathf::DeltaAngle(start.x, end.x), start.y + Mathf::DeltaAngle(start.y, end.y),
            start.z + Mathf::DeltaAngle(start.z, end.z)};
}

// Fills the core by hand instead of using Tweens::To, because the end angles must be adjusted once
// the start is known.
Tween RotateTween(Transform* t, Vector3 euler, float duration, RotateMode mode, bool local) {
    auto core = std::make_shared<detail::ValueTweener<Vector3>>();
    if (local) {
        core->getter = [t] { return t->localEulerAngles(); };
        core->setter = [t](Vector3 v) { t->SetLocalEulerAngles(v); };
    } else {
        // World rotation uses the other pair of accessors; the rest of the set-up is shared by
        // both spaces.
        core->getter = [t] { return t->eulerAngles(); };
        core->setter = [t](Vector3 v) { t->SetEulerAngles(v); };
    }
    core->endValue = euler;
    // A negative duration becomes 0, which playback treats as a tween that finishes in one step.
    core->duration = duration < 0 ? 0 : duration;
    // Capturing the shared pointer would make the core own itself through its lambda, and it would
    // never be freed.
    auto* raw = core.get();  // the lambda lives in the core
    core->adjust = [mode, raw](Vector3& start, Vector3& end) {
        // Relative rotations turn by the given amount, whatever the mode.
        if (!raw->relative) end = AdjustedEuler(start, end, mode);
    };
    // Registration comes after the core is filled in, so the manager receives a complete tween.
    return Own(detail::Register(core), t);
}

}  // namespace

Tween TweenMove(Transform* t, Vector3 to, float duration) {
    if (!Check(t, "TweenMove")) return {};
    return Own(Tweens::To([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration),
               t);
}

Tween TweenLocalMove(Transform* t, Vector3 to, float duration) {
    if (!Check(t, "TweenLocalMove")) return {};
    return Own(Tweens::To([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to,
                          duration),
               t);
}

Tween TweenLocalMoveX(Transform* t, float to, float duration) {
    if (!Check(t, "TweenLocalMoveX")) return {};
    return Own(Tweens::To([t] { return t->localPosition().x; },
                          [t](float v) {
                              // Reads the position again at each write and replaces one axis, so
                              // the other two keep whatever moved them meanwhile. An X tween and a
                              // Y tween can therefore run on one transform together.
                              Vector3 p = t->localPosition();
                              p.x = v;
                              t->SetLocalPosition(p);
                          },
                          to, duration),
               t);
}

Tween TweenLocalMoveY(Transform* t, float to, float duration) {
    if (!Check(t, "TweenLocalMoveY")) return {};
    return Own(Tweens::To([t] { return t->localPosition().y; },
                          [t](float v) {
                              // The current x and z are taken over, as a position remembered from
                              // the start would undo other movement.
                              Vector3 p = t->localPosition();
                              p.y = v;
                              t->SetLocalPosition(p);
                          },
                          to, duration),
               t);
}

Tween TweenLocalMoveZ(Transform* t, float to, float duration) {
    if (!Check(t, "TweenLocalMoveZ")) return {};
    return Own(Tweens::To([t] { return t->localPosition().z; },
                          [t](float v) {
                              // Same read, replace and write on z, leaving x and y to other
                              // tweens.
                              Vector3 p = t->localPosition();
                              p.z = v;
                              t->SetLocalPosition(p);
                          },
                          to, duration),
               t);
}

Tween TweenScale(Transform* t, Vector3 to, float duration) {
    if (!Check(t, "TweenScale")) return {};
    return Own(
        Tweens::To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, duration),
        t);
}

Tween TweenScale(Transform* t, float to, float duration) {
    // The vector version does the null check and the linking, so neither is repeated here.
    return TweenScale(t, Vector3(to, to, to), duration);
}

Tween TweenScaleX(Transform* t, float to, float duration) {
    if (!Check(t, "TweenScaleX")) return {};
    return Own(Tweens::To([t] { return t->localScale().x; },
                          [t](float v) {
                              // Replaces x in the current scale, which lets separate tweens shape
                              // the other axes at the same time.
                              Vector3 s = t->localScale();
                              s.x = v;
                              t->SetLocalScale(s);
                          },
                          to, duration),
               t);
}

Tween TweenScaleY(Transform* t, float to, float duration) {
    if (!Check(t, "TweenScaleY")) return {};
    return Own(Tweens::To([t] { return t->localScale().y; },
                          [t](float v) {
                              // Takes x and z from the current scale, so a running TweenScaleX is
                              // not overwritten.
                              Vector3 s = t->localScale();
                              s.y = v;
                              t->SetLocalScale(s);
                          },
                          to, duration),
               t);
}

Tween TweenRotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    if (!Check(t, "TweenRotate")) return {};
    return RotateTween(t, euler, duration, mode, false);
}

Tween TweenLocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    if (!Check(t, "TweenLocalRotate")) return {};
    return RotateTween(t, euler, duration, mode, true);
}

Tween TweenPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!Check(t, "TweenPunchPosition")) return {};
    // The wave is added to the local position found at the start, so movement by others during the
    // punch is overwritten.
    return Own(Tweens::Punch([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                             punch, duration, vibrato, elasticity),
               t);
}

Tween TweenPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!Check(t, "TweenPunchScale")) return {};
    return Own(Tweens::Punch([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, punch,
                             duration, vibrato, elasticity),
               t);
}

Tween TweenPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!Check(t, "TweenPunchRotation")) return {};
    // Works on Euler angles as plain numbers: the punch is added axis by axis, with no
    // shortest-turn adjustment as in RotateTween.
    return Own(
        Tweens::Punch([t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
                      punch, duration, vibrato, elasticity),
        t);
}

Tween TweenShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut, bool fullyRandom) {
    if (!Check(t, "TweenShakePosition")) return {};
    // Offsets are made in local space around the start position, so the shake follows a moving
    // parent.
    return Own(Tweens::Shake([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                             duration, strength, vibrato, randomness, fadeOut, fullyRandom),
               t);
}

Tween TweenShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut, bool fullyRandom) {
    if (!Check(t, "TweenShakeScale")) return {};
    return Own(Tweens::Shake([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                             duration, strength, vibrato, randomness, fadeOut, fullyRandom),
               t);
}

Tween TweenShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut, bool fullyRandom) {
    if (!Check(t, "TweenShakeRotation")) return {};
    return Own(
        Tweens::Shake([t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
                      duration, strength, vibrato, randomness, fadeOut, fullyRandom),
        t);
}

Tween TweenPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, int resolution) {
    if (!Check(t, "TweenPath")) return {};
    // The waypoints are world positions, and the path starts from wherever the transform is when
    // the tween starts.
    return Own(Tweens::Path([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); },
                            std::move(waypoints), duration, type, resolution),
               t);
}

Tween TweenLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type,
                     int resolution) {
    if (!Check(t, "TweenLocalPath")) return {};
    // Same path in local space: both the captured start and the waypoints are local positions.
    return Own(Tweens::Path([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                            std::move(waypoints), duration, type, resolution),
               t);
}

Tween TweenFieldOfView(Camera* camera, float to, float duration) {
    if (!Check(camera, "TweenFieldOfView")) return {};
    // Writes the camera's public field directly; the camera itself is the target and the link.
    return Own(Tweens::To([camera] { return camera->fieldOfView; },
                          [camera](float v) { camera->fieldOfView = v; }, to, duration),
               camera);
}

}  // namespace engine
