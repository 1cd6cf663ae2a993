// The driving controls, the countdown, the letter box, the pause popup and menu, and the horn, on
// the race scene's screens (pressed through the UI event system).
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/VehicleSpawner.h"
#include "game/foundation/AnimationBase.h"
#include "game/race/CountDownUI.h"
#include "game/race/GameplayUI.h"
#include "game/race/KX_UIHorn.h"
#include "game/race/KX_UIOptionsHandler.h"
#include "game/race/LetterBoxUI.h"
#include "tests/game/race/FlowTestSupport.h"

namespace flowtest {
namespace {

// Plays the part of a finger on the race scene's driving screens and reads the outcome from the
// car inputs, the time scale, the audio pause flag and the active state of objects. Each test
// calls LoadControls first, since both pointers are null until then; a race controller or a car is
// made afterwards by the tests that need one. The time scale, the trial flag and the
// on-screen-controls switch are not owned by a screen, so a test that changes one has it back at
// its normal value when it ends.
class FlowControlsTest : public FlowScreensTest {
protected:
    // May be called more than once in a test: both pointers are looked up again, and the test must
    // go on with the new pair. A failed ASSERT leaves only this helper, not the test that called
    // it.
    void LoadControls() {
        LoadScreens();
        gameplay = engine::FindObjectOfType<GameplayUI>();
        controls = engine::MobileControls::Current();
        ASSERT_NE(gameplay, nullptr);
        ASSERT_NE(controls, nullptr);
    }
    static engine::GameObject* Control(const std::string& name) {
        return Named("RaceCanvas/GameplayUI/" + name);
    }
    // A missing input reads as not held, so only a true result also proves that the input exists.
    bool Held(const engine::Ref<engine::MobileButton>& b) const { return b && b->pressed; }
    // Presses a widget and reports whether its car input took the press.
    bool PressTakes(const std::string& widget, const engine::Ref<engine::MobileButton>& input) {
        // The input is read while the finger is still down, because letting go clears it. The
        // release comes before the return, so the next check starts with nothing pressed.
        Press(Control(widget));
        const bool took = Held(input);
        Release(Control(widget));
        return took;
    }

    GameplayUI* gameplay = nullptr;
    engine::MobileControls* controls = nullptr;
};

TEST_F(FlowControlsTest, TheGasIsHeldWheneverTheBrakeIsNot) {
    LoadControls();
    engine::GameObject* indicator = Control("BrakeIndicator");
    // Nothing has been touched yet: the gas is on by itself, and the brake alone takes it away.
    EXPECT_TRUE(Held(controls->gasButton));
    Press(Control("Brake"));
    EXPECT_TRUE(Held(controls->brakeButton));
    EXPECT_FALSE(Held(controls->gasButton));
    EXPECT_TRUE(indicator->activeSelf());
    Release(Control("Brake"));  // the gas comes back in the frame of the release
    EXPECT_FALSE(Held(controls->brakeButton));
    EXPECT_TRUE(Held(controls->gasButton));
    EXPECT_FALSE(indicator->activeSelf());

    // Hidden controls take no touches, and the rule still holds for the car's inputs.
    gameplay->Hide();
    EXPECT_FALSE(PressTakes("Brake", controls->brakeButton));
    // Pressed on the car input itself, since the hidden widget lets nothing through. The frame
    // after it gives the screen time to apply its gas rule.
    controls->brakeButton->Press();
    Frames(1);
    EXPECT_FALSE(Held(controls->gasButton));
    controls->brakeButton->Release();
    Frames(1);
    EXPECT_TRUE(Held(controls->gasButton));
}

TEST_F(FlowControlsTest, TutorialLayoutsLockWhatTheirRaceTeaches) {
    struct Case {
        const char* layout;
        bool steers, brakes;
    };
    // The first layout locks steering and braking, the second leaves both free. The screens are
    // loaded anew for each, so a lock from the first cannot colour the second.
    for (Case c : {Case{"InitializeTutorial1UI", false, false}, Case{"InitializeTutorial2UI", true, true}}) {
        SCOPED_TRACE(c.layout);
        LoadControls();
        ASSERT_TRUE(gameplay->CallMethod(c.layout));
        Frames(1);
        // A locked button must refuse the press and also lose its icon. For the first layout that
        // means false for Left, Right, the icon and Brake alike; for the second, true for all
        // four.
        EXPECT_EQ(PressTakes("Left", controls->leftButton), c.steers);
        EXPECT_EQ(PressTakes("Right", controls->rightButton), c.steers);
        EXPECT_EQ(Control("Left/Icon")->activeSelf(), c.steers);
        EXPECT_EQ(PressTakes("Brake", controls->brakeButton), c.brakes);
        for (const char* hidden : {"Pause", "NitroButton", "SlowMoButton", "Stats"})
            EXPECT_FALSE(Control(hidden)->activeSelf()) << hidden;
    }
    // The tutorial hands steering and braking back.
    gameplay->InitializeTutorial1UI();
    // The loop ended on the layout that locks nothing, so the first layout was applied again just
    // above. Without it there would be no lock for these two calls to lift.
    gameplay->EnableSteerControl();
    gameplay->EnableAccControl();
    Frames(1);
    EXPECT_TRUE(PressTakes("Left", controls->leftButton));
    EXPECT_TRUE(Control("Left/Icon")->activeSelf());
    EXPECT_TRUE(PressTakes("Brake", controls->brakeButton));

    // Set before the screens load, because the pause button must already be gone when loading
    // returns, with no frame run in between.
    UserData::SetTryNow(true);
    LoadControls();
    EXPECT_FALSE(Control("Pause")->activeSelf()) << "a trial drive cannot be paused";
    UserData::SetTryNow(false);
}

TEST_F(FlowControlsTest, ResumingThePausePopupRunsTimeAtFullSpeedAgain) {
    LoadControls();
    int raised = 0;
    // The event is static while the lambda refers to a local counter, so the token has to be
    // removed before the test returns.
    auto token = GameplayUI::OnPauseButtonClicked.Add([&] { ++raised; });
    // A value other than 1 tells the two possible resumes apart: one that restored the earlier
    // scale would leave 0.2 and fail the check for 1 at the end.
    engine::Time::SetTimeScale(0.2f);  // slow motion when the pause came
    Click(Control("Pause"));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(engine::AudioListener::pause());
    engine::GameObject* resume = Named("PopupCanvas/PausedUI/Card/Resume");
    // The popup has to come up while game time stands at 0, so its opening cannot depend on the
    // time scale.
    ASSERT_TRUE(RunUntil([&] { return resume->activeInHierarchy(); }, 1));
    Click(resume);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
    GameplayUI::OnPauseButtonClicked.Remove(token);
}

TEST_F(FlowControlsTest, TheCountdownCountsOnGameTimeAndItsEndEventStartsTheRace) {
    LoadControls();
    auto* countDown = engine::FindObjectOfType<CountDownUI>();
    ASSERT_NE(countDown, nullptr);
    int started = 0, completed = 0;
    countDown->OnCountDownStart.Add([&] { ++started; });
    countDown->OnCountDownComplete.Add([&] { ++completed; });
    engine::LogCapture cap;
    // The request count keeps growing over the program's life, so it is noted before the start and
    // compared as a difference of one.
    const int sounds = engine::AudioManager::RequestCount(CountDownUI::kSound);
    countDown->StartCountDown();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(engine::AudioManager::RequestCount(CountDownUI::kSound), sounds + 1);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Animation Start"));

    Frames(1);
    EXPECT_TRUE(Named("CinemaCanvas/CountDown/3")->activeSelf());
    engine::Time::SetTimeScale(0);  // game time: the countdown stands
    // With the scale at 0 these frames pass in real time only. A countdown on real time would move
    // on here and could complete too early.
    Frames(240);
    EXPECT_EQ(completed, 0);
    engine::Time::SetTimeScale(1);
    RunUntil([&] { return completed > 0; }, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(countDown->animator->currentState(), "CountDownGo") << "its end came with the GO";
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Animation complete!"));
    EXPECT_TRUE(Named("CinemaCanvas/CountDown/GO")->activeSelf());
    // Runs on past the end to show that GO goes away by itself and that the completion event is
    // not raised a second time.
    Frames(60);
    EXPECT_FALSE(Named("CinemaCanvas/CountDown/GO")->activeSelf());
    EXPECT_EQ(completed, 1);

    // Without its animation the countdown ends at once, so the race cannot hang.
    engine::GameObject* bare = engine::GameObject::Create("BareCountDown");
    auto* alone = bare->AddComponent<CountDownUI>();
    int done = 0;
    alone->OnCountDownComplete.Add([&] { ++done; });
    alone->StartCountDown();
    // No frame has run since the start, so the completion was raised inside StartCountDown itself.
    // The log capture opened at the top of the test is still listening and holds the error as
    // well.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "has no CountDownAnim animation"));
}

TEST_F(FlowControlsTest, TheLetterBoxHidesAtFirstAndItsBarsSlideAwayOnClose) {
    LoadControls();
    engine::GameObject* box = Named("CinemaCanvas/LetterBox");
    EXPECT_FALSE(box->activeSelf());
    ASSERT_TRUE(box->GetComponent<LetterBoxUI>()->CallMethod("Show"));
    EXPECT_TRUE(box->activeSelf());
    auto* top = engine::RectTransform::Of(Named("CinemaCanvas/LetterBox/Top"));
    // Shown, the top bar sits at -70; closing carries it 140 units to 70. The box object itself
    // stays active afterwards, as only its bars move.
    EXPECT_FLOAT_EQ(top->anchoredPosition().y, -70);
    box->GetComponent<LetterBoxUI>()->Close();
    Frames(45);
    EXPECT_FLOAT_EQ(top->anchoredPosition().y, 70);
    EXPECT_TRUE(box->activeSelf());
}

TEST_F(FlowControlsTest, ThePauseMenuFollowsTheRaceControllersPauseFlag) {
    LoadControls();
    MakeController();
    auto* options = engine::FindObjectOfType<KX_UIOptionsHandler>();
    ASSERT_NE(options, nullptr);
    // A plain object takes the menu's place and starts hidden, so its active state shows directly
    // what the handler did.
    options->pausedMenu = engine::GameObject::Create("PausedMenu");
    options->pausedMenu->SetActive(false);
    options->ResumeGame();  // not paused: this pauses
    EXPECT_TRUE(gph->paused);
    EXPECT_TRUE(options->pausedMenu->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(engine::AudioListener::pause());
    // The same call works both ways and is steered by the controller's flag: the first found it
    // false and paused, this one finds it true and resumes, undoing flag, menu, time scale and
    // audio together.
    options->ResumeGame();
    EXPECT_FALSE(gph->paused);
    EXPECT_FALSE(options->pausedMenu->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(FlowControlsTest, TheLightsButtonHoldsTheHighBeamsAndHidesWithoutOnScreenControls) {
    LoadControls();
    engine::GameObject* horn = Control("Horn");
    Press(horn);  // no car yet: nothing to light
    Release(horn);
    MakeCar();
    // The horn button acts on the registered player vehicle. Making the car is not enough, so the
    // registration must come before the press.
    engine::VehicleSpawner::RegisterPlayerVehicle(vc);
    Press(horn);
    EXPECT_TRUE(vc->highBeamHeadLightsOn);
    Release(horn);
    EXPECT_FALSE(vc->highBeamHeadLightsOn);

    engine::MobileControls::mobileControlsEnabled = false;
    // Changing the switch alone does nothing to a button already on screen. Turning the object off
    // and on makes it look at the switch again, and it then hides itself, which is why it reads
    // inactive right after being activated.
    horn->SetActive(false);
    horn->SetActive(true);
    EXPECT_FALSE(horn->activeSelf());
    engine::MobileControls::mobileControlsEnabled = true;
}

// Every button of the race screens lies on the 1920x1080 screen, is big enough for a finger, and a
// press at its centre reaches it: the controls during the race, each popup's buttons while it is open.
TEST_F(FlowControlsTest, EveryButtonIsOnTheScreenAndTakesAPressAtItsCentre) {
    LoadControls();
    // Checks size and place for hidden buttons too, but counts only those that are active,
    // interactable and hit by a ray at their centre. The caller compares that count with the
    // number it expects.
    auto check = [&](const char* what) {
        int reached = 0;
        for (engine::Button* button : engine::FindObjectsOfType<engine::Button>(true)) {
            const engine::Rect r = engine::RectTransform::Of(button->gameObject())->worldRect();
            SCOPED_TRACE(std::string(what) + ": " + button->name());
            // A hidden button that grows in with its screen (the duel win's continue) is measured by
            // that screen's own test.
            if (!button->gameObject()->activeInHierarchy() && r.width == 0 && r.height == 0) continue;
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, 1920);
            EXPECT_LE(r.y + r.height, 1080);
            EXPECT_GE(std::min(r.width, r.height), 100) << "too small for a finger";
            if (!button->gameObject()->activeInHierarchy() || !button->IsInteractable()) continue;
            engine::GameObject* hit = engine::EventSystem::Get().Raycast(r.center());
            // The ray may land on a label or icon inside the button, which still counts. A hit on
            // anything else means the button is covered, and it is left out of the count.
            if (hit == button->gameObject() || (hit && hit->transform()->IsChildOf(button->transform())))
                ++reached;
        }
        return reached;
    };
    // The controls: pause, the two steering buttons, the brake and the lights.
    EXPECT_EQ(check("race"), 5);
    struct Popup {
        const char* name;
        int buttons;
    };
    // The counts also prove that a popup covers the race controls. If the five controls stayed
    // reachable under PausedUI, the result would be 8 and not 3.
    for (Popup p : {Popup{"PausedUI", 3}, Popup{"FinalResultsUI", 4}, Popup{"LevelFailedUI", 2}}) {
        auto* popup = Named(std::string("PopupCanvas/") + p.name)->GetComponent<AnimationBase>();
        popup->Open();
        Frames(240);  // the sweep and the fades end
        EXPECT_EQ(check(p.name), p.buttons) << "every button of the open popup, nothing under it";
        // Closed and given time to leave, so that it does not lie over the next popup's buttons.
        popup->Close();
        Frames(60);
    }
}

}  // namespace
}  // namespace flowtest
