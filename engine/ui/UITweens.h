// Tween helpers for UI widgets. Each tween has the widget component as its target
// (Tweens::KillTweensOf(image)) and is linked to it, so it dies with the widget's object. A null
// widget gives an empty tween handle (and an error line).
#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

// ---- RectTransform -----------------------------------------------------------------------------
// snapping rounds the written position to whole units.
Tween TweenAnchorPos(RectTransform* rt, Vector2 to, float duration, bool snapping = false);
Tween TweenAnchorPosX(RectTransform* rt, float to, float duration, bool snapping = false);
Tween TweenAnchorPosY(RectTransform* rt, float to, float duration, bool snapping = false);
Tween TweenSizeDelta(RectTransform* rt, Vector2 to, float duration);
Tween TweenPunchAnchorPos(RectTransform* rt, Vector2 punch, float duration, int vibrato = 10,
                          float elasticity = 1);
Tween TweenShakeAnchorPos(RectTransform* rt, float duration, Vector2 strength, int vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true,
                          bool fullyRandom = false);

// ---- CanvasGroup -------------------------------------------------------------------------------
Tween TweenFade(CanvasGroup* group, float to, float duration);

// ---- Image ---------------------------------------------------------------------------------------
Tween TweenColor(Graphic* graphic, Color to, float duration);  // images and texts
Tween TweenFade(Graphic* graphic, float to, float duration);   // alpha only, keeping r, g, b
Tween TweenFillAmount(Image* image, float to, float duration);

// ---- Text ----------------------------------------------------------------------------------------
Tween TweenFontSize(Text* text, float to, float duration);

// ---- controls ------------------------------------------------------------------------------------
Tween TweenValue(Slider* slider, float to, float duration);  // through SetValue (notifies)
Tween TweenNormalizedPos(ScrollRect* scroll, Vector2 to, float duration);
Tween TweenHorizontalNormalizedPos(ScrollRect* scroll, float to, float duration);
Tween TweenVerticalNormalizedPos(ScrollRect* scroll, float to, float duration);

}  // namespace engine
