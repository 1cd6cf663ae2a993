#include "game/menus/InteractivityBlockerUI.h"

void InteractivityBlockerUI::Start() {
    // Hidden when it first runs, unless it was asked to show before that.
    ranFirst_ = true;
    if (!showBeforeFirstRun_) gameObject()->SetActive(false);
}

void InteractivityBlockerUI::Show() {
    if (!ranFirst_) showBeforeFirstRun_ = true;
    gameObject()->SetActive(true);
}

void InteractivityBlockerUI::Hide() {
    if (!ranFirst_) showBeforeFirstRun_ = false;
    gameObject()->SetActive(false);
}

bool InteractivityBlockerUI::shown() const {
    return gameObject()->activeInHierarchy();
}
