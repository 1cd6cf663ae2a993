/*
 * Moves the object in an endless coroutine that starts on enable and is stopped on disable. The
 * rest position is taken once in Awake, so each later enable starts from the same place.
 */
#include "game/foundation/ShineUI.h"

#include "engine/core/Time.h"

void ShineUI::Awake() {
    originalPosition = transform()->localPosition();
}

void ShineUI::OnEnable() {
    movementCoroutine = StartCoroutine(Cycle());
}

void ShineUI::OnDisable() {
    if (movementCoroutine) StopCoroutine(movementCoroutine);
    transform()->SetLocalPosition(originalPosition);
}

engine::Routine ShineUI::Cycle() {
    while (true) {
        engine::Vector3 target{originalPosition.x, targetYPosition, originalPosition.z};
        // MoveTowards does not overshoot, so the distance shrinks to the limit. From y 0 to 100 at
        // speed 2 the glide takes about 50 seconds.
        while (engine::Vector3::Distance(transform()->localPosition(), target) >= 0.01f) {
            transform()->SetLocalPosition(engine::Vector3::MoveTowards(
                transform()->localPosition(), target, movementSpeed * engine::Time::deltaTime()));
            co_await engine::NextFrame{};
        }
        transform()->SetLocalPosition(target);
        co_await engine::WaitForSeconds{delayBetweenMovements};
        transform()->SetLocalPosition(originalPosition);
        co_await engine::WaitForSeconds{delayBetweenMovements};
    }
}
