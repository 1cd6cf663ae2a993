/*
 * Starts the animation on the animator found in Awake, by direct call or by registered method
 * name; without an animator nothing happens.
 */
#include "game/race/ShutterUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

ShutterUI::ShutterUI() {
    RegisterMethod("PlayShutterAnim", [this] { PlayShutterAnim(); });
}

void ShutterUI::Awake() {
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void ShutterUI::PlayShutterAnim() {
    if (animator) animator->Play(kState);
}
