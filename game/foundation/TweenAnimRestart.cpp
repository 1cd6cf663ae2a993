/*
 * Finds the animation once in Awake; without one, enabling does nothing.
 */
#include "game/foundation/TweenAnimRestart.h"

void TweenAnimRestart::Awake() {
    animation = GetComponent<engine::TweenAnimation>();
}

void TweenAnimRestart::OnEnable() {
    if (animation) animation->Restart();
}
