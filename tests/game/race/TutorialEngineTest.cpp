// The tutorial step engine on its own: steps and sub-steps in order, start delays on real time,
// button and pointer-down checks, the manager's choice of step and its hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UI.h"
#include "game/foundation/GameData.h"
#include "game/foundation/UserData.h"
#include "game/race/ButtonCheckTutorial.h"
#include "game/race/ConditionCheckTutorial.h"
#include "game/race/TutorialManager.h"
#include "game/race/TutorialStep.h"
#include "game/race/TutorialUI.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MethodRecorder.h"

namespace {

using engine::GameObject;

// Answers the four method names that the tests attach to action lists. Its entries read "<object
// name>.<method>", which is why Named gives each recorder an object of its own.
struct Recorder : testsupport::MethodRecorder {
    Recorder() : MethodRecorder({"pre", "post", "done", "start"}, true) {}
};

// The recorders made by Named share one log, so its order is the order of calls across steps and
// sub-steps. Tests clear it between phases to look at one event at a time.
class TutorialEngineTest : public testsupport::EngineTest {
protected:
    // A sub-step of type T on its own inactive object, its action lists reporting to the recorder
    // as "<name>.pre", "<name>.post" and "<name>.done".
    template <class T>
    T* SubStep(const std::string& name, float delay, bool manual = false) {
        GameObject* go = GameObject::Create(name, canvas->transform());
        engine::RectTransform::Ensure(go);
        // Switched off before the component is added, so the sub-step first becomes active when
        // its step shows it.
        go->SetActive(false);
        auto* sub = go->AddComponent<T>();
        sub->startDelay = delay;
        sub->isManualSubStep = manual;
        // The recorder sits on a separate active object of the same name, so it can take calls
        // while the sub-step's own object is still off.
        Recorder* r = Named(name);
        sub->preActionsToPerform.AddCall(r, "pre");
        sub->postActionsToPerform.AddCall(r, "post");
        sub->onCompleteActions.AddCall(r, "done");
        return sub;
    }
    Recorder* Named(const std::string& name) {
        auto* r = GameObject::Create(name)->AddComponent<Recorder>();
        // Takes the newest entry of r->calls and not the argument, because the entry carries the
        // object name in front.
        r->onCall = [this, r](const std::string&) { log.push_back(r->calls.back()); };
        return r;
    }
    engine::Button* MakeButton(const std::string& name) {
        GameObject* go = GameObject::Create(name, canvas->transform());
        auto* rt = engine::RectTransform::Ensure(go);
        // A size and an Image give the button an area that pointer events can hit.
        rt->SetSizeDelta({200, 100});
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }
    void SetUp() override {
        EngineTest::SetUp();
        // SubStep and MakeButton parent their objects to this canvas, so it has to exist before
        // either is called.
        canvas = engine::Canvas::Create("Canvas");
    }

    engine::Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

TEST_F(TutorialEngineTest, AStepRunsItsSubStepsInOrderOnRealTime) {
    engine::Button* okA = MakeButton("OkA");
    auto* a = SubStep<ButtonCheckTutorial>("A", 1.5f);
    a->tutorialSubStepName = "A";
    a->buttons.emplace_back(okA);
    auto* b = SubStep<ConditionCheckTutorial>("B", 0);
    auto* c = SubStep<ConditionCheckTutorial>("C", 0, /*manual=*/true);
    auto* step = GameObject::Create("Step")->AddComponent<TutorialStep>();
    step->tutorialStepName = "Step";
    step->actions.AddCall(Named("S"), "start");
    step->tutorialSubSteps = {a, b, c};
    int completions = 0;
    step->OnTutorialStepComplete.Add([&] { ++completions; });

    engine::Time::SetTimeScale(0);  // the delays run on real time
    step->StartTutorialStep().Forget();
    // Starting runs as far as the first wait without a frame: the step's own actions and A's
    // pre-actions are done, and A's delay begins.
    EXPECT_EQ(log, (std::vector<std::string>{"S.start", "A.pre"}));
    // Just short of the 1.5 s delay; the next 0.1 s crosses it. With the time scale at 0 a delay
    // on game time would never end.
    Seconds(1.45f);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(log.back(), "A.post");

    // The next sub-step starts (and, without a delay, shows) before A's own completion actions.
    log.clear();
    ASSERT_TRUE(engine::EventSystem::Get().Click(okA->gameObject()));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B.pre", "B.post", "A.done"}));
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_TRUE(a->isComplete());

    log.clear();
    // A is complete, so this click must add nothing to the log that is checked below.
    okA->Press();  // a second click on a completed check
    b->MarkComplete();
    // The first call completes B and starts C. The second finds B complete and must neither repeat
    // its actions nor advance the step again.
    b->MarkComplete();
    EXPECT_EQ(log, (std::vector<std::string>{"B.done"}))
        << "a sub-step completes once; manual C runs nothing";
    // A manual sub-step counts as started, but its object stays off and its pre- and post-actions
    // do not run. It still has to be completed for the step to end.
    EXPECT_TRUE(c->started());
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_EQ(completions, 0);
    c->MarkComplete();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(log.back(), "C.done");
    EXPECT_TRUE(step->complete());
}

TEST_F(TutorialEngineTest, StartDelaysRoundToWholeMillisecondsHalvesToEven) {
    struct Case {
        float seconds;
        int ms;
    };
    // The first three are 2.5, 1.5 and 3.5 ms and go to the even neighbours 2, 2 and 4; plain
    // rounding up would make the first one 3. A negative delay becomes 0.
    for (Case c :
         {Case{0.0025f, 2}, Case{0.0015f, 2}, Case{0.0035f, 4}, Case{1.5f, 1500}, Case{0, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TutorialSubStep::DelayMilliseconds(c.seconds), c.ms);
    }
}

TEST_F(TutorialEngineTest, BrokenStepDataEndsTheStepInsteadOfHangingIt) {
    struct Case {
        const char* what;
        int first;
        bool withMissing;
    };
    // The first three cases have an empty list, so 0, 5 and -2 are all out of range. In the last
    // one index 0 is valid but leads to an empty reference.
    for (Case c : {Case{"no sub-steps", 0, false}, Case{"start index past the end", 5, false},
                   Case{"negative start index", -2, false}, Case{"an unassigned sub-step", 0, true}}) {
        SCOPED_TRACE(c.what);
        auto* step = GameObject::Create("Step")->AddComponent<TutorialStep>();
        step->currentTutorial = c.first;
        if (c.withMissing) step->tutorialSubSteps.emplace_back();
        int completions = 0;
        step->OnTutorialStepComplete.Add([&] { ++completions; });
        step->StartTutorialStep().Forget();
        // No frame runs in between, so completion must be reported from within the start itself.
        EXPECT_EQ(completions, 1);
        step->StartTutorialStep().Forget();
        EXPECT_EQ(completions, 1) << "a step runs once";
    }
}

TEST_F(TutorialEngineTest, PointerDownChecksCompleteOnThePressAndLeaveOtherTriggersAlone) {
    engine::Button* pedal = MakeButton("Pedal");
    // The button has a trigger of its own beforehand; the sub-step adds its entry to that same
    // trigger, which makes two listeners.
    auto* own = pedal->gameObject()->AddComponent<engine::EventTrigger>();
    int ownPresses = 0;
    own->onPointerDown.AddListener([&](const engine::PointerEventData&) { ++ownPresses; });
    auto* sub = SubStep<ButtonCheckTutorial>("Press", 0);
    sub->tutorialSubStepName = "Press";
    sub->buttonPressMode = ButtonCheckTutorial::ButtonPressMode::PointerDown;
    // The second entry is an empty reference: it is reported as a warning and the first button
    // still works.
    sub->buttons = {engine::Ref<engine::Button>(pedal), engine::Ref<engine::Button>()};
    engine::LogCapture logs;
    sub->StartTutorialSubStepAsync().Forget();
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "A button in Press is not assigned."));

    // In pointer-down mode a plain click does not count; only the press sent through the event
    // system completes the sub-step.
    pedal->Press();  // a click without a press of the pointer
    EXPECT_FALSE(sub->completed());
    ASSERT_TRUE(engine::EventSystem::Get().Press(pedal->gameObject()));
    Frames(1);
    EXPECT_TRUE(sub->completed());
    EXPECT_TRUE(logs.Contains("Press completed by pointer down."));
    // The sub-step's entry is still there after completion and goes only when its object is
    // destroyed.
    EXPECT_EQ(own->onPointerDown.listenerCount(), 2);

    engine::Destroy(sub->gameObject());
    Frames(1);
    EXPECT_EQ(own->onPointerDown.listenerCount(), 1) << "only the tutorial's own entry goes";
    // The pointer is still down from the first press, so it is released before it can press again.
    ASSERT_TRUE(engine::EventSystem::Get().Release(pedal->gameObject()));
    ASSERT_TRUE(engine::EventSystem::Get().Press(pedal->gameObject()));
    Frames(1);
    // One press before the sub-step was destroyed and one after it; the plain click raised no
    // pointer-down.
    EXPECT_EQ(ownPresses, 2);
}

class TutorialManagerTest : public TutorialEngineTest {
protected:
    // The manager with two one-sub-step steps, created as a scene would create it.
    TutorialManager* MakeManager() {
        GameObject* go = GameObject::Create("Tutorial");
        // The object stays off until the steps are filled in, so the manager wakes with its list
        // complete.
        go->SetActive(false);
        auto* m = go->AddComponent<TutorialManager>();
        for (int i = 0; i < 2; ++i) {
            auto* step =
                GameObject::Create("Step" + std::to_string(i), go->transform())->AddComponent<TutorialStep>();
            step->tutorialStepName = "Step" + std::to_string(i);
            // Kept in subs so that a test can complete step i through its single sub-step. Each
            // MakeManager call replaces the pointers.
            subs[i] = SubStep<ConditionCheckTutorial>("Sub" + std::to_string(i), 0);
            step->tutorialSubSteps = {subs[i]};
            m->tutorialSteps.emplace_back(step);
        }
        go->SetActive(true);
        return m;
    }
    ConditionCheckTutorial* subs[2] = {};
};

TEST_F(TutorialManagerTest, TheSavedIndexPicksTheStepAndTheTutorialCar) {
    struct Case {
        int index;
        bool inTutorial;
        int step;  // the step started, or -1
        bool warns;
        int car;
    };
    // With two steps only 0 and 1 are valid. -1, 2 and 3 give a warning, no tutorial, and leave
    // the chosen car 3 alone, while a running tutorial selects car 8.
    const Case cases[] = {{-1, false, -1, true, 3},
                          {0, true, 0, false, 8},
                          {1, true, 1, false, 8},
                          {2, false, -1, true, 3},
                          {3, false, -1, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "saved index " << c.index);
        // Each case starts on a fresh engine, so the canvas has to be made again, and the saved
        // values are set before the manager wakes and reads them.
        Restart();
        canvas = engine::Canvas::Create("Canvas");
        UserData::SetTutorialComplete(c.index);
        GameData::SetSelectedPlayerCarIndex(3);
        engine::LogCapture logs;
        TutorialManager* m = MakeManager();
        Frames(1);
        EXPECT_EQ(m->InTutorial(), c.inTutorial);
        EXPECT_EQ(m->currentTutorialStepIndex(), c.index);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(subs[i]->gameObject()->activeSelf(), i == c.step) << "step " << i;
        EXPECT_EQ(logs.Contains(engine::LogLevel::Warning, "Invalid tutorial step index or out of bounds."),
                  c.warns);
        EXPECT_EQ(GameData::SelectedPlayerCarIndex(), c.car);
        if (c.step < 0) continue;
        // Each step has one sub-step, so completing it completes the step and moves the manager
        // on.
        subs[c.step]->MarkComplete();
        // Only the last step ends the tutorial and gives the player's car back.
        EXPECT_EQ(m->InTutorial(), c.step == 0);
        // After step 0 the tutorial goes on with car 8. After the last step the selected index
        // reads 0, not the 3 set before the manager was made.
        EXPECT_EQ(GameData::SelectedPlayerCarIndex(), c.step == 0 ? 8 : 0);
    }
}

TEST_F(TutorialManagerTest, AManagerWithoutStepsRunsANormalRace) {
    // Index 0 would be valid if there were a step; with an empty list it must not start a
    // tutorial.
    UserData::SetTutorialComplete(0);
    auto* m = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    Frames(1);
    EXPECT_FALSE(m->InTutorial());
    engine::Destroy(m->gameObject());
    Frames(1);
}

TEST_F(TutorialManagerTest, HooksGlideTimeSetItAtOnceAndSwitchTheSound) {
    // Index 4 is past the two steps, so no tutorial runs and the hooks are tested on their own.
    UserData::SetTutorialComplete(4);
    TutorialManager* m = MakeManager();
    Frames(1);
    m->ToggleTimeScale(true);
    Seconds(0.25f);
    // The glide from 1 to 0 takes half a second, so 0.25 s in it is near 0.5. It runs on real
    // time, or it would slow itself down.
    EXPECT_NEAR(engine::Time::timeScale(), 0.5f, 0.05f);
    Seconds(0.3f);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // A glide back started halfway is not undone by the first one.
    m->ToggleTimeScale(false);
    Seconds(0.2f);
    m->ToggleTimeScale(true);
    // Longer than either glide needs. If the interrupted glide back to 1 were still running, it
    // would end at 1 and not at 0.
    Seconds(0.6f);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    m->ToggleTimeScale(false);
    Seconds(0.6f);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    auto* ui = GameObject::Create("TutorialUI")->AddComponent<TutorialUI>();
    ui->configUI = GameObject::Create("Config");
    ui->configUI->SetActive(false);
    ui->ShowConfigUI();
    EXPECT_TRUE(ui->configUI->activeSelf());
    // No frame has run since the call: this hook sets the time scale at once instead of gliding.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    ui->HideConfigUI();
    EXPECT_FALSE(ui->configUI->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);

    engine::LogCapture logs;
    m->ToggleAudio();
    EXPECT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_TRUE(logs.Contains("Audio is now Off"));
    m->EnableAudio();
    EXPECT_EQ(engine::AudioListener::volume(), 1);
    EXPECT_TRUE(logs.Contains("Audio is now On"));

    // Only the saved index moves, from 4 to 5.
    m->IncreaseTutorial();
    EXPECT_EQ(UserData::TutorialComplete(), 5);
}

}  // namespace
