/*
 * Counts a text up from near 0 to the target in a coroutine. Enabling the object or calling
 * CountTo by name starts the count, and the stored handle keeps it to one at a time. The target is
 * read anew each frame, so UpdateScore during a count changes the numbers still to come.
 */
#include "game/foundation/ScoreCounter.h"

#include <string>

#include "engine/core/Time.h"

ScoreCounter::ScoreCounter() {
    RegisterMethod("UpdateScore",
                   [this](const engine::MethodArg& arg) { UpdateScore(engine::ArgAs<int>(arg)); });
    RegisterMethod("CountTo", [this] { CountTo(); });
}

void ScoreCounter::Awake() {
    scoreText = GetComponent<engine::Text>();
}

void ScoreCounter::OnEnable() {
    CountTo();
}

void ScoreCounter::CountTo() {
    // Without this stop, two counts would write the same text and scale in turn.
    if (countingCoroutine) StopCoroutine(countingCoroutine);
    countingCoroutine = StartCoroutine(Count());
}

engine::Routine ScoreCounter::Count() {
    if (!scoreText) co_return;
    engine::Transform* t = scoreText->transform();
    t->SetLocalScale(engine::Vector3::one());
    float elapsed = 0;
    while (elapsed < countDuration) {
        elapsed += engine::Time::unscaledDeltaTime();
        float progress = engine::Mathf::Clamp01(elapsed / countDuration);
        // The text can be destroyed while the coroutine waits between frames, so it is checked
        // again on each pass.
        if (!scoreText) co_return;
        // Halves go to the even neighbour (3.5 shows 4, 2.5 shows 2).
        scoreText->text = std::to_string(
            engine::Mathf::RoundToInt(static_cast<float>(static_cast<double>(targetScore) * progress)));
        float s = scaleCurve.Evaluate(progress);
        scoreText->transform()->SetLocalScale({s, s, s});
        co_await engine::NextFrame{};
    }
    if (!scoreText) co_return;
    // Writes the integer itself, since the float above is exact only up to 16777216. It also
    // covers a countDuration of 0, where the loop never runs.
    scoreText->text = std::to_string(targetScore);
    scoreText->transform()->SetLocalScale(engine::Vector3::one());
}
