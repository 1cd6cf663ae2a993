/*
 * Sizes and scales a root canvas to the screen, and works out which canvas a nested one sorts
 * with. Refresh does the fitting and returns early when nothing has changed, so it is cheap to
 * call repeatedly. Awake registers the canvas with the EventSystem, and OnDestroy takes it out
 * again.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace engine {

Canvas* Canvas::Create(std::string name, int sortingOrder) {
    RectTransform* rt = RectTransform::Create(std::move(name));
    auto* canvas = rt->gameObject()->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->Refresh();
    return canvas;
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(gameObject());
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject()->parentObject(); p; p = p->parentObject())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // Climbs one canvas at a time and stops at the first with overrideSorting, or at the topmost
    // one.
    const Canvas* c = this;
    while (!c->overrideSorting) {
        GameObject* p = c->gameObject()->parentObject();
        Canvas* above = p ? p->GetComponentInParent<Canvas>() : nullptr;
        if (!above) break;
        c = above;
    }
    return const_cast<Canvas*>(c);
}

int Canvas::effectiveSortingOrder() const {
    return rootCanvas()->sortingOrder;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return 1;
    return RootScaleFactor();
}

float Canvas::RootScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float lw = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    // Blending in log space makes double and half size cancel out. For a 3840x1080 screen and a
    // 1920x1080 reference, lw is 1 and lh is 0, so a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * Mathf::Clamp01(matchWidthOrHeight));
}

void Canvas::Refresh() {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float s = RootScaleFactor();
    Vector2 size(static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s);
    // The rect's own size is compared too, so a size changed from outside is put back even when
    // screen and scale are the same.
    if (appliedScreenVersion_ == Screen::version() && appliedScale_ == s && appliedSize_ == size &&
        rt->sizeDelta() == size)
        return;
    appliedScreenVersion_ = Screen::version();
    appliedScale_ = s;
    appliedSize_ = size;
    // With both anchors on one point the parent adds nothing, so sizeDelta is the full size. At
    // 3840x1080 and scale 1.41 that is about 2715x764 units, centred at (1920, 540).
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetLocalScale({s, s, 1});
    rt->SetLocalRotation(Quaternion::identity());
    rt->SetLocalPosition(
        {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0});
}

void Canvas::Awake() {
    if (!rectTransform())
        Log::Warning("Canvas on \"{0}\" needs a RectTransform (RectTransform::Create)", name());
    // The number returned breaks ties between canvases of equal sorting order.
    registration_ = EventSystem::Get().RegisterCanvas(this);
}

void Canvas::OnEnable() {
    Refresh();
}

void Canvas::OnDestroy() {
    // Both lookups may come back null, for instance while the engine shuts down, and then there is
    // nothing to unregister from.
    if (Engine* e = Engine::TryCurrent())
        if (auto* events = e->FindSystem<EventSystem>()) events->UnregisterCanvas(this);
}

}  // namespace engine
