/*
 * Stores raw key, button, stick and trigger state and works out named buttons and axes from it on
 * demand. The two FromSdl functions translate SDL codes into the enums, the setters record them,
 * and Apply asks Button and Axis for each name and hands the results to engine::Input. Nothing
 * reaches the engine before Apply, so state changes, Clear included, show there after the next
 * Apply.
 */
#include "app/window/InputMapper.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include "engine/core/Input.h"

namespace window {

namespace {
constexpr float kStickDead = 0.2f;   // ignored around the centre
constexpr float kStickPress = 0.5f;  // counts as the Left / Right button beyond this
// Applies to both triggers, as Gas and Brake; the Vertical axis uses the raw trigger values
// instead.
constexpr float kTriggerPress = 0.3f;
}  // namespace

// On false, out is left as it was, so the caller has to test the result before using it.
bool KeyFromSdl(int keycode, Key& out) {
    switch (keycode) {
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_a:
            out = Key::A;
            return true;
        case SDLK_d:
            out = Key::D;
            return true;
        case SDLK_w:
            out = Key::W;
            return true;
        case SDLK_s:
            out = Key::S;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        // Left and right Shift share one Key and so one stored state; Ctrl and Enter are merged
        // the same way.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            out = Key::Shift;
            return true;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            out = Key::Ctrl;
            return true;
        case SDLK_f:
            out = Key::F;
            return true;
        case SDLK_h:
            out = Key::H;
            return true;
        case SDLK_c:
            out = Key::C;
            return true;
        case SDLK_ESCAPE:
            out = Key::Escape;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Enter;
            return true;
        default:
            return false;
    }
}

bool PadButtonFromSdl(int button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        default:
            return false;
    }
}

// Apply walks this list. A name added here needs a branch in Button, or it stays false there; the
// strings have to match exactly.
const char* const InputMapper::kButtons[] = {"Left",         "Right",     "Gas",    "Brake",
                                             "Nitro",        "Handbrake", "SlowMo", "Horn",
                                             "ChangeCamera", "Submit",    "Cancel", "Pause"};
const int InputMapper::kButtonCount = static_cast<int>(std::size(InputMapper::kButtons));

void InputMapper::SetKey(Key key, bool down) {
    keys_[key] = down;
}
void InputMapper::SetPadButton(PadButton button, bool down) {
    pad_[button] = down;
}

// A missing map entry reads as released, so emptying the maps lets go of everything at once.
void InputMapper::Clear() {
    keys_.clear();
    pad_.clear();
    stickX_ = leftTrigger_ = rightTrigger_ = 0;
    rightStickX_ = rightStickY_ = 0;
}

bool InputMapper::KeyDown(Key k) const {
    auto it = keys_.find(k);
    return it != keys_.end() && it->second;
}

bool InputMapper::PadDown(PadButton b) const {
    auto it = pad_.find(b);
    return it != pad_.end() && it->second;
}

// One input may serve several names: Escape gives both Cancel and Pause, pad A both Nitro and
// Submit. An unknown name gives false.
bool InputMapper::Button(const std::string& n) const {
    using K = Key;
    using P = PadButton;
    // The stick has to pass half its travel: -0.5 is not yet Left, -0.51 is.
    if (n == "Left")
        return KeyDown(K::Left) || KeyDown(K::A) || PadDown(P::DpadLeft) || stickX_ < -kStickPress;
    if (n == "Right")
        return KeyDown(K::Right) || KeyDown(K::D) || PadDown(P::DpadRight) || stickX_ > kStickPress;
    if (n == "Gas") return KeyDown(K::Up) || KeyDown(K::W) || rightTrigger_ > kTriggerPress;
    if (n == "Brake") return KeyDown(K::Down) || KeyDown(K::S) || leftTrigger_ > kTriggerPress;
    if (n == "Nitro") return KeyDown(K::Space) || PadDown(P::A);
    if (n == "Handbrake") return KeyDown(K::Shift) || PadDown(P::X);
    if (n == "SlowMo") return KeyDown(K::Ctrl) || KeyDown(K::F) || PadDown(P::Y);
    if (n == "Horn") return KeyDown(K::H) || PadDown(P::LeftShoulder);
    if (n == "ChangeCamera") return KeyDown(K::C) || PadDown(P::RightShoulder);
    if (n == "Submit") return KeyDown(K::Enter) || PadDown(P::A);
    if (n == "Cancel") return KeyDown(K::Escape) || PadDown(P::B) || PadDown(P::Start) || PadDown(P::Back);
    if (n == "Pause") return KeyDown(K::Escape) || PadDown(P::Start);
    return false;
}

// Digital and analogue sources are added up, so opposite keys cancel to 0. An unknown name gives
// 0.
float InputMapper::Axis(const std::string& n) const {
    using K = Key;
    using P = PadButton;
    if (n == "Horizontal") {
        float v = 0;
        if (KeyDown(K::Left) || KeyDown(K::A) || PadDown(P::DpadLeft)) v -= 1;
        if (KeyDown(K::Right) || KeyDown(K::D) || PadDown(P::DpadRight)) v += 1;
        // The dead zone is subtracted and the rest stretched to full range, so the value starts
        // from 0 at the edge without a jump: 0.2 gives 0, 0.6 gives 0.4 / 0.8 = 0.5, and 1 gives
        // 1.
        if (std::fabs(stickX_) > kStickDead)
            v += (stickX_ - std::copysign(kStickDead, stickX_)) / (1 - kStickDead);
        // A held key and a pushed stick can add up to 2.
        return std::clamp(v, -1.0f, 1.0f);
    }
    if (n == "Vertical") {
        float v = 0;
        if (KeyDown(K::Up) || KeyDown(K::W) || PadDown(P::DpadUp)) v += 1;
        if (KeyDown(K::Down) || KeyDown(K::S) || PadDown(P::DpadDown)) v -= 1;
        // The triggers work against each other: right 1 and left 0.25 give 0.75.
        v += rightTrigger_ - leftTrigger_;
        return std::clamp(v, -1.0f, 1.0f);
    }
    // Up on the stick tilts the camera up (the pad reports up as negative).
    auto stick = [](float v) {
        if (std::fabs(v) <= kStickDead) return 0.0f;
        return std::clamp((v - std::copysign(kStickDead, v)) / (1 - kStickDead), -1.0f, 1.0f);
    };
    if (n == "OrbitHorizontal") return stick(rightStickX_);
    if (n == "OrbitVertical") return stick(-rightStickY_);
    return 0;
}

void InputMapper::Apply() const {
    // Every button is written on each call, false ones too, so releases reach the engine as well
    // as presses.
    for (int i = 0; i < kButtonCount; ++i)
        engine::Input::SetButton(kButtons[i], Button(kButtons[i]));
    engine::Input::SetAxis("Horizontal", Axis("Horizontal"));
    engine::Input::SetAxis("Vertical", Axis("Vertical"));
    engine::Input::SetAxis("OrbitHorizontal", Axis("OrbitHorizontal"));
    engine::Input::SetAxis("OrbitVertical", Axis("OrbitVertical"));
}

}  // namespace window
