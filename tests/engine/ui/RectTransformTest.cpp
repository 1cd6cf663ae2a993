/*
 * Checks the arithmetic that places UI rectangles: anchors, pivot and size delta within a parent,
 * the canvas scale for a screen, and the opacity inherited through canvas groups. The tests set
 * these inputs and read back world centres, rectangles, scale factors or effective alpha. A
 * rectangle's result depends on its parent's, so resizing a panel or the screen has to show in
 * what lies beneath it. Most expected numbers are written as sums to show where they come from.
 */
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

class RectTransformTest : public uitest::UITest {};

// The parent covers x 760 to 1160 and y 440 to 640. In the lower-left case the anchor is (760,
// 440), the offset puts the pivot at (770, 460), and half the child's size gives the centre (820,
// 485).
TEST_F(RectTransformTest, AnchoredPositionIsThePivotsOffsetFromTheAnchorPoint) {
    // Parent 400x200 centred on the screen; the child is 100x50.
    RectTransform* parent = Widget("Parent", {960, 540}, {400, 200});
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored;
        Vector2 worldCenter;
        Vector2 size;
    } cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 540}, {100, 50}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {760 + 10 + 50, 440 + 20 + 25}, {100, 50}},
        {"top-right, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {1160 - 5 - 50, 640 - 5 - 25},
         {100, 50}},
        {"stretched across", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {960, 540}, {500, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = RectTransform::Create("Child", parent);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        // Added to the span of the anchors: with anchors at one point the child is 100x50, and
        // stretched over the 400x200 parent it is 500x250.
        rt->SetSizeDelta({100, 50});
        rt->SetAnchoredPosition(c.anchored);
        EXPECT_EQ(rt->anchoredPosition(), c.anchored);
        EXPECT_EQ(rt->size(), c.size);
        Vector3 center = rt->worldCenter();
        EXPECT_EQ(Vector2(center.x, center.y), c.worldCenter);
        EXPECT_TRUE(rt->ContainsScreenPoint(c.worldCenter));
        // A quarter of the way to a point 40 right and 20 down, measured from the same anchor point.
        rt->MoveAnchoredPositionTowards(c.anchored + Vector2(40, -20), 0.25f);
        EXPECT_EQ(rt->anchoredPosition(), c.anchored + Vector2(10, -5));
        DestroyImmediate(rt->gameObject());
    }
}

TEST_F(RectTransformTest, ResizingKeepsAnchoredPositionsAndStretchesChildren) {
    RectTransform* panel = Widget("Panel", {960, 540}, {400, 200});
    RectTransform* bar = RectTransform::Create("Bar", panel);
    bar->SetAnchors({0, 1}, {1, 1});  // along the top edge
    bar->SetPivot({0.5f, 1});
    // The width follows the panel less 20, while the height is fixed because both anchors share
    // one y.
    bar->SetSizeDelta({-20, 30});
    bar->SetAnchoredPosition({0, -10});
    RectTransform* icon = RectTransform::Create("Icon", bar);
    icon->SetAnchoredPosition({5, 0});

    panel->SetSizeDelta({800, 400});
    EXPECT_EQ(bar->anchoredPosition(), Vector2(0, -10));
    // 800 - 20 = 780 wide; the height stays at 30.
    EXPECT_EQ(bar->size(), Vector2(780, 30));
    Rect r = bar->worldRect();
    // Half of 780 to the left of the panel's centre.
    EXPECT_FLOAT_EQ(r.x, 960 - 390);
    // The panel's top is now 540 + 200 = 740, and the bar's pivot, its top edge, hangs 10 below.
    EXPECT_FLOAT_EQ(r.y + r.height, 740 - 10);
    EXPECT_EQ(icon->anchoredPosition(), Vector2(5, 0));

    // Moving the transform moves the anchored position with it.
    bar->SetLocalPosition(bar->localPosition() + Vector3(7, 0, 0));
    EXPECT_EQ(bar->anchoredPosition(), Vector2(7, -10));
    // The icon's centre is also its pivot, so it maps to the local origin wherever the bar has
    // moved.
    EXPECT_EQ(icon->WorldToLocal(icon->worldCenter()), Vector2(0, 0));
}

TEST_F(RectTransformTest, CanvasCoversTheScreenScaledFromTheReferenceResolution) {
    struct Case {
        int width, height;
        float match;
        float scale;
    } cases[] = {
        {1920, 1080, 0.5f, 1}, {960, 540, 0.5f, 0.5f}, {3840, 1080, 0, 2},
        {3840, 1080, 1, 1},    {2400, 1080, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        canvas->matchWidthOrHeight = c.match;
        Screen::SetResolution(c.width, c.height);
        // Applies the new match value and resolution before the scale is read.
        canvas->Refresh();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // Whatever the scale, the canvas in world units must equal the screen in pixels, starting
        // at the origin.
        Rect r = canvas->rectTransform()->worldRect();
        EXPECT_NEAR(r.x, 0, 1e-2f);
        EXPECT_NEAR(r.y, 0, 1e-2f);
        EXPECT_NEAR(r.width, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(r.height, static_cast<float>(c.height), 1e-2f);
    }
    // A canvas with a constant pixel size keeps its scale.
    Canvas* fixed = Canvas::Create("Fixed");
    fixed->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    fixed->constantScaleFactor = 2;
    fixed->Refresh();
    // The screen is still 2400x1080 from the last case, and this mode must ignore it.
    EXPECT_FLOAT_EQ(fixed->scaleFactor(), 2);
}

TEST_F(RectTransformTest, CanvasGroupsMultiplyDownTheTree) {
    RectTransform* outer = Widget("Outer", {500, 500}, {100, 100});
    RectTransform* inner = Widget("Inner", {500, 500}, {100, 100}, outer);
    auto* image = inner->gameObject()->AddComponent<Image>();
    image->color.a = 0.5f;
    outer->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.8f;
    // Image, inner group and outer group multiply: 0.5 * 0.8 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.2f);
    innerGroup->ignoreParentGroups = true;
    // The outer group drops out, leaving 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.4f);
    innerGroup->SetEnabled(false);
    // A disabled group loses its alpha and also its power to shut out parents, so the outer group
    // counts again: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.25f);
    // The canvas is found through the two levels in between.
    EXPECT_EQ(image->canvas(), canvas);
}

}  // namespace
