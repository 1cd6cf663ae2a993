// Turns keys and game-controller input into the engine's named buttons and axes (the names are in
// Window.h). Each source keeps its own state; a button is pressed while any source holds it.
#pragma once

#include <map>
#include <string>

namespace window {

enum class Key { Left, Right, Up, Down, A, D, W, S, Space, Shift, Ctrl, F, H, C, Escape, Enter };

enum class PadButton {
    A,
    B,
    X,
    Y,
    Start,
    Back,
    LeftShoulder,
    RightShoulder,
    DpadLeft,
    DpadRight,
    DpadUp,
    DpadDown
};

// The window's keys and pad buttons from SDL's key codes and controller buttons; false for the
// ones the game does not use.
bool KeyFromSdl(int keycode, Key& out);
bool PadButtonFromSdl(int button, PadButton& out);

class InputMapper {
public:
    void SetKey(Key key, bool down);
    void SetPadButton(PadButton button, bool down);
    // -1..1 for the stick, 0..1 for the triggers.
    void SetPadStickX(float x) { stickX_ = x; }
    // The right stick turns the showroom camera ("OrbitHorizontal", "OrbitVertical").
    void SetPadRightStick(float x, float y) { rightStickX_ = x, rightStickY_ = y; }
    void SetPadTriggers(float left, float right) {
        leftTrigger_ = left;
        rightTrigger_ = right;
    }
    // Releases everything (focus lost, controller removed).
    void Clear();

    bool Button(const std::string& name) const;
    float Axis(const std::string& name) const;
    // Writes every button and axis to engine::Input.
    void Apply() const;

    static const char* const kButtons[];
    static const int kButtonCount;

private:
    std::map<Key, bool> keys_;
    std::map<PadButton, bool> pad_;
    float stickX_ = 0, leftTrigger_ = 0, rightTrigger_ = 0;
    float rightStickX_ = 0, rightStickY_ = 0;
    bool KeyDown(Key k) const;
    bool PadDown(PadButton b) const;
};

}  // namespace window
