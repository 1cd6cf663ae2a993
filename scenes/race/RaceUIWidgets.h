// The widget makers and the look shared by the race scene's screen builders: anchors, colours,
// canvas sort orders, labels, buttons, gauges, pedals and popup cards on the 1920x1080 canvas.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace engine {
class MobileButton;
}

namespace raceui {

using engine::Color;
using engine::Vector2;

inline constexpr Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f}, kCenter{0.5f, 0.5f},
    kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

inline constexpr Color kPanel{0.05f, 0.07f, 0.12f, 0.72f};
inline constexpr Color kDim{0, 0, 0, 0.6f};
inline constexpr Color kInk{0.08f, 0.1f, 0.16f, 1};
inline constexpr Color kAccent{1, 0.76f, 0.1f, 1};
inline constexpr Color kGo{0.2f, 0.85f, 0.35f, 1};
inline constexpr Color kStop{0.9f, 0.2f, 0.2f, 1};
inline constexpr Color kButton{0.16f, 0.45f, 0.95f, 1};

// Sort orders of the race's canvases: HUD and controls, cinema (bars, countdown, flash), popups, fade.
inline constexpr int kHudOrder = 0, kCinemaOrder = 5, kPopupOrder = 10, kFadeOrder = 100;

engine::RectTransform* Node(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                            Vector2 size);
engine::RectTransform* Stretch(const std::string& name, engine::Transform* parent);
engine::Image* Fill(engine::RectTransform* rt, Color color, bool takesTouches = false);
engine::Text* Write(engine::RectTransform* rt, const std::string& s, float fontSize,
                    Color color = Color::white(),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
engine::Text* Label(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                    Vector2 size, const std::string& s, float fontSize, Color color = Color::white(),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                           Vector2 size, const std::string& caption, Color color = kButton,
                           float fontSize = 44);
engine::Slider* MakeSlider(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                           Vector2 size, float max, Color color, float value = 0);
// A key for a button (the window's input names: "Submit" is Enter, "Cancel" and "Pause" are
// Escape); it presses the button when a tap could.
void Shortcut(engine::Button* button, const char* input);
// A pedal or steering button: a picture that holds its own car input while pressed.
engine::MobileButton* MakePedal(const std::string& name, engine::Transform* parent, Vector2 anchor,
                                Vector2 pos, Vector2 size, const std::string& icon, Color color,
                                engine::Button** buttonOut = nullptr);

template <class T>
T* FindInScene(engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// A popup card: the full-screen dim, the card (its sweep picture) and a title.
struct Card {
    engine::RectTransform* root;
    engine::RectTransform* card;
    engine::Image* sweep;
};
Card MakeCard(const std::string& name, engine::Transform* canvas, Vector2 size);

// Fades its object's canvas group out (and lets touches through) when the player car's race ends,
// so the end-of-race screens have the race to themselves.
class HideOnRaceEnd : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::EventToken token_{};
};

// Shows `target` exactly while `text` holds something (a caption for a readout that only some
// races write).
void ShowWhileWritten(engine::GameObject* target, engine::Text* text);

}  // namespace raceui
