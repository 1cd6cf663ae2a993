// The base of everything a canvas draws: a colour, whether it takes touches (raycastTarget) and the
// rectangle it fills. A disabled graphic is neither drawn nor hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The object's RectTransform (null, with a warning at Awake, on a plain transform).
    RectTransform* rectTransform() const;
    // The nearest canvas up the tree, or null.
    Canvas* canvas() const;
    // colour alpha times the canvas groups above (what the renderer draws).
    float EffectiveAlpha() const;
    // The colour with the alpha set, keeping r, g and b.
    void SetAlpha(float a) { color.a = a; }

    void Awake() override;
};

}  // namespace engine
