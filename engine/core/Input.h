// Named buttons and axes, the pointer and the accelerometer. The window build (or a test) sets the
// raw state; a frame reads what changed since the frame before.
#pragma once

#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine {

namespace detail {
struct ButtonState {
    bool raw = false, held = false, down = false, up = false;
};
}  // namespace detail

class Input {
public:
    static bool GetButtonDown(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    // -1..1; "Horizontal" and "Vertical" among them.
    static float GetAxis(const std::string& name);

    static Vector2 mousePosition() { return mousePosition_; }  // pixels, origin bottom-left
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 acceleration() { return acceleration_; }

    // Raw state, applied at the start of the next frame.
    static void SetButton(const std::string& name, bool pressed);
    static void SetAxis(const std::string& name, float value) { axes_[name] = value; }
    static void SetMousePosition(Vector2 p) { mousePosition_ = p; }
    static void SetMouseButton(int button, bool pressed);
    static void SetAcceleration(Vector3 a) { acceleration_ = a; }

private:
    friend class Engine;
    static void BeginFrame();
    static void Reset();

    using ButtonState = detail::ButtonState;
    static inline std::map<std::string, ButtonState> buttons_;
    static inline std::map<std::string, float> axes_;
    static inline ButtonState mouse_[3];
    static inline Vector2 mousePosition_;
    static inline Vector3 acceleration_{0, -1, 0};
};

}  // namespace engine
