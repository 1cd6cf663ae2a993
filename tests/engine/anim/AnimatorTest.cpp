// Animator states, their events and their clocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MethodRecorder.h"

using namespace engine;

namespace {

// Records every animation event it receives as "name" or "name:arg".
class Receiver : public testsupport::MethodRecorder {
public:
    // These four names are the events that the states of Controller() send.
    Receiver() : MethodRecorder({"A", "B", "C", "End"}, false) {}
};

// Builds a fresh controller on each call, so a test can change its own copy, as the default state
// test does. The first number of a state is its length in seconds, the flag makes it loop, and the
// name after the flag is the state that follows it.
std::shared_ptr<AnimatorController> Controller() {
    auto c = std::make_shared<AnimatorController>();
    // The events are listed out of order, 2 s before 1 s, so that firing in time order is not just
    // list order. B carries an integer, which the receiver records as "B:7".
    c->states.push_back(
        {"Count", 3.0f, 1.0f, false, "", {{2.0f, "B", 7}, {1.0f, "A", {}}, {3.0f, "End", {}}}, {}});
    c->states.push_back({"Spin", 1.0f, 1.0f, true, "", {{0.5f, "A", {}}}, {}});
    // The event sits exactly at the end, where the state also hands over to Idle, so it would be
    // lost if the change came first.
    c->states.push_back({"Intro", 0.5f, 1.0f, false, "Idle", {{0.5f, "C", std::string("x")}}, {}});
    c->states.push_back({"Idle", 1.0f, 1.0f, true, "", {}, {}});
    // The event lies at 5 s in a state of 1 s, a time the clock never reaches.
    c->states.push_back({"Late", 1.0f, 1.0f, false, "", {{5.0f, "End", {}}}, {}});
    return c;
}

// Gives each test an object carrying both the animator and the receiver of its events, with the
// controller set and the test left to choose the state.
class AnimatorTest : public testsupport::EngineTest {
protected:
    // Frames of a quarter second (below the longest frame the clock allows).
    void Run(float seconds) { Frames(static_cast<int>(seconds * 4 + 0.5f), 0.25f); }
    void SetUp() override {
        // The base set-up comes first, because the objects below are created in the engine it
        // prepares.
        EngineTest::SetUp();
        go = GameObject::Create("Anim");
        receiver = go->AddComponent<Receiver>();
        animator = go->AddComponent<Animator>();
        animator->controller = Controller();
    }
    GameObject* go = nullptr;
    Receiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EventsFireInTimeOrderWithTheirArgumentsAndTheEndIsReportedOnce) {
    std::vector<std::string> ended;
    animator->OnStateEnded.Add([&](const std::string& s) { ended.push_back(s); });
    animator->Play("Count");
    // Six frames of 0.25 s: A at 1 s is behind, B at 2 s is still ahead.
    Run(1.5f);  // 1.5 s
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"A"}));
    Run(1.5f);  // 3.0 s: the event at the very end fires before the end is reported
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"A", "B:7", "End"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Count"}));
    EXPECT_FALSE(animator->isPlaying());
    // Two more seconds must add no event and no second end report. The finished state stays
    // current with its clock held at the end, 3 of 3 seconds, so the normalised time is 1.
    Run(2.0f);
    EXPECT_EQ(receiver->calls.size(), 3u);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(animator->currentState(), "Count");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, ClockFollowsItsUpdateMode) {
    struct Case {
        AnimatorUpdateMode mode;
        bool movesAtScaleZero;
    };
    for (Case c : {Case{AnimatorUpdateMode::Normal, false}, Case{AnimatorUpdateMode::UnscaledTime, true}}) {
        receiver->calls.clear();
        animator->updateMode = c.mode;
        animator->Play("Count");
        Time::SetTimeScale(0);
        // Five frames make 1.25 s of real time, just past A at 1 s. With the time scale at 0 only
        // the unscaled clock gets there.
        Frames(5, 0.25f);
        EXPECT_EQ(receiver->calls.empty(), !c.movesAtScaleZero) << static_cast<int>(c.mode);
        // The time scale is global, so it is put back before the next case and again at the end of
        // the test.
        Time::SetTimeScale(1);
    }
    // Half speed at half time scale: a quarter of the real time.
    animator->updateMode = AnimatorUpdateMode::Normal;
    animator->speed = 0.5f;
    animator->Play("Count");
    Time::SetTimeScale(0.5f);
    // 4 s of real time at time scale 0.5 and animator speed 0.5 move the state by 4 * 0.5 * 0.5 =
    // 1 s.
    Run(4.0f);
    EXPECT_FLOAT_EQ(animator->stateTime(), 1.0f);
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, LoopingStateFiresEachRoundAndEndingStateChainsToItsNext) {
    animator->Play("Spin");
    // A falls at 0.5, 1.5 and 2.5 s; the third lands exactly on the last frame and still counts.
    Run(2.5f);  // 2.5 rounds
    EXPECT_EQ(receiver->calls, (std::vector<std::string>(3, "A")));
    EXPECT_TRUE(animator->isPlaying());

    receiver->calls.clear();
    animator->Play("Intro");
    // Intro ends after these two frames: its event fires with the argument x, then Idle takes over
    // and, being a loop, keeps the animator playing.
    Run(0.5f);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"C:x"}));
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->isPlaying());
}

TEST_F(AnimatorTest, StartingPartWaySkipsEarlierEventsAndLateEventsFireAtTheEnd) {
    animator->Play("Count", 0.5f);  // 1.5 s in: the event at 1 s is behind
    // The clock goes from 1.5 to 2.5 s and passes only B at 2 s.
    Run(1.0f);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"B:7"}));

    receiver->calls.clear();
    animator->Play("Late");
    Run(1.0f);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"End"}));
}

TEST_F(AnimatorTest, HandlerThatReplaysTheStateRestartsItCleanly) {
    int replays = 0;
    receiver->onCall = [&](const std::string& m) {
        // The counter is raised only when the event is A, so the first A replays the state and
        // later ones do not, which prevents an endless restart.
        if (m == "A" && replays++ == 0) animator->Play("Count");
    };
    animator->Play("Count");
    // Advance is called directly, so that a single step spans both A at 1 s and B at 2 s;
    // quarter-second frames would never put them in one step.
    animator->Advance(2.5f);  // A fires and replays: the old state's B must not fire
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"A"}));
    // The 1.5 s left of the step after A are dropped, not carried into the restarted state.
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f);
    animator->Advance(2.5f);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"A", "A", "B:7"}));
}

TEST_F(AnimatorTest, MisuseIsLoggedAndHarmless) {
    LogCapture cap;
    animator->Play("Nope");
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "no state named Nope"));
    EXPECT_FALSE(animator->isPlaying());

    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->Play("Count");  // no controller
    EXPECT_FALSE(bare->isPlaying());
    bare->controller = Controller();
    bare->Play("Count");
    // One second brings Count to A. With no receiver on this object the event is logged as an
    // error and the state plays on.
    Run(1.0f);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Animation event A of state Count has no receiver on Bare"));
    EXPECT_TRUE(bare->isPlaying());
}

TEST_F(AnimatorTest, InactiveAnimatorHoldsAndDefaultStatePlaysOnEnable) {
    animator->Play("Count");
    go->SetActive(false);
    // Four seconds would pass the whole 3 s of Count, yet the inactive animator fires nothing and
    // keeps its state.
    Run(4.0f);
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_EQ(animator->currentState(), "Count");

    auto ctrl = Controller();
    ctrl->defaultState = "Idle";
    animator->controller = ctrl;
    // Enabling starts the new controller's default state instead of resuming Count.
    go->SetActive(true);
    EXPECT_EQ(animator->currentState(), "Idle");

    // An animator destroyed by its own event fires nothing further.
    std::vector<std::string> seen;
    // The calls go into a local list, because the receiver is destroyed together with the object.
    // Six seconds would otherwise reach B and End too.
    receiver->onCall = [&](const std::string& m) {
        seen.push_back(m);
        Destroy(go);
    };
    animator->Play("Count");
    Run(6.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"A"}));
}

}  // namespace

namespace {

TEST_F(AnimatorTest, ActivationsSwitchChildrenInTimeOrderAndPartWayStartsShowTheRightPicture) {
    auto* three = GameObject::Create("Three", go->transform());
    // The inner call makes Digits under the animator's object and the outer one puts Go beneath
    // it, which gives the path "Digits/Go" used below.
    auto* go1 = GameObject::Create("Go", GameObject::Create("Digits", go->transform())->transform());
    auto ctrl = std::make_shared<AnimatorController>();
    AnimatorState s{"Count", 2.0f, 1.0f, false, "", {{1.0f, "A", {}}}, {}};
    // The switches are out of time order too, and the last names a child that does not exist.
    s.activations = {
        {1.0f, "Three", false}, {0.0f, "Three", true}, {1.0f, "Digits/Go", true}, {1.5f, "Gone", true}};
    ctrl->states.push_back(s);
    animator->controller = ctrl;
    three->SetActive(false);
    go1->SetActive(false);

    // Each row: seconds run, then Three, Go and whether A was called.
    struct Row {
        float run;
        bool three, go, a;
    };
    bool goOnAtA = false;
    // Notes whether Go is already on at the moment A is called, since both are due at 1 s.
    receiver->onCall = [&](const std::string&) { goOnAtA = go1->activeSelf(); };
    animator->Play("Count");
    // The runs add up: 0.25 s shows only the switch at 0, and 0.75 s more reaches 1 s, where Three
    // goes off, Go comes on and A fires.
    for (Row r : {Row{0.25f, true, false, false}, Row{0.75f, false, true, true}}) {
        Run(r.run);
        EXPECT_EQ(three->activeSelf(), r.three) << r.run;
        EXPECT_EQ(go1->activeSelf(), r.go);
        EXPECT_EQ(!receiver->calls.empty(), r.a);
    }
    EXPECT_TRUE(goOnAtA);  // at equal times the switches come first
    LogCapture cap;
    Run(0.5f);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "switches a missing child Gone"));

    // Both children are set opposite to the expected picture, so only the part-way start can put
    // them right: 0.75 of 2 s is 1.5 s, past the switches at 0 and 1 s.
    three->SetActive(true);
    go1->SetActive(false);
    animator->Play("Count", 0.75f);  // 1.5 s in: both earlier switches apply at once
    Run(0.25f);
    EXPECT_FALSE(three->activeSelf());
    EXPECT_TRUE(go1->activeSelf());
}

}  // namespace
