/*
 * Turns on-screen buttons and one analogue steering value into VehicleInputs. Awake fills the
 * empty button slots from named children, Update lets input buttons set the same pressed flags,
 * and ReadInputs samples those flags when called. OnEnable and Current share the cached panel in
 * current_.
 */
#include "engine/vehicle/MobileControls.h"

#include <iterator>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// An empty slot counts as not pressed, so a panel may lack some buttons.
bool Held(const Ref<MobileButton>& b) {
    return b && b->pressed;
}
}  // namespace

VehicleInputs MobileControls::ReadInputs() const {
    VehicleInputs in;
    in.throttle = Held(gasButton) ? 1.0f : 0.0f;
    in.brake = Held(brakeButton) ? 1.0f : 0.0f;
    in.handbrake = Held(handbrakeButton) ? 1.0f : 0.0f;
    in.nitro = Held(nitroButton);
    // Left and right held together cancel out to 0.
    float buttons = (Held(rightButton) ? 1.0f : 0.0f) - (Held(leftButton) ? 1.0f : 0.0f);
    float analog = 0;
    switch (mobileController) {
        case MobileController::TouchScreen:
            break;
        case MobileController::Gyro:
            analog = tiltInput * gyroSensitivity;
            break;
        case MobileController::SteeringWheel:
            analog = steeringWheelInput;
            break;
        case MobileController::Joystick:
            analog = joystickInput;
            break;
    }
    // Left held with a joystick at 0.5 gives -0.5; right held with the same joystick gives 1.5,
    // cut to 1.
    in.steer = Mathf::Clamp(buttons + analog, -1.0f, 1.0f);
    return in;
}

MobileControls* MobileControls::Current() {
    if (auto* c = current_.get(); c && c->isActiveAndEnabled()) return c;
    // A failed search leaves the cache empty, so the next call searches again.
    current_ = FindObjectOfType<MobileControls>();
    return current_.get();
}

MobileControls* MobileControls::Create(const std::string& name, Transform* parent) {
    GameObject* panel = GameObject::Create(name, parent);
    auto button = [&](const char* n) {
        GameObject* go = GameObject::Create(n, panel->transform());
        return go->AddComponent<MobileButton>();
    };
    MobileButton* gas = button("Gas");
    MobileButton* brake = button("Brake");
    MobileButton* left = button("Left");
    MobileButton* right = button("Right");
    MobileButton* nitro = button("Nitro");
    MobileButton* handbrake = button("Handbrake");
    // Added after the children, so that Awake's lookup by name has something to find.
    auto* controls = panel->AddComponent<MobileControls>();
    controls->gasButton = gas;
    controls->brakeButton = brake;
    controls->leftButton = left;
    controls->rightButton = right;
    controls->nitroButton = nitro;
    controls->handbrakeButton = handbrake;
    return controls;
}

void MobileControls::Update() {
    // The input names are made once: this runs every frame.
    static const std::string kInputs[] = {"Gas", "Brake", "Left", "Right", "Nitro", "Handbrake"};
    // Paired with kInputs by index, so both lists must keep the same order.
    Ref<MobileButton>* buttons[] = {&gasButton,   &brakeButton, &leftButton,
                                    &rightButton, &nitroButton, &handbrakeButton};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        Ref<MobileButton>& button = *buttons[i];
        if (!button) continue;
        // Acts on the down and up edges only, so an idle key does not release a button that a
        // finger holds.
        if (Input::GetButtonDown(kInputs[i])) button->Press();
        if (Input::GetButtonUp(kInputs[i])) button->Release();
    }
}

void MobileControls::Awake() {
    auto find = [&](Ref<MobileButton>& slot, const char* n) {
        // A button assigned beforehand wins over the child of that name.
        if (slot) return;
        if (Transform* t = transform()->Find(n)) slot = t->gameObject()->GetComponent<MobileButton>();
    };
    find(gasButton, "Gas");
    find(brakeButton, "Brake");
    find(leftButton, "Left");
    find(rightButton, "Right");
    find(nitroButton, "Nitro");
    find(handbrakeButton, "Handbrake");
}

void MobileControls::OnEnable() {
    // A second panel does not take over while the cached one is still active.
    if (!current_ || !current_->isActiveAndEnabled()) current_ = this;
}

}  // namespace engine
