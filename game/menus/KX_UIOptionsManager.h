// The settings screen: the control type (touch buttons, tilt, steering wheel, joystick), the quality
// level, anti-aliasing and shadows, the draw distance and the effect and music volumes. Every
// control is a button or a slider, and each slider has a step button on either side, so the
// keyboard and a pad reach everything a touch does. A change goes through GameSettings: saved,
// applied and announced at once. Opening the screen shows the saved state without writing it back.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/BasePanel.h"

class KX_UIOptionsManager : public BasePanel {
public:
    enum class SliderKind { DrawDistance = 0, SoundVolume, MusicVolume };
    static constexpr int kSliders = 3;

    struct SliderRow {
        engine::Ref<engine::Slider> slider;
        engine::Ref<engine::Text> value;
        engine::Ref<engine::Button> less, more;
    };

    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<engine::Button> controlButtons[4];  // touch, tilt, steering wheel, joystick
    engine::Ref<engine::Button> qualityButtons[3];  // low, medium, high
    engine::Ref<engine::Button> antiAliasingButton, shadowsButton;
    SliderRow sliders[kSliders];  // in SliderKind order
    engine::Color offColor{0.16f, 0.45f, 0.95f, 1}, onColor{1, 0.76f, 0.1f, 1};

    // What one press of a step button moves a slider by.
    static constexpr float kDistanceStep = 50, kVolumeStep = 0.1f;

    KX_UIOptionsManager();
    void Start() override;
    void Open() override;

    void SetControllerType(int type);
    void SetQuality(int level);
    void SetAntiAliasing(bool on);
    void SetShadows(bool on);
    void SetDrawDistance(float distance);
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    // One step of slider `kind` up (+1) or down (-1).
    void Step(SliderKind kind, int direction);

    // Puts the saved settings on the controls (sliders without notifying).
    void ShowStored();
};
