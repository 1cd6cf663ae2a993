/*
 * Listens for the lost duel while its own object is switched off. Start subscribes and then hides
 * the object, the event stops time and shows it, and the button loads scene 0.
 */
#include "game/race/PVPLooseUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/race/PVPFinishLine.h"

void PVPLooseUI::Awake() {
    if (continueButton) continueButton->onClick.AddListener(this, [this] { Continue(); });
}

void PVPLooseUI::Start() {
    if (!subscribed_) {
        PVPFinishLine::OnPlayerLose.Add(this, &PVPLooseUI::PVPFinishLine_OnPlayerLose);
        subscribed_ = true;
    }
    gameObject()->SetActive(false);
}

void PVPLooseUI::OnDestroy() {
    // Removed here and not on disable, because the screen is disabled while it waits for the
    // event.
    if (subscribed_) PVPFinishLine::OnPlayerLose.Remove(this, &PVPLooseUI::PVPFinishLine_OnPlayerLose);
}

void PVPLooseUI::PVPFinishLine_OnPlayerLose() {
    engine::Time::SetTimeScale(0);
    gameObject()->SetActive(true);
}

void PVPLooseUI::Continue() {
    engine::SceneTransition::LoadScene(0, transitionSettings);
}
