/*
 * Looks up the rectangle, the canvas and the group alpha afresh on each call, so moving the object
 * in the tree needs no cache refresh here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::EffectiveAlpha(gameObject());
}

void Graphic::Awake() {
    // Only warns; the graphic stays in place, so callers of rectTransform() must handle null.
    if (!rectTransform())
        Log::Warning("\"{0}\" has a UI graphic but a plain transform; make it with RectTransform::Create",
                     name());
}

}  // namespace engine
