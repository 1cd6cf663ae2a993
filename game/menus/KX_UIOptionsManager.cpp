/*
 * Connects the buttons and sliders of a settings panel to GameSettings, which holds the values;
 * the panel keeps no copy of them. Each control leads to a setter that stores the new value
 * through GameSettings and then calls ShowStored, which redraws every control from what is stored.
 * The step buttons go the same way through Step. Since the display is always read back, it also
 * shows changes made elsewhere when the panel opens.
 */
#include "game/menus/KX_UIOptionsManager.h"

#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "game/foundation/SaveKeys.h"
#include "game/menus/GameSettings.h"

namespace {

// Lit buttons get near-black text and unlit ones white, so the label stays readable on both
// colours. A missing button, image or text is skipped, which lets a scene leave controls out.
void Light(const engine::Ref<engine::Button>& b, bool on, engine::Color onColor, engine::Color offColor) {
    if (!b) return;
    if (auto* img = b->GetComponent<engine::Image>()) img->color = on ? onColor : offColor;
    if (auto* t = b->GetComponentInChildren<engine::Text>())
        t->color = on ? engine::Color{0.08f, 0.1f, 0.16f, 1} : engine::Color::white();
}

void Caption(const engine::Ref<engine::Button>& b, const char* text) {
    if (!b) return;
    if (auto* t = b->GetComponentInChildren<engine::Text>()) t->text = text;
}

// Rounds before the cast, because a float such as 0.7 may be stored slightly low and plain
// truncation could then show one percent too little.
std::string Percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100))) + " %";
}

}  // namespace

KX_UIOptionsManager::KX_UIOptionsManager() {
    RegisterMethod("ShowStored", [this] { ShowStored(); });
}

void KX_UIOptionsManager::Start() {
    BasePanel::Start();
    for (int i = 0; i < 4; ++i)
        if (controlButtons[i])
            controlButtons[i]->onClick.AddListener(this, [this, i] { SetControllerType(i); });
    for (int i = 0; i < 3; ++i)
        if (qualityButtons[i]) qualityButtons[i]->onClick.AddListener(this, [this, i] { SetQuality(i); });
    // The stored value is read at the moment of the click, so the button flips the current setting
    // even if something else changed it since the last redraw.
    if (antiAliasingButton)
        antiAliasingButton->onClick.AddListener(
            this, [this] { SetAntiAliasing(!GameSettings::Effect(SaveKeys::kAntiAliasing)); });
    if (shadowsButton)
        shadowsButton->onClick.AddListener(this,
                                           [this] { SetShadows(!GameSettings::Effect(SaveKeys::kShadows)); });
    for (int k = 0; k < kSliders; ++k) {
        SliderRow& row = sliders[k];
        // A fresh constant for each pass, captured by value, so every listener keeps its own
        // slider kind after the loop ends.
        const auto kind = static_cast<SliderKind>(k);
        if (row.slider)
            row.slider->onValueChanged.AddListener(this, [this, kind](float v) {
                switch (kind) {
                    case SliderKind::DrawDistance:
                        return SetDrawDistance(v);
                    case SliderKind::SoundVolume:
                        return SetSoundVolume(v);
                    case SliderKind::MusicVolume:
                        return SetMusicVolume(v);
                }
            });
        if (row.less) row.less->onClick.AddListener(this, [this, kind] { Step(kind, -1); });
        if (row.more) row.more->onClick.AddListener(this, [this, kind] { Step(kind, 1); });
    }
    ShowStored();
}

void KX_UIOptionsManager::Open() {
    BasePanel::Open();
    ShowStored();
}

void KX_UIOptionsManager::SetControllerType(int type) {
    GameSettings::SetControllerType(type);
    ShowStored();
}

void KX_UIOptionsManager::SetQuality(int level) {
    GameSettings::SetQualityLevel(level);
    ShowStored();
}

void KX_UIOptionsManager::SetAntiAliasing(bool on) {
    GameSettings::SetEffect(SaveKeys::kAntiAliasing, on);
    ShowStored();
}

void KX_UIOptionsManager::SetShadows(bool on) {
    GameSettings::SetEffect(SaveKeys::kShadows, on);
    ShowStored();
}

void KX_UIOptionsManager::SetDrawDistance(float distance) {
    GameSettings::SetDrawDistance(distance);
    ShowStored();
}

void KX_UIOptionsManager::SetSoundVolume(float volume) {
    GameSettings::SetSoundVolume(volume);
    ShowStored();
}

void KX_UIOptionsManager::SetMusicVolume(float volume) {
    GameSettings::SetMusicVolume(volume);
    ShowStored();
}

// Finds the nearest grid line first and then moves one step from it. A distance of 330 gives 6.6,
// rounded to 7, so up leads to 400 and down to 300. Only the sign of direction counts, and 0 steps
// down.
void KX_UIOptionsManager::Step(SliderKind kind, int direction) {
    const float d = static_cast<float>(direction > 0 ? 1 : -1);
    switch (kind) {
        case SliderKind::DrawDistance: {
            // Steps land on whole multiples, so a dragged value comes back onto the grid.
            const float now = static_cast<float>(GameSettings::DrawDistance());
            const float next = (std::round(now / kDistanceStep) + d) * kDistanceStep;
            return SetDrawDistance(next);
        }
        case SliderKind::SoundVolume:
            // Adding a whole step before rounding gives the same grid: 0.73 becomes 7.3, then 8.3
            // going up, which rounds to 8 and gives 0.8; going down gives 0.6.
            return SetSoundVolume(std::round(GameSettings::SoundVolume() / kVolumeStep + d) * kVolumeStep);
        case SliderKind::MusicVolume:
            return SetMusicVolume(std::round(GameSettings::MusicVolume() / kVolumeStep + d) * kVolumeStep);
    }
}

void KX_UIOptionsManager::ShowStored() {
    const int control = GameSettings::ControllerType();
    // Comparing each index with the stored one lights at most one button; a stored value outside
    // the range lights none.
    for (int i = 0; i < 4; ++i)
        Light(controlButtons[i], i == control, onColor, offColor);
    const int quality = GameSettings::QualityLevel();
    for (int i = 0; i < 3; ++i)
        Light(qualityButtons[i], i == quality, onColor, offColor);
    const bool aa = GameSettings::Effect(SaveKeys::kAntiAliasing),
               shadows = GameSettings::Effect(SaveKeys::kShadows);
    Light(antiAliasingButton, aa, onColor, offColor);
    Caption(antiAliasingButton, aa ? "ON" : "OFF");
    Light(shadowsButton, shadows, onColor, offColor);
    Caption(shadowsButton, shadows ? "ON" : "OFF");

    // The order must match SliderKind, because the index k picks both the slider row and its
    // value.
    const float values[kSliders] = {static_cast<float>(GameSettings::DrawDistance()),
                                    GameSettings::SoundVolume(), GameSettings::MusicVolume()};
    for (int k = 0; k < kSliders; ++k) {
        SliderRow& row = sliders[k];
        // A notifying set would run the onValueChanged listener, which stores the value and calls
        // ShowStored again from inside this loop.
        if (row.slider) row.slider->SetValueWithoutNotify(values[k]);
        if (row.value)
            row.value->text = k == static_cast<int>(SliderKind::DrawDistance)
                                  ? std::to_string(static_cast<int>(values[k])) + " m"
                                  : Percent(values[k]);
    }
}
