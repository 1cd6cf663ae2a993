/*
 * Turns raw button states into per-frame press, hold and release flags. The setters change only
 * the raw state, and BeginFrame then derives the flags that the button queries read, so it has to
 * run once per frame before them. Axes, pointer position and acceleration skip that step and read
 * back as last set.
 */
#include "engine/core/Input.h"

namespace engine {

bool Input::GetButtonDown(const std::string& name) {
    // Looked up with find, so asking for an unknown name gives false and adds no entry.
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

bool Input::GetButton(const std::string& name) {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool Input::GetButtonUp(const std::string& name) {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

float Input::GetAxis(const std::string& name) {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 3 && mouse_[b].held;
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && mouse_[b].down;
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && mouse_[b].up;
}

void Input::SetButton(const std::string& name, bool pressed) {
    buttons_[name].raw = pressed;
}

void Input::SetMouseButton(int button, bool pressed) {
    if (button >= 0 && button < 3) mouse_[button].raw = pressed;
}

static void Advance(auto& s) {
    // Both edges compare raw with the previous frame's held, so held must be updated last. A press
    // gives down and held; a frame later, still pressed, only held; on release, only up.
    s.down = s.raw && !s.held;
    s.up = !s.raw && s.held;
    s.held = s.raw;
}

void Input::BeginFrame() {
    for (auto& [name, s] : buttons_)
        Advance(s);
    for (auto& s : mouse_)
        Advance(s);
}

void Input::Reset() {
    buttons_.clear();
    axes_.clear();
    for (auto& s : mouse_)
        s = {};
    mousePosition_ = {};
    acceleration_ = {0, -1, 0};
}

}  // namespace engine
