// The driving controls: steering buttons, brake, pause, horn and the holders of the nitro,
// slow-motion and stats widgets.
#include "engine/vehicle/MobileButton.h"
#include "engine/vehicle/MobileControls.h"
#include "game/race/GameplayUI.h"
#include "game/race/KX_UIHorn.h"
#include "scenes/race/RaceUIBuilders.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;

namespace raceui {

// Call this first: BuildControls needs the returned node as its parent. With every control under
// one root, the CanvasGroup and HideOnRaceEnd act on all of them together.
RectTransform* BuildControlsRoot(Transform* canvas) {
    RectTransform* root = Stretch("GameplayUI", canvas);
    root->gameObject()->AddComponent<CanvasGroup>();
    root->gameObject()->AddComponent<HideOnRaceEnd>();
    return root;
}

// Builds the widgets and connects them to two consumers: MobileControls gets the held inputs for
// driving, GameplayUI gets the references it works with. No gas pedal is made here;
// controls->gasButton is only read, so it has to be set before this call.
Controls BuildControls(RectTransform* controlsRoot, MobileControls* controls) {
    auto* gameplay = controlsRoot->gameObject()->AddComponent<GameplayUI>();
    // MakePedal gives two handles for one pedal: it returns the MobileButton and fills in the
    // Button through the last argument. Driving uses the former, GameplayUI's left and right
    // fields the latter.
    Button* left = nullptr;
    Button* right = nullptr;
    MobileButton* leftInput =
        MakePedal("Left", controlsRoot, kBottomLeft, {160, 170}, {230, 230}, "<", kPanel, &left);
    MobileButton* rightInput =
        MakePedal("Right", controlsRoot, kBottomLeft, {420, 170}, {230, 230}, ">", kPanel, &right);
    Button* brakeTap = nullptr;  // what the tutorial's press check watches
    MobileButton* brake =
        MakePedal("Brake", controlsRoot, kBottomRight, {-170, 170}, {240, 240}, "BRAKE", kStop, &brakeTap);
    // Relies on the pedal's first child carrying the Text of its caption; changing the child order
    // in MakePedal would break this.
    brake->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->fontSize = 44;
    controls->leftButton = leftInput;
    controls->rightButton = rightInput;
    controls->brakeButton = brake;
    gameplay->gasButton = controls->gasButton;
    // Both fields point to the same pedal, so replace them together.
    gameplay->brakeButton = brake;
    gameplay->breakButton = brake;
    gameplay->leftButton = left;
    gameplay->rightButton = right;
    gameplay->pauseButton =
        MakeButton("Pause", controlsRoot, kTopLeft, {75, -75}, {110, 110}, "II", kPanel, 56);
    Shortcut(gameplay->pauseButton.get(), "Pause");
    RectTransform* braking = Node("BrakeIndicator", controlsRoot, kBottom, {0, 150}, {260, 60});
    Fill(braking, kStop);
    Write(Stretch("Label", braking), "BRAKING", 36);
    // Starts hidden; GameplayUI holds it as breakUI.
    braking->gameObject()->SetActive(false);
    gameplay->breakUI = braking->gameObject();
    // Holders of the nitro, slow-motion and stats widgets.
    gameplay->nitroButton =
        Node("NitroButton", controlsRoot, kBottomRight, {-170, 440}, {200, 200})->gameObject();
    gameplay->slowMoButtonUI =
        Node("SlowMoButton", controlsRoot, kBottomRight, {-440, 170}, {200, 200})->gameObject();
    gameplay->statsUI = Node("Stats", controlsRoot, kTopLeft, {300, -200}, {420, 120})->gameObject();
    MakeButton("Horn", controlsRoot, kBottomLeft, {160, 420}, {200, 120}, "LIGHTS", kPanel, 36)
        ->gameObject()
        ->AddComponent<KX_UIHorn>();

    // Besides GameplayUI, the caller gets the two steering inputs, as MobileButtons and not as the
    // Buttons stored above.
    return {gameplay, leftInput, rightInput};
}

}  // namespace raceui
