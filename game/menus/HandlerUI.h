// The narrator box: a line of text with one response button. Time stops while it is shown.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class HandlerUI : public engine::Behaviour {
public:
    static constexpr const char* kResponseSound = "Menu transition-16997e13-1145-4e80-a2e1-02867d7ba6b1";

    engine::Ref<engine::Button> responseButton;
    engine::Ref<engine::Text> responseText, handlerText;

    HandlerUI();
    void Awake() override;
    void ShowHandler(const std::string& text);
    void SetResponseText(const std::string& text);
    void Hide();
};
