/*
 * Shows the narrator box and freezes game time with it. ShowHandler sets the time scale to 0, and
 * Hide, reached by the response button or by its registered name, sets it to 1 whatever it was
 * before.
 */
#include "game/menus/HandlerUI.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Time.h"
#include "game/foundation/UserData.h"

HandlerUI::HandlerUI() {
    RegisterMethod("Hide", [this] { Hide(); });
}

void HandlerUI::Awake() {
    if (responseButton)
        responseButton->onClick.AddListener(this, [this] {
            engine::AudioManager::Play(kResponseSound, 1, 1);
            Hide();
        });
}

void HandlerUI::ShowHandler(const std::string& text) {
    if (handlerText) handlerText->text = text;
    gameObject()->SetActive(true);
    engine::Time::SetTimeScale(0);
}

void HandlerUI::SetResponseText(const std::string& text) {
    if (responseText) responseText->text = text;
}

void HandlerUI::Hide() {
    engine::Time::SetTimeScale(1);
    gameObject()->SetActive(false);
}
