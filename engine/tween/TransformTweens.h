// Tween helpers for transforms and cameras. Each tween has the animated component as its target
// (Tweens::KillTweensOf(transform)) and is linked to it, so it dies with the object.
#pragma once

#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

namespace engine {

// ---- position --------------------------------------------------------------------------------
Tween TweenMove(Transform* t, Vector3 to, float duration);
// Drives the local position, so `to` is read in local space, unlike the world position of
// TweenMove.
Tween TweenLocalMove(Transform* t, Vector3 to, float duration);
// Writes x alone and leaves y and z free for other tweens on the same transform.
Tween TweenLocalMoveX(Transform* t, float to, float duration);
Tween TweenLocalMoveY(Transform* t, float to, float duration);
// Can run together with the X and Y versions, since each rewrites a single axis.
Tween TweenLocalMoveZ(Transform* t, float to, float duration);

// ---- scale -----------------------------------------------------------------------------------
Tween TweenScale(Transform* t, Vector3 to, float duration);
// Same as the vector version with `to` on all three axes.
Tween TweenScale(Transform* t, float to, float duration);  // uniform
// Keeps the current y and z, so a uniform scale tween running alongside would compete for x.
Tween TweenScaleX(Transform* t, float to, float duration);
Tween TweenScaleY(Transform* t, float to, float duration);

// ---- rotation (Euler angles in degrees) --------------------------------------------------------
Tween TweenRotate(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
// Fast adjusts each angle from the start; FastBeyond360 takes the angles as given, full turns
// included.
Tween TweenLocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);

// ---- punch and shake (local values; each ends where it started) ---------------------------------
Tween TweenPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// `punch` is added to the starting scale, not multiplied: 0.2 on a scale of 1 peaks near 1.2.
Tween TweenPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// `elasticity` is clamped to 0..1 and scales the swings away from `punch`; 0 removes them.
Tween TweenPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// `strength` scales each axis; with z at 0 the directions stay in the xy plane.
Tween TweenShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true, bool fullyRandom = false);
// `vibrato` sets the number of segments, with a minimum of 2.
Tween TweenShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true, bool fullyRandom = false);
// `strength` is in degrees here, and `randomness` is the angle by which successive offsets may
// vary.
Tween TweenShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true, bool fullyRandom = false);

// ---- paths -------------------------------------------------------------------------------------
Tween TweenPath(Transform* t, std::vector<Vector3> waypoints, float duration,
                PathType type = PathType::CatmullRom, int resolution = 10);
// `waypoints` are local positions; the starting position is added in front of them.
Tween TweenLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration,
                     PathType type = PathType::CatmullRom, int resolution = 10);

// ---- camera ------------------------------------------------------------------------------------
Tween TweenFieldOfView(Camera* camera, float to, float duration);

}  // namespace engine
