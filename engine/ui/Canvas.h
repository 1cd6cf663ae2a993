// The root of a UI tree. A root canvas in screen-space mode covers the screen: its RectTransform is
// placed at the screen centre with the screen's size divided by the scale factor, scaled by the scale
// factor, so that world coordinates under it are screen pixels (origin bottom-left) and layouts are
// written for the reference resolution (1920x1080 by default).
//
// Scale with screen size: scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight).
// Constant pixel size: scale = scaleFactor.
//
// Draw and hit order: canvases by sortingOrder (lower first), then in the order they were made; inside
// a canvas, depth first, later siblings over earlier ones. A nested canvas draws with its parent
// canvas unless overrideSorting, when it sorts by its own sortingOrder.
// The settings are read at the start of every frame (and when the canvas is enabled, when the
// screen size changes, or on Refresh()).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    // Makes a root UI object with a canvas (screen-space overlay, reference resolution 1920x1080).
    static Canvas* Create(std::string name, int sortingOrder = 0);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    float constantScaleFactor = 1;    // ConstantPixelSize

    // The scale from canvas units to screen pixels (1 for nested and world-space canvases).
    float scaleFactor() const;
    bool isRootCanvas() const;
    // The canvas this one draws with (itself when root or override-sorted).
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;
    // The sorting order this canvas draws at (its own when root or override-sorted).
    int effectiveSortingOrder() const;
    int64_t registrationOrder() const { return registration_; }

    // Applies the screen size and the scale settings to a root canvas now.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The scale factor of a root canvas that is not world-space.
    float RootScaleFactor() const;

    int64_t registration_ = 0;
    int appliedScreenVersion_ = -1;
    Vector2 appliedSize_;
    float appliedScale_ = 0;
};

}  // namespace engine
