/*
 * Makes the small UI pieces that the race screens are composed of. Node and Stretch create placed
 * rectangles, Fill and Write put a picture or a caption on one, and the larger makers combine
 * these into buttons, gauges, pedals and popup cards. A picture takes touches only on request and
 * a caption never does. Two behaviours act later, at run time: one hides a canvas group when the
 * player's race ends, the other shows an object while a text is filled.
 */
#include "scenes/race/RaceUIWidgets.h"

#include "engine/vehicle/MobileButton.h"
#include "game/foundation/KX_UIKeyEnter.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/PedalUI.h"

using namespace engine;

namespace raceui {

// Both anchors are the same point, so `size` is the full size and `pos` runs from that point to
// the rectangle's centre. With kTopRight, size {200, 100} and pos {-100, -50} the rectangle sits
// flush in the parent's corner.
RectTransform* Node(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* Stretch(const std::string& name, Transform* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsets({0, 0}, {0, 0});
    return rt;
}

Image* Fill(RectTransform* rt, Color color, bool takesTouches) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = takesTouches;
    return image;
}

Text* Write(RectTransform* rt, const std::string& s, float fontSize, Color color, TextAnchor align) {
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = s;
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = align;
    text->raycastTarget = false;
    return text;
}

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            const std::string& s, float fontSize, Color color, TextAnchor align) {
    return Write(Node(name, parent, anchor, pos, size), s, fontSize, color, align);
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& caption, Color color, float fontSize) {
    RectTransform* rt = Node(name, parent, anchor, pos, size);
    Fill(rt, color, true);
    auto* button = rt->gameObject()->AddComponent<Button>();
    Write(Stretch("Label", rt), caption, fontSize);
    return button;
}

Slider* MakeSlider(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   float max, Color color, float value) {
    RectTransform* rt = Node(name, parent, anchor, pos, size);
    Fill(rt, Color{0, 0, 0, 0.5f});
    RectTransform* fill = Stretch("Fill", rt);
    Fill(fill, color);
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    slider->interactable = false;  // a gauge, not a control
    slider->fillRect = fill;
    // The range is set first so that the value is applied against the right maximum; the silent
    // setter raises no change event while the gauge is being built.
    slider->SetMaxValue(max);
    slider->SetValueWithoutNotify(value);
    return slider;
}

void Shortcut(Button* button, const char* input) {
    button->gameObject()->AddComponent<KX_UIKeyEnter>()->inputName = input;
}

MobileButton* MakePedal(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                        const std::string& icon, Color color, Button** buttonOut) {
    RectTransform* rt = Node(name, parent, anchor, pos, size);
    Fill(rt, color, true);
    Write(Stretch("Icon", rt), icon, 64);  // the first child: the icon
    auto* input = rt->gameObject()->AddComponent<MobileButton>();
    if (buttonOut) *buttonOut = rt->gameObject()->AddComponent<Button>();
    rt->gameObject()->AddComponent<PedalUI>()->control = input;
    return input;
}

Card MakeCard(const std::string& name, Transform* canvas, Vector2 size) {
    RectTransform* root = Stretch(name, canvas);
    Fill(root, kDim, true);  // the dim takes every touch: nothing under the popup reacts
    RectTransform* card = Node("Card", root, kCenter, {0, 0}, size);
    Image* sweep = Fill(card, Color::white());
    sweep->type = Image::Type::Filled;
    sweep->fillMethod = Image::FillMethod::Horizontal;
    return {root, card, sweep};
}

void HideOnRaceEnd::OnEnable() {
    // The group is looked up when the event comes, so it may be added after this behaviour; the
    // token is kept for OnDisable.
    token_ = KX_PlayerHandler::OnPlayerDied.Add(
        this, [this](KX_PlayerHandler*, KX_PlayerHandler::Scores, KX_PlayerHandler::LevelFailedReason) {
            if (auto* group = GetComponent<CanvasGroup>()) {
                group->alpha = 0;
                // Zero alpha only makes the group invisible; without this its pictures would still
                // catch touches.
                group->blocksRaycasts = false;
                group->interactable = false;
            }
        });
}

void HideOnRaceEnd::OnDisable() {
    // The handler captures `this`, so it must not outlive the enabled state.
    KX_PlayerHandler::OnPlayerDied.Remove(token_);
    token_ = {};
}

namespace {

class ShownWhileWritten : public Behaviour {
public:
    Ref<Text> text;
    Ref<GameObject> target;
    // Runs after the frame's Update calls, so a text written there shows its target in the same
    // frame. A text that is gone counts as empty and hides the target.
    void LateUpdate() override {
        if (!target) return;
        const bool written = text && !text->text.empty();
        if (target->activeSelf() != written) target->SetActive(written);
    }
};

}  // namespace

void ShowWhileWritten(GameObject* target, Text* text) {
    // The watcher sits on the readout's parent, which stays active while the caption comes and goes.
    auto* watch = text->transform()->parent()->gameObject()->AddComponent<ShownWhileWritten>();
    watch->text = text;
    watch->target = target;
    // Starts hidden, so an empty readout doesn't flash up before the watcher's first LateUpdate.
    target->SetActive(false);
}

}  // namespace raceui
