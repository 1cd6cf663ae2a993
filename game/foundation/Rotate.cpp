#include "game/foundation/Rotate.h"

#include <cmath>

#include "engine/core/Time.h"

void Rotate::Start() {
    angle = transform()->eulerAngles();
}

void Rotate::Update() {
    // Kept within one turn so that long sessions lose no precision.
    angle.y = std::fmod(angle.y + 100 * engine::Time::deltaTime(), 360.0f);
    transform()->SetEulerAngles(angle);
}
