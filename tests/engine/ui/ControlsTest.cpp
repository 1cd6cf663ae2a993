/*
 * Drives sliders, toggles and scroll views through both their setters and simulated pointer input,
 * then checks the resulting values, visuals and events. The slider fixture records each change
 * notification in one vector, which separates real changes from silent or redundant ones. The
 * scroll fixture builds a tall content under a fixed view and reads the content's anchored
 * position to see how far it has scrolled. Pointer and motion tests advance frames before they
 * check the outcome.
 */
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

class ControlsTest : public uitest::UITest {
protected:
    // The slider is 200 wide and centred on x = 960, so it runs from 860 to 1060; the pointer
    // tests rely on those edges.
    Slider* MakeSlider(float min, float max) {
        RectTransform* rt = Widget("Slider", {960, 540}, {200, 20});
        rt->gameObject()->AddComponent<Image>();
        auto* s = rt->gameObject()->AddComponent<Slider>();
        s->SetMinValue(min);
        s->SetMaxValue(max);
        RectTransform* fill = RectTransform::Create("Fill", rt);
        // With no extra size the fill is exactly as large as its anchors span, so moving anchorMax
        // is what shows the value.
        fill->SetSizeDelta({0, 0});
        s->fillRect = fill;
        // Attached after the range is set, so that setup leaves nothing in changes.
        s->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        return s;
    }
    std::vector<float> changes;
};

TEST_F(ControlsTest, SliderKeepsItsValueInRangeAndNotifiesChanges) {
    Slider* s = MakeSlider(0, 100);
    // Clamped to 100, which becomes the first recorded change.
    s->SetValue(150);
    EXPECT_FLOAT_EQ(s->value(), 100);
    s->SetValue(100);  // no change, no event
    s->SetValueWithoutNotify(40);
    EXPECT_FLOAT_EQ(s->value(), 40);
    // 40 in a range of 0 to 100 gives 0.4; the fill must follow even though the value was set
    // silently.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.4f);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax().x, 0.4f);
    s->SetMaxValue(200);  // raising the maximum keeps the value
    EXPECT_FLOAT_EQ(s->value(), 40);
    s->SetMaxValue(30);  // lowering it below clamps, and that is a change
    EXPECT_FLOAT_EQ(s->value(), 30);
    s->SetWholeNumbers(true);
    // Rounds to 13 because whole numbers are on.
    s->SetValue(12.6f);
    EXPECT_FLOAT_EQ(s->value(), 13);
    EXPECT_EQ(changes, (std::vector<float>{100, 30, 13}));

    // Minimum and maximum are equal, so the range is zero and the normalised value has to be 0
    // instead of a division by zero.
    Slider* empty = MakeSlider(5, 5);
    EXPECT_FLOAT_EQ(empty->normalizedValue(), 0);
}

TEST_F(ControlsTest, SliderFollowsThePointerWhenInteractable) {
    Slider* s = MakeSlider(0, 1);
    // x = 910 is 50 of the 200 pixels from the left edge, hence 0.25.
    events().PointerDown({960 - 50, 540});  // a quarter along
    Frames(1);
    EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
    events().PointerMove({960 + 80, 540});
    events().PointerMove({960 + 100, 540});
    events().PointerUp({960 + 100, 540});
    Frames(1);
    EXPECT_NEAR(s->value(), 1, 1e-4f);
    s->interactable = false;
    // A tap on the left edge would set 0 if the slider still reacted.
    Tap({960 - 100, 540});
    EXPECT_NEAR(s->value(), 1, 1e-4f);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndSetsSilentlyOnRequest) {
    Image* box = ImageAt("Shadows", {300, 300}, {50, 50});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = ImageAt("Check", {300, 300}, {30, 30}, box->transform());
    // The mark lies over the box, so it is taken out of hit testing and the tap lands on the box
    // itself.
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(toggle->isOn());

    Tap({300, 300});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOnWithoutNotify(true);
    // The silent setter skips the event but still has to update the graphic.
    EXPECT_TRUE(check->enabled());
    toggle->SetIsOn(true);  // unchanged: no event
    toggle->SetIsOn(false);
    toggle->interactable = false;
    Tap({300, 300});
    EXPECT_FALSE(toggle->isOn());
    // One entry from the first tap and one from SetIsOn(false); the silent, unchanged and
    // non-interactable attempts add none.
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

// Content pinned by its top edge in a view a third of its height: anchored y = 0 shows the top and
// y = 800 (1200 - 400) the bottom.
class ScrollRectTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // A 400x400 view over content 400x1200, anchored to the view's top.
        RectTransform* view = Widget("View", {960, 540}, {400, 400});
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = RectTransform::Create("Content", view);
        content->SetAnchors({0.5f, 1}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({400, 1200});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->horizontal = false;
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, NormalisedPositionMapsTheContentRange) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);  // showing the top
    // Normalised position runs against anchored y: 1 is y = 0, 0.5 is y = 400 and 0 is y = 800.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);  // no room to scroll sideways
}

TEST_F(ScrollRectTest, DraggingMovesTheContentAndInertiaCarriesItOn) {
    events().PointerDown({960, 500});
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        // One step per frame gives the view a steady 20 pixels a frame from which to derive a
        // velocity.
        events().PointerMove({960, 500 + 20.0f * i});
        Frames(1);
    }
    EXPECT_TRUE(scroll->dragging());
    float afterDrag = content->anchoredPosition().y;
    // The pointer travelled 200, but the first 20 went into starting the drag, leaving 180.
    EXPECT_NEAR(afterDrag, 180, 1e-2f);  // it follows from where the drag began (20 px in)
    events().PointerUp({960, 700});
    Frames(1);
    EXPECT_GT(scroll->velocity().y, 100);
    Frames(30);
    float coasted = content->anchoredPosition().y;
    EXPECT_GT(coasted, afterDrag + 50);
    Frames(600);
    // Compared exactly, so the slowing must end at zero and not merely come close to it.
    EXPECT_EQ(scroll->velocity(), Vector2::zero());  // slowed to a stop

    // Pulled past the top, elastic movement brings it back.
    scroll->SetVerticalNormalizedPosition(1);
    // Clears any remaining speed, so that the return below is due to elasticity alone.
    scroll->StopMovement();
    // A negative y puts the content's top 150 below the view's top, outside the 0 to 800 range.
    content->SetAnchoredPosition({0, -150});
    Frames(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    events().PointerDown({960, 500});
    // Pulling downwards at the top would make y negative; clamped movement holds it at 0 during
    // the drag itself.
    events().PointerMove({960, 400});
    events().PointerMove({960, 300});
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

}  // namespace
