// The race HUD, the race timer, the objective banner, the overtake counter and the number texts.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleSpawner.h"
#include "game/race/KX_UIGameplayPanel.h"
#include "game/race/ObjectiveUI.h"
#include "game/race/OverTakeCounterUI.h"
#include "game/race/RaceText.h"
#include "game/race/TimeLeftUI.h"
#include "tests/game/race/FlowTestSupport.h"

namespace flowtest {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using race_test::RaceEvents;

// Checks the number texts that the readouts share, without a scene or an engine.
TEST(FlowRaceTextTest, FixedDecimalsRoundHalfAwayFromZeroAndLabelsParseWithGroups) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Exact ties go away from zero: 2.5 gives 3 and 0.125 gives 0.13. The tie is judged on the
    // stored double, so 1.005 and 2.675, both stored slightly low, round down. A result with only
    // zero digits loses its minus sign, as -0.04 does, but -1.5e-7 with nine decimals keeps it.
    // 1e20 does not fit a 64-bit integer, and 4503599627370495.5 is the largest double that still
    // has a half.
    const Case cases[] = {{2.5, 0, "3"},
                          {1234.5, 0, "1235"},
                          {-2.5, 0, "-3"},
                          {0.125, 2, "0.13"},
                          {3.25, 1, "3.3"},
                          {9.96, 1, "10.0"},
                          {-0.04, 1, "0.0"},
                          {1.005, 2, "1.00"},
                          {123, 2, "123.00"},
                          {0.05, 1, "0.1"},
                          {7.5, 0, "8"},
                          {0, 0, "0"},
                          {-0.0, 2, "0.00"},
                          {0.5, 0, "1"},
                          {1e-30, 3, "0.000"},
                          {2.675, 2, "2.67"},
                          {1e20, 0, "100000000000000000000"},
                          {4503599627370495.5, 0, "4503599627370496"},
                          {999.95, 1, "1000.0"},
                          {-1.5e-7, 9, "-0.000000150"},
                          {0.0625, 3, "0.063"}};
    for (const Case& c : cases)
        EXPECT_EQ(RaceText::Fixed(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;

    struct Parse {
        const char* text;
        std::optional<double> value;
    };
    // Group commas and outer spaces are accepted. Letters, an empty text, a second point or a
    // leading comma give no value at all, rather than zero or the part that could be read.
    const Parse parses[] = {{"1,234", 1234}, {"1,234.5", 1234.5}, {" -7 ", -7}, {"2000", 2000}, {"abc", {}},
                            {"", {}},        {"1.2.3", {}},       {",5", {}}};
    for (const Parse& p : parses)
        EXPECT_EQ(RaceText::ParseNumber(p.text), p.value) << p.text;
}

// Builds the HUD by hand from UI objects, so its parts can be tested without loading the race
// scene. The timer and banner fixtures below derive from it for the Ui helper.
class FlowHudTest : public FlowTest {
protected:
    // A UI object under `parent` at anchored position `pos`.
    static RectTransform* Ui(const char* name, engine::Transform* parent, Vector2 pos = {}) {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // Sets just the top of the range; the tests rely on the value starting at 0.
    static engine::Slider* Gauge(const char* name, engine::Transform* parent, float max) {
        auto* s = Ui(name, parent)->gameObject()->AddComponent<engine::Slider>();
        s->SetMaxValue(max);
        return s;
    }

    // The HUD as scene data builds it: badges resting at y 100 (x -400 and 400), the bomb gauge at
    // (200, 0), the content hidden.
    KX_UIGameplayPanel* MakeHud() {
        engine::GameObject* go = Ui("Hud", nullptr)->gameObject();
        // The object stays inactive while it is put together. On an active object a component
        // starts up as soon as it is added, which here would be before its fields are filled in.
        go->SetActive(false);
        hud = go->AddComponent<KX_UIGameplayPanel>();
        hud->content = Ui("Content", go->transform())->gameObject();
        hud->content->SetActive(false);
        // The picture sits on the parent of the text. The panel's image fields are not set here,
        // yet the tests read them, so this parent and child layout is what the panel relies on to
        // find its badges.
        RectTransform* comboBadge = Ui("ComboBadge", go->transform(), {-400, 100});
        comboBadge->gameObject()->AddComponent<engine::Image>();
        hud->combo = Ui("Combo", comboBadge)->gameObject()->AddComponent<engine::Text>();
        RectTransform* wrongBadge = Ui("WrongBadge", go->transform(), {400, 100});
        wrongBadge->gameObject()->AddComponent<engine::Image>();
        hud->oppositeDirection = Ui("Wrong", wrongBadge)->gameObject()->AddComponent<engine::Text>();
        hud->comboSlider = Gauge("ComboGauge", go->transform(), 20);
        hud->highSpeedSlider = Gauge("HighSpeedGauge", go->transform(), 150);
        hud->wrongLane = Gauge("WrongGauge", go->transform(), 150);
        hud->bombSlider = Gauge("BombGauge", go->transform(), 1);
        RectTransform::Of(hud->bombSlider->gameObject())->SetAnchoredPosition({200, 0});
        hud->nosSlider = Gauge("NitroGauge", go->transform(), 1);
        // Each readout gets a text object of its own; they share a name but are never looked up by
        // it.
        for (auto* t : {&hud->score, &hud->speed, &hud->distance})
            *t = Ui("Readout", go->transform())->gameObject()->AddComponent<engine::Text>();
        // Activation comes last, so the panel starts with all of its references in place.
        go->SetActive(true);
        return hud;
    }

    static Vector2 PosOf(const engine::Component* c) {
        return RectTransform::Of(c->gameObject())->anchoredPosition();
    }

    // Set by MakeHud and owned by the scene, so it has to be made again after each FreshEngine.
    KX_UIGameplayPanel* hud = nullptr;
};

TEST_F(FlowHudTest, BadgesAndGaugesFollowTheCarsDriving) {
    struct Case {
        int combo;
        float wrongLane, highSpeed;
        bool comboShown;
        float highSpeedAfter;  // from 5, one frame of 0.1 s
        bool wrongShown;
    };
    // The combo badge needs a combo of at least 2. The high-speed gauge rises, from 5 to 6, just
    // in the row with no combo, no wrong lane and a high speed of 5. In the others it sinks by
    // 0.5, even where the car's high speed is also 5, because a combo is running; a high speed of
    // 0.05 is too little to count.
    const Case cases[] = {
        {2, 0, 5, true, 4.5f, false},      {1, 0, 5, false, 4.5f, false},   {0, 0, 5, false, 6.0f, false},
        {0, 0, 0.05f, false, 4.5f, false}, {3, 0.2f, 5, false, 4.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "combo " << c.combo << " wrong lane " << c.wrongLane);
        FreshEngine();
        MakeController();
        MakeCar();
        MakeHud();
        // The panel learns of its car through this event, so the event must follow MakeHud; raised
        // earlier, nothing would be listening.
        KX_PlayerHandler::OnPlayerSpawned.Invoke(car);
        car->combo = c.combo;
        car->opposideDirectionCurrent = c.wrongLane;
        car->highSpeedCurrent = c.highSpeed;
        // Set by hand after the spawn, so that the single frame below starts from a known 5.
        hud->highSpeedSlider->SetValue(5);
        Frames(1, 0.1f);
        // A badge closes half the gap in a frame of 0.1 s (5 x 0.1): shown means 175 down.
        EXPECT_FLOAT_EQ(PosOf(hud->comboMImage.get()).y, c.comboShown ? 100 - 175 : 100);
        // Half the gap being 175, the whole way is 350: a shown badge is heading from y 100 to y
        // -250 and stands at -75 after this frame.
        EXPECT_FLOAT_EQ(PosOf(hud->oppositeDirectionImage.get()).y, c.wrongShown ? 100 - 175 : 100);
        EXPECT_NEAR(hud->highSpeedSlider->value(), c.highSpeedAfter, 1e-4);
        // Unlike the high-speed gauge, this one takes the car's combo within the same frame, with
        // no glide.
        EXPECT_FLOAT_EQ(hud->comboSlider->value(), static_cast<float>(c.combo));
        // Not the bomb mode: the bomb gauge is hidden and its badge moves aside.
        EXPECT_FALSE(hud->bombSlider->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(PosOf(hud->bombSlider.get()).x, 200 - 250);
    }
}

TEST_F(FlowHudTest, AFullGaugeGetsAHigherTopAndTheReadoutsFollowTheCar) {
    MakeController();
    MakeCar();
    MakeHud();
    KX_PlayerHandler::OnPlayerSpawned.Invoke(car);
    EXPECT_TRUE(hud->content->activeSelf());
    // 25 is above the gauge's top of 20. The value is cut to 20 before the top doubles to 40, so
    // after this frame the slider reads 20 of 40 while the text already says 25.
    car->combo = 25;
    // 1234.5 and 0.125 are exact in a float, so both are true ties and must round up to 1235 and
    // 0.13.
    car->score = 1234.5f;
    car->distance = 0.125f;
    Frames(1);
    EXPECT_FLOAT_EQ(hud->comboSlider->maxValue(), 40);
    EXPECT_FLOAT_EQ(hud->comboSlider->value(), 20);
    EXPECT_EQ(hud->combo->text, "25");
    EXPECT_EQ(hud->score->text, "1235");
    EXPECT_EQ(hud->distance->text, "0.13");
    // The texts follow the shown digits, and a text written from elsewhere is put right again.
    car->score = 1234.6f;
    // The car's distance has not changed, so a panel that only compared the car's values with the
    // last ones would leave this text standing.
    hud->distance->text = "stale";
    Frames(1);
    EXPECT_EQ(hud->score->text, "1235");
    EXPECT_EQ(hud->distance->text, "0.13");
    car->score = 1235.5f;
    // Rounds to zero at two decimals, and the readout must not show "-0.00".
    car->distance = -0.001f;
    Frames(1);
    EXPECT_EQ(hud->score->text, "1236");
    EXPECT_EQ(hud->distance->text, "0.00");

    // The nitro gauge shows the player vehicle's tank, not another car's.
    engine::VehicleSpawner::RegisterPlayerVehicle(vc);
    engine::VehicleController::OnNitroUpdated.Invoke(nullptr, 0.2f);
    EXPECT_FLOAT_EQ(hud->nosSlider->value(), 0);
    engine::VehicleController::OnNitroUpdated.Invoke(vc, 0.3f);
    EXPECT_FLOAT_EQ(hud->nosSlider->value(), 0.3f);

    KX_PlayerHandler::OnPlayerDied.Invoke(car, {}, KX_PlayerHandler::LevelFailedReason::CRASHED);
    EXPECT_FALSE(hud->content->activeSelf());
    // Death hides the content, not the panel object, so the panel can still be reached as the
    // instance.
    EXPECT_EQ(KX_UIGameplayPanel::Instance(), hud);
}

// Adds a timer to the HUD helpers. MakeTimer needs a race controller to exist, so the tests call
// MakeController first.
class FlowTimerTest : public FlowHudTest {
protected:
    // The timer as scene data builds it: its text under the time-attack picture.
    TimeLeftUI* MakeTimer(float timeLeft = 10) {
        engine::GameObject* go = Ui("Timer", nullptr)->gameObject();
        // Inactive until the text and the sound are attached, for the same reason as in MakeHud.
        go->SetActive(false);
        timer = go->AddComponent<TimeLeftUI>();
        RectTransform* panel = Ui("Panel", go->transform());
        // The timer's timeAttackImage is not assigned here although ImageShown reads it; the timer
        // takes the picture from the parent of its text.
        panel->gameObject()->AddComponent<engine::Image>();
        timer->timeLeftText = Ui("Text", panel)->gameObject()->AddComponent<engine::Text>();
        auto* source = go->AddComponent<engine::AudioSource>();
        // Without this the warning would sound on activation, and the isPlaying checks would say
        // nothing about the ten-second rule.
        source->playOnAwake = false;
        source->clip = engine::AudioClip::Make("Warning", 30);
        timer->audioSource = source;
        go->SetActive(true);
        Frames(1);
        // Written after the first frame, so that nothing the timer does while starting can replace
        // the test's own value.
        timer->timeLeft = timeLeft;
        return timer;
    }
    bool ImageShown() const { return timer->timeAttackImage->gameObject()->activeSelf(); }

    TimeLeftUI* timer = nullptr;
};

TEST_F(FlowTimerTest, CountsInTimedRacesOnlyAndNotInDuels) {
    using Mode = KX_GamePlayHandler::Mode;
    struct Case {
        Mode mode;
        bool career, duel, counts;
    };
    // A career race counts in any mode tried here, while a free race counts in TimeAttack alone. A
    // duel overrides both: its row is a career race in TimeAttack and still has no timer.
    const Case cases[] = {{Mode::TimeAttack, false, false, true}, {Mode::OneWay, false, false, false},
                          {Mode::TwoWay, false, false, false},    {Mode::Bomb, false, false, false},
                          {Mode::TwoWay, true, false, true},      {Mode::TimeAttack, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << static_cast<int>(c.mode) << " career " << c.career << " duel " << c.duel);
        FreshEngine();
        // Set before the controller and the timer are made, since the timer decides as it starts
        // whether to switch itself off.
        if (c.duel) GameData::SetSelectedGameMode(GameData::GameMode::PVP);
        MakeController();
        gph->isCareer = c.career;
        gph->mode = c.mode;
        MakeTimer(20);
        if (c.duel) {
            EXPECT_FALSE(timer->gameObject()->activeSelf());
            // A duel's timer has already deactivated its object, so there is nothing to start or
            // count.
            continue;
        }
        timer->StartTimer();
        // Thirty frames of 1/60 s are half a second, which takes a counting timer from 20 to
        // "19.5"; the others stay at "20.0" with the picture hidden.
        Frames(30);
        EXPECT_EQ(timer->timeLeft < 20, c.counts);
        EXPECT_EQ(ImageShown(), c.counts);
        EXPECT_EQ(timer->timeLeftText->text, c.counts ? "19.5" : "20.0");
    }
}

// Asks ColorFor directly with fixed times, so the clock plays no part.
TEST_F(FlowTimerTest, TurnsOrangeThenRedOverTheLastTenSeconds) {
    MakeController();
    MakeTimer();
    struct Case {
        float left;
        Color color;
    };
    // Two straight blends meet at five seconds: white to orange from 10 to 5, then orange to red
    // from 5 to 0. At 7.5 the mix is half and half, so green is (1 + 0.65) / 2 = 0.825 and blue
    // 0.5. At 2.5 green is 0.65 / 2 = 0.325. From ten seconds up the colour stays white.
    const Case cases[] = {{12, {1, 1, 1, 1}},    {10, {1, 1, 1, 1}},        {7.5f, {1, 0.825f, 0.5f, 1}},
                          {5, {1, 0.65f, 0, 1}}, {2.5f, {1, 0.325f, 0, 1}}, {0, {1, 0, 0, 1}}};
    for (const Case& c : cases) {
        const Color got = timer->ColorFor(c.left);
        EXPECT_NEAR(got.r, c.color.r, 1e-5) << c.left;
        EXPECT_NEAR(got.g, c.color.g, 1e-5) << c.left;
        EXPECT_NEAR(got.b, c.color.b, 1e-5) << c.left;
        EXPECT_NEAR(got.a, c.color.a, 1e-5) << c.left;
    }
}

TEST_F(FlowTimerTest, TheWarningPlaysFromTenSecondsAndABonusAboveTenReArmsIt) {
    MakeController();
    // Two seconds above the mark, so the warning is seen to start during the count and not at the
    // beginning.
    MakeTimer(12);
    engine::AudioSource* warning = timer->audioSource.get();
    timer->StartTimer();
    ASSERT_TRUE(RunUntil([&] { return timer->timeLeft <= 10; }, 3));
    EXPECT_TRUE(warning->isPlaying());
    EXPECT_TRUE(timer->soundPlayed);

    timer->AddTime(1);  // 10.98: above ten
    // A bonus that lifts the time above ten must silence the warning and clear soundPlayed; with
    // the flag still set, the second pass below ten would be silent.
    EXPECT_FALSE(warning->isPlaying());
    EXPECT_FALSE(timer->soundPlayed);
    ASSERT_TRUE(RunUntil([&] { return timer->soundPlayed; }, 2));
    EXPECT_LE(timer->timeLeft, 10);
    EXPECT_TRUE(warning->isPlaying());

    // 9 + 1 is exactly 10 in a float, so this hits the boundary itself: the warning goes on and is
    // not armed again.
    timer->timeLeft = 9;
    timer->AddTime(1);  // exactly ten is not above ten
    EXPECT_TRUE(timer->soundPlayed);
    EXPECT_TRUE(warning->isPlaying());
}

TEST_F(FlowTimerTest, AtZeroItFailsTheRaceOnceOrLeavesATrialDrive) {
    struct Case {
        bool trial, endedBefore;
        int deaths;
        bool toMenu;
    };
    // A plain race fails once with a time-out. A trial drive records no death and goes to the
    // menu. In the last row the race is already over, so its one death comes from GameOver and the
    // timer must not add a second.
    for (const Case c :
         {Case{false, false, 1, false}, Case{true, false, 0, true}, Case{false, true, 1, false}}) {
        SCOPED_TRACE(::testing::Message() << "trial " << c.trial << " ended before " << c.endedBefore);
        FreshEngine();
        // Stored outside the scene, so it is set before the race objects are made and cleared
        // again at the end of each case, or it would leak into later tests.
        UserData::SetTryNow(c.trial);
        MakeController();
        MakeCar();
        // A Ref turns null once its object is destroyed, which is how the test notices that the
        // menu replaced the scene. The raw timer pointer could not be tested that way.
        engine::Ref<TimeLeftUI> kept = MakeTimer(0.5f);
        // Starts recording before GameOver is called, so that the earlier ending is among the
        // deaths counted below.
        RaceEvents events;
        if (c.endedBefore) car->GameOver().Forget();
        timer->StartTimer();
        // One second for a timer of half a second: enough to reach zero and also to show a second
        // ending if the timer kept firing.
        Frames(60);
        EXPECT_EQ(events.deaths.size(), static_cast<size_t>(c.deaths));
        if (!c.endedBefore && c.deaths == 1) {
            EXPECT_EQ(events.deaths[0].reason, KX_PlayerHandler::LevelFailedReason::TIMEOUT);
            EXPECT_TRUE(events.deaths[0].failed);
        }
        if (c.endedBefore) {
            // GameOver ends the race as a success, and the time-out that follows must not turn it
            // into a failure.
            EXPECT_FALSE(events.deaths[0].failed);
        }
        EXPECT_EQ(ActiveScene() == kMenuScene, c.toMenu);
        EXPECT_EQ(!kept, c.toMenu) << "the menu replaced the race scene";
        if (kept) {
            EXPECT_FALSE(kept->startTimer) << "the timer counts no further";
        }
        UserData::SetTryNow(false);
    }
}

TEST_F(FlowHudTest, OvertakeCounterStartsHiddenAndTurnsSingularAtOne) {
    // Added to an active object, so the counter starts up at once and hides itself before this
    // call returns.
    auto* counter = Ui("Counter", nullptr)->gameObject()->AddComponent<OverTakeCounterUI>();
    EXPECT_FALSE(counter->gameObject()->activeSelf());
    counter->Show();
    engine::GameObject* go = counter->gameObject();
    // The texts are attached while the object is off, and the counter's first frame then runs with
    // them in place. That frame must not undo the Show above.
    go->SetActive(false);
    counter->overTakeCounterText = Ui("Count", go->transform())->gameObject()->AddComponent<engine::Text>();
    counter->overTakeLabelText = Ui("Label", go->transform())->gameObject()->AddComponent<engine::Text>();
    counter->overTakeLabelText->text = "OVERTAKES LEFT";
    go->SetActive(true);
    Frames(1);
    EXPECT_TRUE(go->activeSelf()) << "shown by the car, not hidden again by its own first run";
    struct Step {
        int value;
        const char* label;
    };
    // The values step down as in a race. The label drops its plural at 1 and stays singular at 0
    // and -1, while the number is written as given, the negative one included.
    for (Step s : {Step{2, "OVERTAKES LEFT"}, Step{1, "OVERTAKE LEFT"}, Step{0, "OVERTAKE LEFT"},
                   Step{-1, "OVERTAKE LEFT"}}) {
        counter->UpdateValue(s.value);
        EXPECT_EQ(counter->overTakeCounterText->text, std::to_string(s.value));
        EXPECT_EQ(counter->overTakeLabelText->text, s.label);
    }
}

// Drives the banner by the clock and reads its visibility from the alpha of the canvas group, not
// from the active flag.
class FlowObjectiveTest : public FlowHudTest {
protected:
    ObjectiveUI* MakeBanner() {
        engine::GameObject* go = Ui("Banner", nullptr)->gameObject();
        // Kept off until the group and the text are set, as with the HUD and the timer.
        go->SetActive(false);
        banner = go->AddComponent<ObjectiveUI>();
        banner->canvasGroup = go->AddComponent<engine::CanvasGroup>();
        banner->objectiveText = Ui("Text", go->transform())->gameObject()->AddComponent<engine::Text>();
        go->SetActive(true);
        return banner;
    }
    float Alpha() const { return banner->canvasGroup->alpha; }
    ObjectiveUI* banner = nullptr;
};

TEST_F(FlowObjectiveTest, ACareerRaceShowsTheObjectiveFromOneToFiveSeconds) {
    GameData::SetObjectiveText("PASS 6 CARS CLOSELY");
    // 0 selects a career race; the free race in the next test stores 1.
    engine::Prefs::SetInt("gametype", 0);
    MakeController();
    MakeBanner();
    struct Sample {
        float at, alpha;
    };
    float now = 0;
    // The samples sit on both sides of each fade: still clear just before one second, full at 1.6
    // and 4.4, and clear again at 5.2.
    for (Sample s : {Sample{0.9f, 0}, Sample{1.6f, 1}, Sample{4.4f, 1}, Sample{5.2f, 0}}) {
        // Turns the time since the last sample into frames of 0.05 s. Adding 0.5 before the cut
        // rounds to the nearest count, so 0.9 s gives 18 frames even if the division comes out
        // slightly below.
        Frames(static_cast<int>((s.at - now) / 0.05f + 0.5f), 0.05f);
        now = s.at;
        EXPECT_NEAR(Alpha(), s.alpha, 1e-4) << "at " << s.at;
    }
    EXPECT_EQ(banner->objectiveText->text, "PASS 6 CARS CLOSELY");
    // The banner lies over the race controls, so it must let touches through.
    EXPECT_FALSE(banner->canvasGroup->blocksRaycasts);
}

TEST_F(FlowObjectiveTest, NoBannerInTutorialRacesTrialDrivesDuelsAndFreeRaces) {
    struct Case {
        const char* what;
        int tutorial;
        bool trial, duel, free;
    };
    // Each row has one reason to hide the banner and is otherwise a race that could show it, so a
    // failure points to a single rule.
    const Case cases[] = {{"tutorial race", 1, false, false, false},
                          {"trial drive", 3, true, false, false},
                          {"duel", 3, false, true, false},
                          {"free race", 3, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshEngine();
        // A text is set on purpose: the empty banner below then proves that it was held back, not
        // that there was none.
        GameData::SetObjectiveText("OBJECTIVE");
        UserData::SetTutorialComplete(c.tutorial);
        UserData::SetTryNow(c.trial);
        if (c.duel) GameData::SetSelectedGameMode(GameData::GameMode::PVP);
        engine::Prefs::SetInt("gametype", c.free ? 1 : 0);
        MakeController();
        MakeBanner();
        // 120 frames of 0.025 s are three seconds, the middle of the span in which a career race
        // shows its banner at full strength.
        Frames(120, 0.025f);
        EXPECT_EQ(banner->objectiveText->text, "");
        // Either way of hiding is accepted: a clear group or a switched-off object.
        EXPECT_TRUE(Alpha() == 0 || !banner->gameObject()->activeSelf());
        UserData::SetTryNow(false);
    }
}

}  // namespace
}  // namespace flowtest
