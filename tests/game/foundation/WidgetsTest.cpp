/*
 * Checks the pager and a set of small animated widgets by stepping frames and comparing positions,
 * scales, texts and colours with worked-out values. The main distinction is the clock: the counter
 * and the pulse run on real time and move even at time scale 0, while the pager, blink, shine,
 * shrink and spinner follow game time and stand still. Several widgets record their rest state
 * when first enabled or run, so the order of setting fields, enabling and stepping a frame matters
 * in these tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UI.h"
#include "game/foundation/BreakUIShrinkEffect.h"
#include "game/foundation/CarHeadLightBlinkUI.h"
#include "game/foundation/MaterialController.h"
#include "game/foundation/PingPongScale.h"
#include "game/foundation/Rotate.h"
#include "game/foundation/ScoreCounter.h"
#include "game/foundation/ShineUI.h"
#include "game/foundation/SwipeController.h"
#include "game/foundation/TweenAnimRestart.h"
#include "tests/support/EngineTest.h"

using engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 64;

// ---- pager --------------------------------------------------------------------------------------

class PagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A width of 1080 gives a drag threshold of 1080 / 15 = 72, which the drag tests build on.
        engine::Screen::SetResolution(1080, 720);
        canvas = engine::Canvas::Create("Canvas");
        auto* area = engine::RectTransform::Create("Pager", canvas->transform());
        area->SetSizeDelta({1000, 600});
        area->gameObject()->AddComponent<engine::Image>();
        pages = engine::RectTransform::Create("Pages", area);
        pager = area->gameObject()->AddComponent<SwipeController>();
        pager->levelPagesRect = pages;
        pager->maxPage = 3;
        // Agrees with the position list two lines down: page n rests at x = -1000 * (n - 1), so
        // page 3 is at -2000.
        pager->pageStep = {-1000, 0, 0};
        pager->tweenTime = 0.5f;
        pager->Pos = {{0, 0, 0}, {-1000, 0, 0}, {-2000, 0, 0}};
        tok = SwipeController::OnPageChanged.Add([this](int page) { events.push_back(page); });
        // Lets the pager do its first run, which sets the drag threshold and resets the time
        // scale. Tests that change the time scale do so after this frame.
        Frames(1, kDt);
    }
    void TearDown() override {
        SwipeController::OnPageChanged.Remove(tok);
        // The resolution is static state and would otherwise carry over into later tests.
        engine::Screen::SetResolution(1920, 1080);
        EngineTest::TearDown();
    }
    float PagesX() const { return pages->localPosition().x; }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* pages = nullptr;
    SwipeController* pager = nullptr;
    std::vector<int> events;
    engine::EventToken tok = 0;
};

TEST_F(PagerTest, PagesTurnWithinTheirLimitsAndAlwaysReport) {
    EXPECT_EQ(pager->currentPage, 1);
    pager->Previous();
    EXPECT_EQ(pager->currentPage, 1);
    pager->Next();
    pager->Next();
    pager->Next();
    EXPECT_EQ(pager->currentPage, 3);
    // Four calls give four events. The Previous on page 1 reports 1 and the last Next on page 3
    // reports 3, so a listener must not take an event as proof that the page changed.
    EXPECT_EQ(events, (std::vector<int>{1, 2, 3, 3})) << "a turn at a limit still reports the page";
    // The tween time of 0.5 s plus one frame, so the last move has certainly ended. The three
    // quick turns must still finish on the last page's position.
    Seconds(0.5f + kDt, kDt);
    EXPECT_FLOAT_EQ(PagesX(), -2000);
}

TEST_F(PagerTest, PageMovesRunOnGameTime) {
    engine::Time::SetTimeScale(0);
    pager->Next();
    Seconds(1, kDt);
    EXPECT_FLOAT_EQ(PagesX(), 0);
    engine::Time::SetTimeScale(1);
    Seconds(0.5f + kDt, kDt);
    EXPECT_FLOAT_EQ(PagesX(), -1000);
}

TEST_F(PagerTest, BarToOpenJumpsWithoutAnEventAndChecksTheBar) {
    // Bars count from 0 and pages from 1, so bar 2 opens page 3.
    pager->BarToOpen(2);
    EXPECT_EQ(pager->currentPage, 3);
    EXPECT_TRUE(events.empty());
    Seconds(0.5f + kDt, kDt);
    EXPECT_FLOAT_EQ(PagesX(), -2000);
    // Three positions make 0 to 2 the valid bars. Bar 3 is the first beyond them, and -1 the first
    // below.
    for (int bar : {3, 5, -1}) {
        engine::LogCapture cap;
        pager->BarToOpen(bar);
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "no page position for chapter bar")) << bar;
        EXPECT_EQ(pager->currentPage, 3) << bar;
    }
    Seconds(0.5f, kDt);
    EXPECT_FLOAT_EQ(PagesX(), -2000);
}

TEST_F(PagerTest, DragThresholdIsAFifteenthOfTheScreenWidth) {
    EXPECT_FLOAT_EQ(pager->dragThreshold, 72);
    // 1079 / 15 is 71.93, which integer division cuts to 71. A new pager is needed because the
    // threshold is taken on the first run.
    engine::Screen::SetResolution(1079, 720);
    auto* other = engine::RectTransform::Create("Other", canvas->transform())
                      ->gameObject()
                      ->AddComponent<SwipeController>();
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(other->dragThreshold, 71) << "integer division";
}

TEST_F(PagerTest, DragsLongerThanTheThresholdTurnThePage) {
    // Calls the end-of-drag handler directly, so the distance is exact and no pointer routing is
    // involved.
    auto drag = [&](float dx) {
        engine::PointerEventData e;
        e.pressPosition = {500, 300};
        e.position = {500 + dx, 300};
        pager->OnEndDrag(e);
    };
    // The comparison is strict: 72 is not enough, 73 is.
    drag(-72);
    EXPECT_EQ(pager->currentPage, 1) << "exactly the threshold snaps back";
    EXPECT_TRUE(events.empty());
    drag(-73);
    EXPECT_EQ(pager->currentPage, 2) << "to the left: next";
    drag(73);
    EXPECT_EQ(pager->currentPage, 1) << "to the right: previous";
}

TEST_F(PagerTest, ARealDragReachesThePager) {
    auto& es = engine::EventSystem::Get();
    // A drag of 100 to the left in two moves, above the threshold of 72. It goes through the event
    // system, so it also proves that the pager's area receives the pointer.
    es.PointerDown({700, 360});
    es.PointerMove({650, 360});
    es.PointerMove({600, 360});
    es.PointerUp({600, 360});
    Frames(1, kDt);
    EXPECT_EQ(pager->currentPage, 2);
}

TEST_F(PagerTest, FirstRunSetsNormalTime) {
    // Both values are set away from normal first, so the new pager's first run has something to
    // correct.
    engine::Time::SetTimeScale(0);
    engine::Time::SetFixedDeltaTime(0.004f);
    engine::RectTransform::Create("Other", canvas->transform())
        ->gameObject()
        ->AddComponent<SwipeController>();
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

// ---- counters and animators ------------------------------------------------------------------------

class WidgetTest : public testsupport::EngineTest {};

TEST_F(WidgetTest, CounterCountsOnRealTimeRoundingHalvesToEven) {
    auto* go = engine::GameObject::Create("Counter");
    // Kept inactive during setup, because counting starts on enable and the target and curve must
    // be in place by then.
    go->SetActive(false);
    auto* text = go->AddComponent<engine::Text>();
    auto* counter = go->AddComponent<ScoreCounter>();
    counter->targetScore = 7;
    // Falls from 2 to 1 over the one-second count, so the scale is 1.5 at half time.
    counter->scaleCurve = engine::AnimationCurve::Linear(0, 2, 1, 1);
    engine::Time::SetTimeScale(0);
    go->SetActive(true);
    Seconds(0.5f, 0.125f);
    EXPECT_EQ(text->text, "4") << "7 x 0.5 = 3.5 goes to 4";
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.5f);
    Seconds(0.25f, 0.125f);
    EXPECT_EQ(text->text, "5") << "5.25";
    // 1.25 s in total, past the end: the text must stop at the target and the scale at the curve's
    // last value.
    Seconds(0.5f, 0.125f);
    EXPECT_EQ(text->text, "7");
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());

    counter->UpdateScore(5);
    go->SetActive(false);
    go->SetActive(true);  // every enable counts again; between frames it counts the last frame's time
    // Enabling already counts one frame of 0.125 s: 5 x 0.125 = 0.625, which rounds to 1.
    EXPECT_EQ(text->text, "1");
    // Three more frames bring the count to 0.5 s. Together with 3.5 going to 4 above, 2.5 going to
    // 2 tells rounding to even apart from plain rounding up.
    Seconds(0.375f, 0.125f);
    EXPECT_EQ(text->text, "2") << "5 x 0.5 = 2.5 goes to 2";
}

TEST_F(WidgetTest, CounterWithoutACurveKeepsItsScale) {
    auto* go = engine::GameObject::Create("Counter");
    go->AddComponent<engine::Text>();
    go->AddComponent<ScoreCounter>();
    Seconds(0.5f, 0.125f);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
}

TEST_F(WidgetTest, PulseFollowsRealTime) {
    engine::Time::SetTimeScale(0);
    auto* go = engine::GameObject::Create("Pulse");
    go->transform()->SetLocalScale({2, 2, 2});
    go->AddComponent<PingPongScale>();
    // The rest scale of 2 grows by half to 3 and returns within 4 s. Starting from 2 instead of 1
    // shows that the pulse multiplies the object's own scale.
    struct Case {
        float at, scale;
    } cases[] = {{1, 2.5f}, {2, 3}, {3, 2.5f}, {4, 2}};  // halfway up, the peak, halfway down, rest
    for (const auto& c : cases) {
        // The small tolerance keeps a rounding error in the clock from adding one step too many.
        while (engine::Time::realtimeSinceStartup() < c.at - 1e-6)
            engine->Step(0.125f);
        EXPECT_NEAR(go->transform()->localScale().x, c.scale, 1e-4) << "at " << c.at;
    }
}

TEST_F(WidgetTest, BlinkSeriesBlinksThreeTimesThenHides) {
    auto* root = engine::GameObject::Create("Blink");
    auto* lights = engine::GameObject::Create("Lights", root->transform())->AddComponent<engine::Image>();
    // Starts fully transparent, so the first blink begins with a rise.
    lights->color.a = 0;
    auto* blink = root->AddComponent<CarHeadLightBlinkUI>();
    blink->carImage = lights;
    blink->startDelay = 1;
    Frames(1, kDt);
    EXPECT_FALSE(lights->gameObject()->activeSelf());
    int peaks = 0;
    bool rising = true;
    float prev = 0;
    // The value -1 means not seen yet, so just the first showing and the first hiding after it are
    // recorded.
    double shownAt = -1, hiddenAt = -1;
    while (engine::Time::time() < 3) {
        engine->Step(kDt);
        bool shown = lights->gameObject()->activeSelf();
        if (shown && shownAt < 0) shownAt = engine::Time::time();
        if (!shown && shownAt >= 0 && hiddenAt < 0) hiddenAt = engine::Time::time();
        float a = lights->color.a;
        // A peak is the frame where the alpha first drops after rising, so each blink is counted
        // once.
        if (rising && a < prev) ++peaks;
        rising = a >= prev;
        prev = a;
    }
    EXPECT_EQ(peaks, 3);
    EXPECT_NEAR(shownAt, 1, 2 * kDt);
    EXPECT_NEAR(hiddenAt - shownAt, 0.9, 3 * kDt) << "three blinks of 0.3 s";
    // The first series starts at 1 s and the next is due 5 s after that start, at 6 s. By 6.1 s
    // the lights must be on again.
    while (engine::Time::time() < 6.1)
        engine->Step(kDt);
    EXPECT_TRUE(lights->gameObject()->activeSelf()) << "the next series 5 s later";
}

TEST_F(WidgetTest, GameTimeAnimatorsStandStillAtTimeScaleZero) {
    engine::Time::SetTimeScale(0);
    auto* blinkRoot = engine::GameObject::Create("Blink");
    auto* lights =
        engine::GameObject::Create("Lights", blinkRoot->transform())->AddComponent<engine::Image>();
    auto* blink = blinkRoot->AddComponent<CarHeadLightBlinkUI>();
    blink->carImage = lights;
    blink->startDelay = 1;
    auto* shineGo = engine::GameObject::Create("Shine");
    shineGo->AddComponent<ShineUI>();
    // Six seconds would be plenty for the 1 s start delay and a full shine move, if game time were
    // running.
    Seconds(6, kDt);
    EXPECT_FALSE(lights->gameObject()->activeSelf()) << "no blink series at time scale 0";
    EXPECT_EQ(shineGo->transform()->localPosition(), Vector3::zero()) << "no shine move";
}

TEST_F(WidgetTest, ShrinkEasesOnGameTimeAndRestoresWhenDisabled) {
    auto* go = engine::GameObject::Create("Pressable");
    auto* shrink = go->AddComponent<BreakUIShrinkEffect>();
    Frames(1, kDt);
    // Read after the first frame, when the component has recorded the scale it started with.
    Vector3 rest = shrink->originalScale;
    EXPECT_TRUE(shrink->isActivated);
    // Long enough for the easing to arrive, which is why the scale is compared exactly and not
    // within a tolerance.
    Seconds(4, kDt);
    EXPECT_EQ(go->transform()->localScale(), shrink->desiredScale);
    shrink->DeactivateShrink();
    Seconds(4, kDt);
    EXPECT_EQ(go->transform()->localScale(), rest);
    shrink->ActivateShrink();
    // Stops partway through the easing, so the restore on disable has a real difference to undo.
    Seconds(0.2f, kDt);
    shrink->SetEnabled(false);
    EXPECT_EQ(go->transform()->localScale(), rest) << "disabled: back at rest at once";
    Seconds(0.2f, kDt);
    EXPECT_EQ(go->transform()->localScale(), rest) << "and it stays there while disabled";
    // Enabled again with game time stopped; whatever scale the first frame leaves must then hold.
    engine::Time::SetTimeScale(0);
    shrink->SetEnabled(true);
    Frames(1, kDt);
    Vector3 held = go->transform()->localScale();
    Seconds(1, kDt);
    EXPECT_EQ(go->transform()->localScale(), held) << "no easing at time scale 0";
}

// Disabling restores the recorded rest scale, but no frame has run here to record one. The scale
// of 2 must be left as it is and not be replaced by an unset value.
TEST_F(WidgetTest, ShrinkDisabledBeforeItsFirstRunKeepsItsScale) {
    auto* go = engine::GameObject::Create("Pressable");
    go->transform()->SetLocalScale({2, 2, 2});
    go->AddComponent<BreakUIShrinkEffect>();
    go->SetActive(false);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(WidgetTest, ShineCyclesAndRestsWhenDisabled) {
    auto* go = engine::GameObject::Create("Shine");
    go->SetActive(false);  // set up like scene data, before it is enabled
    // The x and z values differ from 0, so the test also shows that the move changes y alone and
    // that the reset returns to this place, not to the origin.
    go->transform()->SetLocalPosition({5, 0, 1});
    auto* shine = go->AddComponent<ShineUI>();
    shine->targetYPosition = 4;
    go->SetActive(true);
    Seconds(1, kDt);
    EXPECT_NEAR(go->transform()->localPosition().y, 2, 0.05f) << "2 units per second";
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 5);
    // 2.2 s in total; at 2 units per second the target of 4 is reached after 2 s, so this falls in
    // the pause.
    Seconds(1.2f, kDt);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 4) << "finishes exactly on the target";
    Seconds(1, kDt);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(5, 0, 1)) << "jumps back after the pause";
    // Runs into a later part of the cycle, so disabling has to stop it there and also put the
    // position back.
    Seconds(1.5f, kDt);
    shine->SetEnabled(false);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(5, 0, 1));
    Seconds(1, kDt);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(5, 0, 1)) << "the cycle stopped";
}

TEST_F(WidgetTest, SpinnerTurns100DegreesPerGameSecond) {
    auto* go = engine::GameObject::Create("Spinner");
    go->AddComponent<Rotate>();
    Frames(1, kDt);
    float start = go->transform()->eulerAngles().y;
    // The start angle is taken after one frame and is still small, so 100 degrees more stays below
    // 360 and the difference needs no wrapping.
    Seconds(1, kDt);
    EXPECT_NEAR(go->transform()->eulerAngles().y - start, 100, 0.5f);
    engine::Time::SetTimeScale(0);
    float held = go->transform()->eulerAngles().y;
    Seconds(1, kDt);
    EXPECT_NEAR(go->transform()->eulerAngles().y, held, 1e-3);
}

TEST_F(WidgetTest, TweenAnimationRestartsOnEveryEnable) {
    auto* go = engine::GameObject::Create("Animated");
    auto* anim = go->AddComponent<engine::TweenAnimation>();
    anim->property = engine::TweenAnimation::Property::LocalMoveX;
    anim->toFloat = 10;
    anim->duration = 1;
    // Leaves TweenAnimRestart as the one thing that can start the animation on enable.
    anim->playOnEnable = false;
    go->AddComponent<TweenAnimRestart>();
    go->SetActive(false);
    go->SetActive(true);
    Seconds(1 + kDt, kDt);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10);
    go->SetActive(false);
    go->SetActive(true);
    Frames(1, kDt);
    // One frame into a 1 s tween. Had it not restarted, x would still be at 10 from the first run.
    EXPECT_LT(go->transform()->localPosition().x, 1) << "restarted from its beginning";
}

TEST_F(WidgetTest, MaterialFollowsTheScene) {
    engine::SceneManager::RegisterScene(0, "MenuStandIn", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene(1, "RaceStandIn", [](engine::Scene&) {});
    // The renderer has two slots, so index 1 is valid while 2 and -1 are not, and those must leave
    // the materials untouched. Scene 0 selects the menu material and scene 1 the race material.
    struct Case {
        int scene, index;
        const char* expected;
    } cases[] = {{0, 1, "Menu"}, {1, 1, "Race"}, {1, 2, "Body"}, {0, -1, "Body"}};
    for (const auto& c : cases) {
        engine::SceneManager::LoadSceneNow(c.scene);
        auto* go = engine::GameObject::Create("Car");
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        // Both slots start with the same name, so a changed name shows exactly which slot was
        // replaced.
        renderer->materials = {engine::Material::Colored("Body", engine::Color::red()),
                               engine::Material::Colored("Body", engine::Color::red())};
        auto* mc = go->AddComponent<MaterialController>();
        mc->menuMaterial = engine::Material::Colored("Menu", engine::Color::white());
        mc->gamePlayMaterial = engine::Material::Colored("Race", engine::Color::black());
        mc->materialIndex = c.index;
        // The fields are set after AddComponent, and the swap is checked after one frame, so it
        // must happen no earlier than the component's first run.
        Frames(1, kDt);
        EXPECT_EQ(mc->sceneIndex, c.scene);
        EXPECT_EQ(renderer->materials[1].name, c.expected) << "scene " << c.scene << " slot " << c.index;
        EXPECT_EQ(renderer->materials[0].name, "Body");
    }
}

}  // namespace
