/*
 * Tests text editing in InputField: caret movement, filtering of typed text, and the ways an edit
 * ends. Typing and key presses are static calls that act on the field being edited, so a test
 * first focuses a field with a tap or ActivateInputField. The fixture builds a field with a text
 * and a hint child and collects what onEndEdit reports. Tests compare the stored text with the
 * displayed text, which also contains the caret while an edit is running.
 */
#include <functional>

#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using Key = InputField::EditKey;

namespace {

class InputFieldTest : public uitest::UITest {
protected:
    // The default limit of 8 characters is what the filtering test counts on.
    InputField* MakeField(Vector2 center, int limit = 8) {
        RectTransform* rt = Widget("Field", center, {400, 80});
        rt->gameObject()->AddComponent<Image>();
        auto* f = rt->gameObject()->AddComponent<InputField>();
        f->characterLimit = limit;
        f->textComponent = RectTransform::Create("Text", rt)->gameObject()->AddComponent<Text>();
        f->placeholder = RectTransform::Create("Hint", rt)->gameObject()->AddComponent<Text>();
        // One entry per reported end of an edit, so an empty vector means that nothing was
        // reported.
        f->onEndEdit.AddListener([this](std::string s) { ended.push_back(s); });
        Frames(1);
        return f;
    }
    // What the player sees, with "|" at the caret during an edit; text() returns the value without
    // it.
    std::string Shown(InputField* f) { return f->textComponent->text; }
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingAndEditKeysMoveTheCaretAndEnterEndsTheEdit) {
    InputField* f = MakeField({960, 540});
    EXPECT_FALSE(InputField::TypeText("x"));  // nothing is edited yet
    Tap({960, 540});
    ASSERT_TRUE(f->isFocused());
    // The hint goes away as soon as the field has focus, even though the text is still empty.
    EXPECT_FALSE(f->placeholder->gameObject()->activeSelf());
    struct Step {
        std::function<void()> act;
        const char* text;
        const char* shown;
    };
    // The steps build on each other: each starts from the text and caret that the one before left.
    // For example, "An|n" loses the character before the caret and becomes "A|n", and "lva" then
    // goes in at that point to give "Alva|n".
    const Step steps[] = {
        {[] { InputField::TypeText("Ann"); }, "Ann", "Ann|"},
        {[] { InputField::PressKey(Key::Left); }, "Ann", "An|n"},
        {[] { InputField::PressKey(Key::Backspace); }, "An", "A|n"},
        {[] { InputField::TypeText("lva"); }, "Alvan", "Alva|n"},
        {[] { InputField::PressKey(Key::Home); }, "Alvan", "|Alvan"},
        {[] { InputField::PressKey(Key::Backspace); }, "Alvan", "|Alvan"},  // nothing before the caret
        {[] { InputField::PressKey(Key::Delete); }, "lvan", "|lvan"},
        {[] { InputField::PressKey(Key::End); }, "lvan", "lvan|"},
        {[] { InputField::PressKey(Key::Right); }, "lvan", "lvan|"},
        {[] { InputField::PressKey(Key::Delete); }, "lvan", "lvan|"},  // nothing after it
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(f->text(), s.text) << s.shown;
        EXPECT_EQ(Shown(f), s.shown);
    }
    // None of the typing or caret keys may report an end.
    EXPECT_TRUE(ended.empty());
    InputField::PressKey(Key::Enter);
    EXPECT_FALSE(f->isFocused());
    // The caret mark disappears with the focus.
    EXPECT_EQ(Shown(f), "lvan");
    EXPECT_EQ(ended, std::vector<std::string>{"lvan"});
    EXPECT_FALSE(InputField::TypeText("x"));
}

TEST_F(InputFieldTest, KeepsOnlyWhatTheFontDrawsUpToTheLimitAsPlainText) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows it:
    // "\x80b" would be read as a single escape. Invalid or unsupported bytes are dropped one
    // sequence at a time, so the valid letters around them survive. In the last case nine two-byte
    // characters are cut to eight, which is sixteen bytes.
    const Case cases[] = {
        {"Ann\n\t\x1b\x7f", "Ann"},    // controls
        {"Zo\xc3\xab", "Zo\xc3\xab"},  // Latin-1 (two bytes, one character)
        {"a\xf0\x9f\x98\x80"
         "b\xe2\x82\xac",
         "ab"},  // past Latin-1: an emoji, the euro sign
        {"a\xc3"
         "b\x80\xff",
         "ab"},  // malformed bytes
        {"\xc0\xbc"
         "b>",
         "b>"},                       // an overlong '<'
        {"<size=300>X", "<size=30"},  // a tag is text, cut at 8 characters
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},  // the limit counts characters
    };
    InputField* f = MakeField({960, 540});
    for (const Case& c : cases) {
        // Empties the field without an event, so each case has the full 8 characters to fill.
        f->SetTextWithoutNotify("");
        f->ActivateInputField();
        InputField::TypeText(c.typed);
        EXPECT_EQ(f->text(), c.kept) << c.typed;
        // The static filter must agree with typing when it is given the same limit as the field.
        EXPECT_EQ(InputField::Sanitize(c.typed, 8), c.kept);
        // Ends the edit so that the next case can start from a fresh activation.
        InputField::PressKey(Key::Enter);
    }
    // Rich text is off, so a typed tag shows up as its characters instead of being applied.
    EXPECT_FALSE(f->textComponent->richText);

    // Full: typing in the middle takes nothing more.
    f->SetTextWithoutNotify("abcdefgh");
    f->ActivateInputField();
    InputField::PressKey(Key::Home);
    InputField::TypeText("Z");
    EXPECT_EQ(f->text(), "abcdefgh");
    // The refused character must not move the caret either.
    EXPECT_EQ(f->caretPosition(), 0);
}

// Each case starts an edit on "Old", types "er" and ends the edit in its own way. Apart from
// Escape, each way must keep "Older" and report it once; Escape must restore "Old" and report
// nothing.
TEST_F(InputFieldTest, AnEditEndsOnAPressElsewhereTheFieldHidingOrFocusLossAndEscapeUndoesIt) {
    InputField* f = MakeField({960, 300});
    Image* other = ImageAt("Other", {960, 800}, {200, 100});
    // The other widget's click comes after the edit has ended and been reported.
    size_t endedBeforeClick = 99;
    other->gameObject()->AddComponent<Button>()->onClick.AddListener(
        [&] { endedBeforeClick = ended.size(); });

    struct Case {
        const char* how;
        std::function<void()> end;
        bool kept;
    };
    const Case cases[] = {
        {"a press elsewhere",
         [this] {
             Tap({960, 800});
         },
         true},
        {"the field hiding", [f] { f->gameObject()->SetActive(false); }, true},
        {"the window losing focus", [] { InputField::EndEditing(); }, true},
        {"escape", [] { InputField::PressKey(Key::Escape); }, false},
    };
    for (const Case& c : cases) {
        // The hiding case leaves the field inactive, so it is switched on again before each round.
        f->gameObject()->SetActive(true);
        f->SetTextWithoutNotify("Old");
        ended.clear();
        Tap({960, 300});
        // y = 310 is still inside the field, which spans 260 to 340.
        Tap({960, 310});  // a press on the field being edited keeps the edit
        ASSERT_TRUE(f->isFocused()) << c.how;
        // Gives "Older", since the tap left the caret at the end of the text.
        InputField::TypeText("er");
        c.end();
        EXPECT_FALSE(f->isFocused()) << c.how;
        EXPECT_EQ(f->text(), c.kept ? "Older" : "Old") << c.how;
        EXPECT_EQ(ended, c.kept ? std::vector<std::string>{"Older"} : std::vector<std::string>{}) << c.how;
        EXPECT_EQ(Shown(f), f->text()) << c.how;  // no caret left behind
    }
    // The button is tapped in the first case alone; by then ended, cleared for that round, already
    // held "Older".
    EXPECT_EQ(endedBeforeClick, 1u);

    // A field that cannot be used is not edited, and an empty one shows its hint.
    f->gameObject()->SetActive(true);
    f->SetTextWithoutNotify("");
    // With no text and no edit running, the hint is back.
    EXPECT_TRUE(f->placeholder->gameObject()->activeSelf());
    f->interactable = false;
    Tap({960, 300});
    // The tap on the disabled field must leave no field registered as being edited.
    EXPECT_EQ(InputField::editing(), nullptr);
}

}  // namespace
