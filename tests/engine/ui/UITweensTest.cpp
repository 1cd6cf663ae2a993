/*
 * Checks that tweens started from code, and those configured through a TweenAnimation component,
 * change widget values at the right time and stop when killed or when their widget is destroyed.
 * Each test builds widgets with the UITest fixture, starts tweens, then advances a fixed number of
 * frames and compares the value with the point a linear ease should have reached. Bad targets are
 * tested through captured error logs.
 */
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// Thirty of these steps are half a second, the midpoint of a one-second tween.
constexpr float kFrame = 1.0f / 60.0f;

class UITweensTest : public uitest::UITest {};

TEST_F(UITweensTest, HelpersAnimateTheirWidgetAndTargetIt) {
    Image* image = ImageAt("Icon", {500, 500}, {100, 100});
    RectTransform* rt = image->rectTransform();
    rt->SetAnchoredPosition({0, 0});
    image->color = Color{0.2f, 0.4f, 0.6f, 1};
    auto* group = image->gameObject()->AddComponent<CanvasGroup>();

    TweenAnchorPos(rt, {100, -50}, 1).SetEase(Ease::Linear);
    TweenFade(group, 0, 1).SetEase(Ease::Linear);
    // The cast selects the Graphic overload, which fades the alpha of the image's colour, not that
    // of the CanvasGroup on the same object.
    TweenFade(static_cast<Graphic*>(image), 0.5f, 1).SetEase(Ease::Linear);
    TweenFillAmount(image, -3, 1);  // written through the clamp
    Frames(30, kFrame);
    // Half way through: (0, 0) to (100, -50) gives (50, -25), group alpha 1 to 0 gives 0.5, and
    // image alpha 1 to 0.5 gives 0.75.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(50, -25));
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.a, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);  // alpha only
    EXPECT_GE(image->fillAmount(), 0);

    EXPECT_TRUE(Tweens::IsTweening(image));
    // Tweens are matched by the component they were given, not by the game object, though all
    // three targets sit on one object.
    EXPECT_EQ(Tweens::KillTweensOf(image), 2);  // alpha and fill; the group and the rectangle keep theirs
    EXPECT_TRUE(Tweens::IsTweening(group));
    EXPECT_TRUE(Tweens::IsTweening(rt));
    // Now 70 frames, about 1.17 s, have passed. The rectangle has finished, while the killed fade
    // stays at 0.75: a kill neither completes nor rewinds the value.
    Frames(40, kFrame);
    EXPECT_NEAR(image->color.a, 0.75f, 1e-4f);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, -50));

    // A shake ends back where it started.
    TweenShakeAnchorPos(rt, 0.5f, {30, 30}, 10, 90, false, true, true);
    Frames(10, kFrame);
    EXPECT_NE(rt->anchoredPosition(), Vector2(100, -50));
    Frames(30, kFrame);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, -50));
}

TEST_F(UITweensTest, ATweenDiesWithItsWidget) {
    Image* image = ImageAt("Flash", {500, 500}, {100, 100});
    Tween t = TweenColor(image, Color::red(), 1);
    Frames(5, kFrame);
    Destroy(image->gameObject());
    Frames(5, kFrame);
    EXPECT_FALSE(t.IsActive());
    LogCapture cap;
    // The cast is needed to pick an overload for a null pointer. The helper logs an error and
    // returns an invalid tween.
    Tween none = TweenFade(static_cast<CanvasGroup*>(nullptr), 1, 1);
    EXPECT_FALSE(none.valid());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "no widget to animate"));
}

// The event finds its call by a text name, so the method is registered in the constructor, before
// AddCall names it.
class Listener : public Behaviour {
public:
    int completes = 0;
    Listener() {
        RegisterMethod("OnFuelConsumed", [this] { ++completes; });
    }
};

TEST_F(UITweensTest, TweenAnimationPlaysRestartsAndPlaysBackwards) {
    RectTransform* bar = Widget("Bar", {960, 1000}, {1920, 100});
    bar->SetAnchoredPosition({0, 0});
    auto* listener = bar->gameObject()->AddComponent<Listener>();
    auto* anim = bar->gameObject()->AddComponent<TweenAnimation>();
    // Fields set after AddComponent, as game code does: the tween is made when the component first runs.
    anim->property = TweenAnimation::Property::AnchorPosY;
    anim->toFloat = 100;
    anim->duration = 0.5f;
    anim->ease = Ease::Linear;
    anim->onComplete.AddCall(listener, "OnFuelConsumed");

    Frames(15, kFrame);  // Start runs in the first frame, before that frame's tween update
    // 15 frames are 0.25 s of 0.5 s, so y is 50 of 100. One frame moves about 3.3, so the
    // tolerance of 0.5 also catches a start that is one frame late.
    EXPECT_NEAR(bar->anchoredPosition().y, 50, 0.5f);
    Frames(30, kFrame);
    EXPECT_FLOAT_EQ(bar->anchoredPosition().y, 100);
    EXPECT_EQ(listener->completes, 1);
    EXPECT_TRUE(anim->IsComplete());

    anim->PlayBackwards();
    Frames(40, kFrame);
    EXPECT_FLOAT_EQ(bar->anchoredPosition().y, 0);
    anim->Restart();
    Frames(15, kFrame);
    EXPECT_NEAR(bar->anchoredPosition().y, 50, 0.5f);
    Frames(20, kFrame);
    // One from the first run and one from the restart: playing backwards to the start does not
    // raise onComplete.
    EXPECT_EQ(listener->completes, 2);
    EXPECT_FLOAT_EQ(anim->fullDuration(), 0.5f);
}

TEST_F(UITweensTest, TweenAnimationFromValuesAndMissingTargets) {
    Image* image = ImageAt("Glow", {500, 500}, {100, 100});
    auto* anim = image->gameObject()->AddComponent<TweenAnimation>();
    // Set before the first frame runs, so the component does not start playing by itself.
    anim->playOnEnable = false;
    anim->property = TweenAnimation::Property::Fade;
    anim->useFrom = true;
    anim->fromFloat = 0;
    anim->toFloat = 1;
    anim->duration = 1;
    anim->ease = Ease::Linear;
    anim->clock = TweenClock::Real;
    Frames(3, kFrame);
    EXPECT_FLOAT_EQ(image->color.a, 1);  // not played yet
    anim->Restart();
    EXPECT_FLOAT_EQ(image->color.a, 0);  // the start value is written when the tween is made
    // Game time stands still from here, yet the real clock carries the fade on to 0.5 after 30
    // frames.
    Time::SetTimeScale(0);
    Frames(30, kFrame);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);

    LogCapture cap;
    auto* broken = GameObject::Create("NoText")->AddComponent<TweenAnimation>();
    broken->property = TweenAnimation::Property::FontSize;
    broken->Restart();
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "has no Text to animate"));
}

}  // namespace
