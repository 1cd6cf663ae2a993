// A one-line text field the player types into.
//
// A click on it (or ActivateInputField, which the keyboard focus and scene data use) starts the
// edit. Only one field is edited at a time; the typed text reaches it through the static feeding
// calls below, which the window build makes from its text-input and key events and scripts make
// headless. Enter, a press anywhere outside the field, the field going inactive or the window losing
// focus end the edit and run onEndEdit with the text; Escape ends it and puts back the text the edit
// began with (no onEndEdit).
//
// The text is untrusted: only characters the game's font draws are taken (printable ASCII and
// Latin-1), at most characterLimit of them, and the label shows it as plain text (no rich-text
// tags). While editing, the label shows a caret '|' at the insertion point.
//
//   auto* field = go->AddComponent<engine::InputField>();
//   field->textComponent = label;  field->characterLimit = 16;
//   field->onEndEdit.AddCall(profile, "CreateName");
#pragma once

#include <string>

#include "engine/ui/ActionList.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
public:
    // ---- scene data ----------------------------------------------------------------------------
    Ref<Text> textComponent;   // shows the text (made plain text at Awake)
    Ref<Graphic> placeholder;  // shown while the text is empty and the field is not being edited
    int characterLimit = 16;   // characters, not bytes; 0 or less: no limit
    ActionList<std::string> onValueChanged;
    ActionList<std::string> onEndEdit;

    InputField();

    // The text, UTF-8.
    const std::string& text() const { return text_; }
    // Sets the text as typed text would be (filtered, cut to the limit) without running the events;
    // the caret goes to its end.
    void SetTextWithoutNotify(const std::string& utf8);
    // Characters before the caret.
    int caretPosition() const { return caret_; }
    bool isFocused() const;

    void ActivateInputField();
    // Ends the edit as Enter does.
    void DeactivateInputField();

    // `utf8` with every character the font cannot draw (controls, malformed bytes, anything past
    // Latin-1) left out, cut to `limit` characters when limit > 0.
    static std::string Sanitize(const std::string& utf8, int limit);

    // ---- feeding (the window build, scripts, tests) --------------------------------------------
    enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape };
    // The field being edited, or null.
    static InputField* editing();
    // Types text at the caret of the field being edited; false when no field is.
    static bool TypeText(const std::string& utf8);
    static bool PressKey(EditKey key);
    // Ends any edit as Enter does (the window lost focus).
    static void EndEditing();
    // A press landed on `hit` (the EventSystem calls it): an edit outside the pressed field ends.
    static void PointerPressed(const GameObject* hit);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void Insert(const std::u32string& chars);
    void Edit(EditKey key);
    void Finish(bool keep);
    void Show();

    std::u32string chars_;
    std::string text_;
    std::string before_;  // the text when the edit began (Escape)
    int caret_ = 0;
};

}  // namespace engine
