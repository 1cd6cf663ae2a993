/*
 * Turns pages by changing targetPos and then tweening the strip to it. Buttons, finished drags and
 * chapter bars all end in MovePage, which reads targetPos, so the target must be set first.
 * currentPage counts from 1 and is kept beside the target.
 */
#include "game/foundation/SwipeController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Screen.h"

SwipeController::SwipeController() {
    RegisterMethod("Next", [this] { Next(); });
    RegisterMethod("Previous", [this] { Previous(); });
    RegisterMethod("MovePage", [this] { MovePage(); });
    RegisterMethod("BarToOpen", [this](const engine::MethodArg& arg) { BarToOpen(engine::ArgAs<int>(arg)); });
}

void SwipeController::Start() {
    engine::Time::SetTimeScale(1);
    // Uses the time scale set just above, so the physics step becomes 0.02 seconds.
    engine::Time::SetFixedDeltaTime(0.02f * engine::Time::timeScale());
    currentPage = 1;
    if (levelPagesRect) targetPos = levelPagesRect->localPosition();
    // A screen 1080 wide gives a threshold of 72.
    dragThreshold = static_cast<float>(engine::Screen::width() / 15);
}

void SwipeController::Next() {
    if (currentPage < maxPage) {
        ++currentPage;
        // Steps from the last target, not from where the strip is now, so a quick second press
        // during a tween still lands on a whole page.
        targetPos += pageStep;
        MovePage();
    }
    OnPageChanged.Invoke(currentPage);
}

void SwipeController::Previous() {
    if (currentPage > 1) {
        --currentPage;
        targetPos -= pageStep;
        MovePage();
    }
    OnPageChanged.Invoke(currentPage);
}

void SwipeController::BarToOpen(int barToOpen) {
    if (barToOpen < 0 || barToOpen >= static_cast<int>(Pos.size())) {
        engine::Log::Error("Pager {0}: no page position for chapter bar {1} ({2} stored)", name(), barToOpen,
                           Pos.size());
        return;
    }
    targetPos = Pos[static_cast<size_t>(barToOpen)];
    MovePage();
    // Bars count from 0 and pages from 1, so bar 2 opens page 3. OnPageChanged is not raised on
    // this path.
    currentPage = barToOpen + 1;
}

void SwipeController::MovePage() {
    if (levelPagesRect) engine::TweenLocalMove(levelPagesRect.get(), targetPos, tweenTime);
}

void SwipeController::MovePageBtn(engine::Vector3 position) {
    targetPos = position;
    MovePage();
}

// Dragging right goes back a page and dragging left goes forward. With a threshold of 72, a drag
// from 500 to 600 calls Previous, while one from 500 to 450 tweens the strip to its current
// target.
void SwipeController::OnEndDrag(const engine::PointerEventData& e) {
    float start = e.pressPosition.x;
    float end = e.position.x;
    if (std::fabs(end - start) > dragThreshold) {
        if (end > start)
            Previous();
        else
            Next();
    } else {
        MovePage();
    }
}
