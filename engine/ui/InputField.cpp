/*
 * Holds text as code points and runs its editing, with one shared slot naming the single field
 * being edited. TypeText and PressKey pass input to that field and return false when there is
 * none. Incoming text goes through Decode and Filter, and a change to chars_ is encoded into text_
 * before Show redraws and listeners are told. An edit ends in Finish, which keeps the text or puts
 * back what ActivateInputField saved in before_.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

Ref<InputField>& Editing() {
    static Ref<InputField> field;
    return field;
}

// UTF-8 to code points; a malformed or overlong sequence becomes 0 (never kept).
std::u32string Decode(const std::string& s) {
    // Least code point allowed for each count of continuation bytes, so C0 80, which decodes to 0,
    // is refused as overlong.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80             ? 0
                          : (c & 0xE0) == 0xC0 ? 1
                          : (c & 0xF0) == 0xE0 ? 2
                          : (c & 0xF8) == 0xF0 ? 3
                                               : -1;
        // A longer sequence leaves fewer payload bits in its lead byte: for C3 A9 the mask is
        // 0x1F, giving 3, and the next byte makes it 0xE9.
        char32_t cp = extra <= 0 ? c : c & (0x3F >> extra);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + k]);
            ok = (n & 0xC0) == 0x80;
            cp = (cp << 6) | (n & 0x3F);
        }
        // ok is tested first because extra is -1 for a bad lead byte and must not index kLeast.
        // Only one byte is skipped, so decoding resumes at the very next one.
        if (!ok || cp < kLeast[extra]) {
            out.push_back(0);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string Encode(const std::u32string& cps) {
    std::string out;
    for (char32_t c : cps) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {  // only Latin-1 is ever kept
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// What the game's font draws: printable ASCII and Latin-1 without its no-break and soft hyphen.
bool Printable(char32_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF && c != 0xAD);
}

// Dropped characters use up no room: with room 2, a tab followed by "abc" gives "ab".
std::u32string Filter(const std::u32string& in, size_t room) {
    std::u32string out;
    for (char32_t c : in) {
        if (out.size() >= room) break;
        if (Printable(c)) out.push_back(c);
    }
    return out;
}

}  // namespace

InputField::InputField() {
    RegisterMethod("ActivateInputField", [this] { ActivateInputField(); });
    RegisterMethod("DeactivateInputField", [this] { DeactivateInputField(); });
}

std::string InputField::Sanitize(const std::string& utf8, int limit) {
    return Encode(Filter(Decode(utf8), limit > 0 ? static_cast<size_t>(limit) : std::u32string::npos));
}

// A limit of 0 or less means no limit. before_ is left alone, so Escape during an edit still goes
// back to the text saved at activation.
void InputField::SetTextWithoutNotify(const std::string& utf8) {
    chars_ =
        Filter(Decode(utf8), characterLimit > 0 ? static_cast<size_t>(characterLimit) : std::u32string::npos);
    text_ = Encode(chars_);
    caret_ = static_cast<int>(chars_.size());
    Show();
}

bool InputField::isFocused() const {
    return Editing().get() == this;
}

InputField* InputField::editing() {
    return Editing().get();
}

void InputField::ActivateInputField() {
    if (isFocused() || !IsInteractable()) return;
    EndEditing();  // another field's edit ends first
    Editing() = Ref<InputField>(this);
    before_ = text_;
    caret_ = static_cast<int>(chars_.size());
    Show();
}

void InputField::DeactivateInputField() {
    if (isFocused()) Finish(true);
}

bool InputField::TypeText(const std::string& utf8) {
    InputField* f = editing();
    if (!f) return false;
    f->Insert(Decode(utf8));
    return true;
}

bool InputField::PressKey(EditKey key) {
    InputField* f = editing();
    if (!f) return false;
    f->Edit(key);
    return true;
}

void InputField::EndEditing() {
    if (InputField* f = editing()) f->Finish(true);
}

// A press on the field or a descendant keeps the edit; a null hit skips the loop and ends it.
void InputField::PointerPressed(const GameObject* hit) {
    InputField* f = editing();
    if (!f) return;
    for (const GameObject* cur = hit; cur; cur = cur->parentObject())
        if (cur == f->gameObject()) return;
    f->Finish(true);
}

void InputField::Insert(const std::u32string& typed) {
    size_t room = std::u32string::npos;
    // The comparison guards the unsigned subtraction: limit 5 with 3 characters leaves room for 2,
    // and at or past the limit there is none.
    if (characterLimit > 0)
        room = chars_.size() < static_cast<size_t>(characterLimit) ? characterLimit - chars_.size() : 0;
    const std::u32string add = Filter(typed, room);
    if (add.empty()) return;
    chars_.insert(static_cast<size_t>(caret_), add);
    caret_ += static_cast<int>(add.size());
    text_ = Encode(chars_);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::Edit(EditKey key) {
    const int size = static_cast<int>(chars_.size());
    switch (key) {
        case EditKey::Backspace:
        case EditKey::Delete: {
            // With "abc" and the caret at 2, Backspace removes b and moves the caret to 1, while
            // Delete removes c and leaves it at 2.
            const int at = key == EditKey::Backspace ? caret_ - 1 : caret_;
            if (at < 0 || at >= size) return;
            chars_.erase(static_cast<size_t>(at), 1);
            caret_ = at;
            text_ = Encode(chars_);
            Show();
            onValueChanged.Invoke(text_);
            return;
        }
        case EditKey::Left:
            caret_ = std::max(0, caret_ - 1);
            break;
        case EditKey::Right:
            caret_ = std::min(size, caret_ + 1);
            break;
        case EditKey::Home:
            caret_ = 0;
            break;
        case EditKey::End:
            caret_ = size;
            break;
        case EditKey::Enter:
            Finish(true);
            return;
        case EditKey::Escape:
            Finish(false);
            return;
    }
    Show();
}

void InputField::Finish(bool keep) {
    // Focus is cleared first so that Show draws no caret and a listener that disables the field
    // cannot finish the edit again through OnDisable.
    Editing() = Ref<InputField>();
    if (!keep) {
        // Compared before the restore overwrites text_; onEndEdit is not raised on this path.
        const bool changed = text_ != before_;
        SetTextWithoutNotify(before_);
        if (changed) onValueChanged.Invoke(text_);
        return;
    }
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::Show() {
    const bool focused = isFocused();
    if (textComponent) {
        textComponent->richText = false;
        if (focused) {
            // The caret goes into the displayed string only: "abc" with caret_ at 1 shows as
            // "a|bc" while text_ stays "abc".
            const std::u32string shown = chars_.substr(0, static_cast<size_t>(caret_)) + U"|" +
                                         chars_.substr(static_cast<size_t>(caret_));
            textComponent->text = Encode(shown);
        } else {
            textComponent->text = text_;
        }
    }
    if (placeholder) placeholder->gameObject()->SetActive(text_.empty() && !focused);
}

void InputField::Awake() {
    Selectable::Awake();
    if (textComponent) textComponent->richText = false;
}

void InputField::OnEnable() {
    Show();
}

// Disabling the field during an edit keeps the typed text and raises onEndEdit.
void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

}  // namespace engine
