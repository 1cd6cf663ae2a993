// Timelines: signals by method name, bindings, clocks, played and stopped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Director.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MethodRecorder.h"

using namespace engine;

namespace {

// Records every signal it receives as "object.name" or "object.name:arg".
class Receiver : public testsupport::MethodRecorder {
public:
    // These are the method names sent by the timeline in Cut(). "Nobody" is left out on purpose,
    // so that a test can send a signal that finds no receiver.
    Receiver() : MethodRecorder({"Begin", "Steer", "Finish"}, true) {}
};

// Signals are listed out of time order (3, 0, 1), so a test that sees Begin, Steer, Finish also
// shows that firing follows time, not list position. Begin and Finish name no track and go to the
// director's own object; Steer carries 2 to the track "car".
std::shared_ptr<TimelineAsset> Cut(double duration = 4) {
    auto t = std::make_shared<TimelineAsset>();
    t->name = "Cut";
    t->duration = duration;
    t->signals = {{3.0, "Finish", {}, ""}, {0.0, "Begin", {}, ""}, {1.0, "Steer", 2.0f, "car"}};
    return t;
}

// Two objects with one receiver apiece show where a signal went: Cam holds the director itself,
// Car is reached through the binding "car".
class DirectorTest : public testsupport::EngineTest {
protected:
    // Frames of a quarter second (below the longest frame the clock allows).
    void Run(float seconds) { Frames(static_cast<int>(seconds * 4 + 0.5f), 0.25f); }
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = GameObject::Create("Cam");
        own = go->AddComponent<Receiver>();
        director = go->AddComponent<Director>();
        auto* carGo = GameObject::Create("Car");
        car = carGo->AddComponent<Receiver>();
        director->SetGenericBinding("car", carGo);
        director->played.Add([this](Director&) { events.push_back("played"); });
        director->stopped.Add([this](Director&) { events.push_back("stopped"); });
    }
    // Joined by receiver, not by time: Cam's calls come first even where Car's fired earlier.
    std::vector<std::string> All() const {
        auto v = own->calls;
        v.insert(v.end(), car->calls.begin(), car->calls.end());
        return v;
    }
    Receiver* own = nullptr;
    Receiver* car = nullptr;
    Director* director = nullptr;
    // Filled by the played and stopped listeners from SetUp, so it counts raised events, not calls
    // to Play or Stop.
    std::vector<std::string> events;
};

TEST_F(DirectorTest, SignalsReachTheirTrackAtTheirTimesThenThePlayStops) {
    director->Play(Cut());
    EXPECT_EQ(events, (std::vector<std::string>{"played"}));
    EXPECT_TRUE(own->calls.empty());  // nothing fires inside Play
    struct Step {
        int frames;
        std::vector<std::string> own, car;
        bool playing;
    };
    // Frames add up from row to row: 1, 4, 12 and 16 frames put the time at 0.25, 1, 3 and 4 s. A
    // signal due exactly at the new time fires in that frame, and quarter seconds are exact in
    // binary, so no rounding blurs the edge.
    const Step steps[] = {
        {1, {"Cam.Begin"}, {}, true},
        {3, {"Cam.Begin"}, {"Car.Steer:2"}, true},
        {8, {"Cam.Begin", "Cam.Finish"}, {"Car.Steer:2"}, true},
        {4, {"Cam.Begin", "Cam.Finish"}, {"Car.Steer:2"}, false},
    };
    for (const Step& s : steps) {
        Frames(s.frames, 0.25f);
        EXPECT_EQ(own->calls, s.own) << director->time();
        EXPECT_EQ(car->calls, s.car);
        EXPECT_EQ(director->isPlaying(), s.playing);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"played", "stopped"}));
    // A play that ends by itself also rewinds, so the time reads 0 and not 4.
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
}

TEST_F(DirectorTest, UnboundTrackFallsBackToTheDirectorsObjectAndMissingReceiverIsLogged) {
    LogCapture cap;
    // A null object takes the binding from SetUp away again.
    director->SetGenericBinding("car", nullptr);
    auto t = Cut();
    // Due at 2 s, between Steer and Finish: Finish must still arrive after the failed one.
    t->signals.push_back({2.0, "Nobody", {}, ""});
    director->Play(t);
    Run(4.0f);
    EXPECT_EQ(own->calls, (std::vector<std::string>{"Cam.Begin", "Cam.Steer:2", "Cam.Finish"}));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Timeline Cut: signal Nobody has no receiver on Cam"));
}

TEST_F(DirectorTest, ClockAndWrapModes) {
    // Game time stands still at time scale 0; real time does not.
    Time::SetTimeScale(0);
    director->Play(Cut());
    Run(2.0f);
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_TRUE(car->calls.empty());
    director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
    // Four frames bring the time to exactly 1 s, the moment Steer is due.
    Run(1.0f);
    EXPECT_EQ(car->calls, (std::vector<std::string>{"Car.Steer:2"}));
    Time::SetTimeScale(1);
    director->Stop();

    // Hold keeps playing at the end; Loop fires the signals again each round.
    own->calls.clear();
    director->timeUpdateMode = DirectorUpdateMode::GameTime;
    director->extrapolationMode = DirectorWrapMode::Hold;
    director->Play(Cut());
    // Far past the end: the time stays clamped at 4, and Begin and Finish have fired once, not
    // once a frame.
    Run(10.0f);
    EXPECT_TRUE(director->isPlaying());
    EXPECT_DOUBLE_EQ(director->time(), 4.0);
    EXPECT_EQ(own->calls.size(), 2u);
    director->Stop();

    own->calls.clear();
    director->extrapolationMode = DirectorWrapMode::Loop;
    director->Play(Cut());
    // Begin falls at 0, 4 and 8 s of play and Finish at 3 and 7 s, which gives the five calls
    // below.
    Run(9.0f);  // 2.25 rounds
    EXPECT_EQ(own->calls,
              (std::vector<std::string>{"Cam.Begin", "Cam.Finish", "Cam.Begin", "Cam.Finish", "Cam.Begin"}));
}

TEST_F(DirectorTest, PauseResumeStopAndReplay) {
    director->Play(Cut());
    Run(0.5f);
    director->Pause();
    Run(5.0f);
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    EXPECT_EQ(director->state(), PlayState::Paused);
    director->Play();  // resumes, does not restart
    Run(0.5f);
    EXPECT_DOUBLE_EQ(director->time(), 1.0);

    // A new timeline while one plays ends the old one first.
    auto other = Cut(1);
    // The resume above raised no second "played"; this call adds "stopped" for the old timeline,
    // then "played" for the new one.
    director->Play(other);
    EXPECT_EQ(events, (std::vector<std::string>{"played", "stopped", "played"}));
    EXPECT_EQ(director->playableAsset, other);
    director->Stop();
    // Stopping a stopped director raises nothing: four events, not five.
    director->Stop();
    EXPECT_EQ(events.size(), 4u);

    // An empty timeline still stops one frame later, after a listener added right after Play.
    int stops = 0;
    director->Play(std::make_shared<TimelineAsset>());
    director->stopped.Add([&](Director&) { ++stops; });
    Run(0.25f);
    EXPECT_EQ(stops, 1);

    LogCapture cap;
    director->Play(nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "no timeline to play"));
    EXPECT_FALSE(director->isPlaying());
}

TEST_F(DirectorTest, HandlerMayStopOrRestartThePlayFromASignal) {
    // Stops the play while its signals are being sent; Steer and Finish must then stay unsent.
    own->onCall = [&](const std::string& m) {
        if (m == "Begin") director->Stop();
    };
    director->Play(Cut());
    Run(4.0f);
    EXPECT_EQ(All(), (std::vector<std::string>{"Cam.Begin"}));
    EXPECT_EQ(events, (std::vector<std::string>{"played", "stopped"}));

    own->calls.clear();
    int restarts = 0;
    own->onCall = [&](const std::string& m) {
        // The counter lets the first Finish alone restart the play; without it each new Finish
        // would start another round.
        if (m == "Finish" && restarts++ == 0) director->Play(Cut());
    };
    director->Play(Cut());
    // One step of 3.5 s passes all three signals. Finish restarts the play midway, and neither the
    // old time nor the rest of the step may carry over into the new one.
    director->Advance(3.5);
    EXPECT_DOUBLE_EQ(director->time(), 0.0);  // restarted inside the frame, not moved further
    EXPECT_TRUE(director->isPlaying());
    // Begin of the restarted play is sent by the next frame, not by the Play call inside the
    // handler.
    Frames(1, 0.25f);
    EXPECT_EQ(own->calls, (std::vector<std::string>{"Cam.Begin", "Cam.Finish", "Cam.Begin"}));
}

}  // namespace

namespace {

TEST_F(DirectorTest, ActivationsSwitchTheBoundObject) {
    auto* cam = GameObject::Create("CutCam");
    cam->SetActive(false);
    director->SetGenericBinding("cam", cam);
    auto t = Cut();
    // Out of time order as well: on at 0.5 s, off at 2 s. The unbound track at 1 s is logged and
    // must not keep the later switch from happening.
    t->activations = {{2.0, "cam", false}, {0.5, "cam", true}, {1.0, "nowhere", true}};
    LogCapture cap;
    director->Play(t);
    Run(0.75f);
    EXPECT_TRUE(cam->activeSelf());
    // Brings the time to 2.25 s, past the switch at 2 s.
    Run(1.5f);
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "activation track nowhere is not bound"));
}

}  // namespace
