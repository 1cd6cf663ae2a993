/*
 * Animates one property of a UI component at a time by giving the tween engine a pair of lambdas,
 * one reading the property and one writing it. Every factory takes the same path: Check turns a
 * null widget into an empty handle, Tweens::To, Punch or Shake builds the tween, and Own ties it
 * to the component. The lambdas hold the raw widget pointer, so they depend on that tie to stop
 * before the widget is gone.
 */
#include "engine/ui/UITweens.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// `what` is the public function's name, so the log line tells which call got the null. The caller
// must return on false, before a lambda captures the pointer.
bool Check(const void* p, const char* what) {
    if (p) return true;
    Log::Error("{0}: no widget to animate", what);
    return false;
}

// The setters write through a raw pointer, so a tween that skipped this step would have nothing
// here to stop it writing to a destroyed widget.
Tween Own(Tween t, Component* c) {
    return t.SetTarget(c).LinkTo(c);
}

// Each axis is rounded on its own, halves away from zero: (2.5, -2.5) becomes (3, -3).
Vector2 Snap(Vector2 v, bool snapping) {
    return snapping ? Vector2(std::round(v.x), std::round(v.y)) : v;
}

}  // namespace

Tween TweenAnchorPos(RectTransform* rt, Vector2 to, float duration, bool snapping) {
    if (!Check(rt, "TweenAnchorPos")) return {};
    return Own(
        Tweens::To([rt] { return rt->anchoredPosition(); },
                   [rt, snapping](Vector2 v) { rt->SetAnchoredPosition(Snap(v, snapping)); }, to, duration),
        rt);
}

// Uses the accessors for x alone, so it can be paired with TweenAnchorPosY to give each axis its
// own duration.
Tween TweenAnchorPosX(RectTransform* rt, float to, float duration, bool snapping) {
    if (!Check(rt, "TweenAnchorPosX")) return {};
    return Own(Tweens::To([rt] { return rt->anchoredPosition().x; },
                          [rt, snapping](float v) { rt->SetAnchoredPositionX(snapping ? std::round(v) : v); },
                          to, duration),
               rt);
}

Tween TweenAnchorPosY(RectTransform* rt, float to, float duration, bool snapping) {
    if (!Check(rt, "TweenAnchorPosY")) return {};
    return Own(Tweens::To([rt] { return rt->anchoredPosition().y; },
                          [rt, snapping](float v) { rt->SetAnchoredPositionY(snapping ? std::round(v) : v); },
                          to, duration),
               rt);
}

Tween TweenSizeDelta(RectTransform* rt, Vector2 to, float duration) {
    if (!Check(rt, "TweenSizeDelta")) return {};
    return Own(
        Tweens::To([rt] { return rt->sizeDelta(); }, [rt](Vector2 v) { rt->SetSizeDelta(v); }, to, duration),
        rt);
}

// Punch works on Vector3, so the 2D position is widened for the getter and the punch vector alike.
Tween TweenPunchAnchorPos(RectTransform* rt, Vector2 punch, float duration, int vibrato, float elasticity) {
    if (!Check(rt, "TweenPunchAnchorPos")) return {};
    return Own(Tweens::Punch([rt] { return Vector3(rt->anchoredPosition()); },
                             [rt](Vector3 v) {
                                 // The z of the punched value is dropped, as an anchored position
                                 // has two axes.
                                 rt->SetAnchoredPosition({v.x, v.y});
                             },
                             Vector3(punch), duration, vibrato, elasticity),
               rt);
}

// With snapping, a small strength can vanish: around a whole position, an offset of 0.4 rounds
// back to the start.
Tween TweenShakeAnchorPos(RectTransform* rt, float duration, Vector2 strength, int vibrato, float randomness,
                          bool snapping, bool fadeOut, bool fullyRandom) {
    if (!Check(rt, "TweenShakeAnchorPos")) return {};
    return Own(Tweens::Shake([rt] { return Vector3(rt->anchoredPosition()); },
                             [rt, snapping](Vector3 v) {
                                 rt->SetAnchoredPosition(Snap({v.x, v.y}, snapping));
                             },
                             duration, Vector3(strength), vibrato, randomness, fadeOut, fullyRandom),
               rt);
}

Tween TweenFade(CanvasGroup* group, float to, float duration) {
    if (!Check(group, "TweenFade")) return {};
    return Own(
        Tweens::To([group] { return group->alpha; }, [group](float v) { group->alpha = v; }, to, duration),
        group);
}

// Writes all four channels, alpha included, so running it together with TweenFade on the same
// graphic makes both fight over alpha.
Tween TweenColor(Graphic* graphic, Color to, float duration) {
    if (!Check(graphic, "TweenColor")) return {};
    return Own(Tweens::To([graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; },
                          to, duration),
               graphic);
}

Tween TweenFade(Graphic* graphic, float to, float duration) {
    if (!Check(graphic, "TweenFade")) return {};
    return Own(Tweens::To([graphic] { return graphic->color.a; },
                          [graphic](float a) { graphic->color.a = a; }, to, duration),
               graphic);
}

Tween TweenFillAmount(Image* image, float to, float duration) {
    if (!Check(image, "TweenFillAmount")) return {};
    return Own(Tweens::To([image] { return image->fillAmount(); },
                          [image](float v) { image->SetFillAmount(v); }, to, duration),
               image);
}

Tween TweenFontSize(Text* text, float to, float duration) {
    if (!Check(text, "TweenFontSize")) return {};
    return Own(
        Tweens::To([text] { return text->fontSize; }, [text](float v) { text->fontSize = v; }, to, duration),
        text);
}

// Each step goes through SetValue, so listeners can meet the in-between values and not just the
// final one.
Tween TweenValue(Slider* slider, float to, float duration) {
    if (!Check(slider, "TweenValue")) return {};
    return Own(Tweens::To([slider] { return slider->value(); }, [slider](float v) { slider->SetValue(v); },
                          to, duration),
               slider);
}

// Drives both axes in one write, so it competes with a single-axis scroll tween running on the
// same ScrollRect.
Tween TweenNormalizedPos(ScrollRect* scroll, Vector2 to, float duration) {
    if (!Check(scroll, "TweenNormalizedPos")) return {};
    return Own(Tweens::To([scroll] { return scroll->normalizedPosition(); },
                          [scroll](Vector2 v) { scroll->SetNormalizedPosition(v); }, to, duration),
               scroll);
}

Tween TweenHorizontalNormalizedPos(ScrollRect* scroll, float to, float duration) {
    if (!Check(scroll, "TweenHorizontalNormalizedPos")) return {};
    return Own(Tweens::To([scroll] { return scroll->horizontalNormalizedPosition(); },
                          [scroll](float v) { scroll->SetHorizontalNormalizedPosition(v); }, to, duration),
               scroll);
}

Tween TweenVerticalNormalizedPos(ScrollRect* scroll, float to, float duration) {
    if (!Check(scroll, "TweenVerticalNormalizedPos")) return {};
    return Own(Tweens::To([scroll] { return scroll->verticalNormalizedPosition(); },
                          [scroll](float v) { scroll->SetVerticalNormalizedPosition(v); }, to, duration),
               scroll);
}

}  // namespace engine
