// Acceptance scripts: commands run against the engine, errors name their line.
#include <gtest/gtest.h>

#include <csignal>

#include "app/core/ScriptRunner.h"
#include "engine/sdk/ConsentSdk.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/ui/UI.h"
#include "tests/support/EngineTest.h"

namespace {

// Feeds short scripts, given as lists of lines, to app::RunScript and checks what they leave
// behind: the report with its dumps and inspections, the saved keys, the state of the engine and
// the error text. The fixture registers a small scene whose button and text field answer to taps
// and typing by saving keys. Some tests hand over a ScriptHost whose callbacks step the frames or
// take the screenshots, so they can count frames, change the scene in mid-wait or refuse to go on.
class ScriptRunnerTest : public testsupport::EngineTest {
protected:
    // A canvas with the button "Go Button" (each tap counts in the saved key "pressed"), a label and
    // a text field whose edit ends in the saved key "typed".
    static void RegisterScene() {
        engine::SceneManager::RegisterScene(80, "ScriptScene", [](engine::Scene&) {
            auto* canvas = engine::Canvas::Create("Canvas");
            auto* button = engine::RectTransform::Create("Go Button", canvas->transform());
            button->SetSizeDelta({300, 120});
            button->gameObject()->AddComponent<engine::Image>();
            button->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([] {
                engine::Prefs::SetInt("pressed", engine::Prefs::GetInt("pressed") + 1);
                engine::Prefs::SetString("label", "pressed");
            });
            auto* label = engine::RectTransform::Create("Label", canvas->transform());
            auto* text = label->gameObject()->AddComponent<engine::Text>();
            text->text = "ready";
            // The label is created after the button and neither is given a position, so as a
            // raycast target it could lie over the button and take its taps.
            text->raycastTarget = false;
            auto* box = engine::RectTransform::Create("Field", canvas->transform());
            box->SetSizeDelta({400, 80});
            // Keeps the field clear of the button, which stays at its default place, so that each
            // tap reaches the one it names.
            box->SetPosition({960, 200, 0});
            box->gameObject()->AddComponent<engine::Image>();
            auto* field = box->gameObject()->AddComponent<engine::InputField>();
            field->onEndEdit.AddListener([](std::string s) { engine::Prefs::SetString("typed", s); });
        });
    }
    void SetUp() override {
        EngineTest::SetUp();
        RegisterScene();
    }
};

TEST_F(ScriptRunnerTest, CommandsDriveTheEngineObserveItAndSetSavedKeys) {
    auto r = app::RunScript({"# a comment", "load ScriptScene", "set Currency 5000", "set volume 0.25",
                             "setstr \"Player Name\" \"Max \\\"the\\\" Power\"",
                             "tap \"Canvas/Go Button\" # a note", "wait 0.5 seconds", "wait 10 frames",
                             "inspect Canvas/Label Text.text", "inspect \"Canvas/Go Button\" Image.alpha",
                             "dump"});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.report["dumps"].size(), 1u);
    auto& dump = r.report["dumps"][0];
    EXPECT_EQ(dump["scene"]["name"], "ScriptScene");
    EXPECT_EQ(dump["keys"]["pressed"], 1);
    EXPECT_EQ(dump["keys"]["Currency"], 5000);
    EXPECT_FLOAT_EQ(dump["keys"]["volume"].get<float>(), 0.25f);
    EXPECT_EQ(dump["keys"]["Player Name"], "Max \"the\" Power");
    EXPECT_GE(dump["gameTime"].get<double>(), 0.5);
    ASSERT_EQ(r.report["inspections"].size(), 2u);
    EXPECT_EQ(r.report["inspections"][0]["value"], "ready");
    EXPECT_EQ(r.report["inspections"][0]["line"], 9);
    EXPECT_EQ(r.report["inspections"][1]["value"], 1.0);

    // Saved at once: a new engine over the same folder reads them.
    Restart();
    EXPECT_EQ(engine::Prefs::GetInt("Currency"), 5000);
    EXPECT_EQ(engine::Prefs::GetString("Player Name"), "Max \"the\" Power");
}

TEST_F(ScriptRunnerTest, WaitUntilRunsFramesUntilTheFieldComparesTrue) {
    // The label changes once the button is tapped, 30 frames in.
    engine::SceneManager::LoadSceneNow("ScriptScene");
    int frames = 0;
    app::ScriptHost host;
    host.step = [&](float dt) {
        // The text changes before the thirtieth step, so the check that follows that step is the
        // first to see it.
        if (++frames == 30) engine::FindObjectOfType<engine::Text>()->text = "go";
        engine->Step(dt);
        return true;
    };
    auto r =
        app::RunScript({"wait until Canvas/Label Text.text == go", "wait until Canvas/Label Text.text != x",
                        "wait until \"Canvas/Go Button\" GameObject.active == true timeout 0"},
                       host);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(frames, 30);  // checked before each frame: the true ones run none

    auto late = app::RunScript({"wait until Canvas/Label Text.text == never timeout 0.5"}, host);
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.error,
              "line 1: timed out after 0.5 s waiting for Canvas/Label Text.text == never: "
              "Text.text is 'go'");
    // Half a second at 60 frames a second is 30 frames, added to the 30 of the first script.
    EXPECT_EQ(frames, 60);
    // An object that never turns up is named in the time-out.
    auto missing = app::RunScript({"wait until Canvas/Popup CanvasGroup.alpha >= 1 timeout 0.1"}, host);
    EXPECT_NE(missing.error.find("there is no object at 'Canvas/Popup'"), std::string::npos) << missing.error;
}

TEST_F(ScriptRunnerTest, AnErrorNamesItsLineAndStops) {
    // Each error is only the start of the message, so a row may leave off a tail that another
    // spells out, such as the limit on frames. The two limits agree: 86400 seconds at 60 frames a
    // second make 5184000 frames. The rows share one loaded scene, so order matters: the last row
    // taps the field and has to stay behind "type Ann", which expects that none is being edited.
    struct Case {
        std::vector<std::string> lines;
        const char* error;
    } cases[] = {
        {{"wait 1 frames", "jump"}, "line 2: cannot read 'jump'"},
        {{"load 999"}, "line 1: no scene '999'"},
        {{"", "tap Nowhere/Button"}, "line 2: no active object at 'Nowhere/Button'"},
        {{"hold warp"}, "line 1: no control 'warp'"},
        {{"wait x frames"}, "line 1: 'x' is not a number"},
        {{"wait 3 weeks"}, "line 1: wait takes frames, seconds or realseconds"},
        // Numbers the runner cannot wait for.
        {{"wait inf seconds"}, "line 1: 'inf' is not a number"},
        {{"wait infinity frames"}, "line 1: 'infinity' is not a number"},
        {{"wait nan realseconds"}, "line 1: 'nan' is not a number"},
        {{"wait -1 frames"}, "line 1: '-1' is not a number"},
        {{"wait 2.5 frames"}, "line 1: wait takes a whole number of frames"},
        {{"wait 2147483647 frames"}, "line 1: cannot wait 2147483647 frames (at most 5184000)"},
        {{"wait 3e9 frames"}, "line 1: cannot wait 3e9 frames"},
        {{"wait 1e12 seconds"}, "line 1: cannot wait 1e12 seconds (at most 86400)"},
        {{"wait 1e300 realseconds"}, "line 1: cannot wait 1e300 realseconds"},
        {{"wait until Canvas/Label Text.text == a timeout inf"}, "line 1: 'inf' is not a number"},
        {{"wait until Canvas/Label Text.text < a"}, "line 1: texts compare with == or != only"},
        {{"wait until Canvas/Label Slider.value > x"}, "line 1: 'x' is not a number"},
        // Words and fields.
        {{"tap \"Canvas/Go Button"}, "line 1: a quote is not closed"},
        {{"inspect Canvas/Label Text.colour"}, "line 1: cannot inspect 'Text.colour': Text has text"},
        {{"inspect Canvas/Label Widget.size"}, "line 1: cannot inspect 'Widget.size': no component Widget"},
        {{"inspect Nowhere Text.text"}, "line 1: no object at 'Nowhere'"},
        {{"set Currency lots"}, "line 1: 'lots' is not a number (setstr saves a text)"},
        {{"set Currency 3000000000"}, "line 1: '3000000000' does not fit a saved whole number"},
        {{"set Currency inf"}, "line 1: 'inf' is not a number"},
        {{"screenshot shot.png"}, "line 1: screenshot needs the window build"},
        {{"ad banner load fill"}, "line 1: no ad format 'banner'"},
        {{"ad rewarded load maybe"}, "line 1: ad load takes fill, fail or hold"},
        {{"ad rewarded close reward"}, "line 1: no rewarded ad is showing"},
        {{"consent give"}, "line 1: no consent form is showing"},
        {{"online sometimes"}, "line 1: usage: online wifi|mobile|off"},
        {{"type Ann"}, "line 1: no text field is being edited (tap one first)"},
        {{"tap Canvas/Field", "key warp"}, "line 2: no key 'warp'"},
    };
    engine::SceneManager::LoadSceneNow("ScriptScene");
    for (auto& c : cases) {
        auto r = app::RunScript(c.lines);
        EXPECT_FALSE(r.ok) << c.error;
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
    // Three rows tried to set this key and were refused; a refused value must not leave a key
    // behind.
    EXPECT_FALSE(engine::Prefs::HasKey("Currency"));
    engine::Time::SetTimeScale(0);
    // At time scale 0 game time stands still, so a wait in seconds could never end; the runner has
    // to report that rather than run frames forever.
    auto frozen = app::RunScript({"wait 1 seconds"});
    EXPECT_FALSE(frozen.ok);
    EXPECT_NE(frozen.error.find("time scale"), std::string::npos) << frozen.error;
}

// The caret stands at the end after "Ann Lee". Left puts it before the last e, backspace takes the
// e in front of it, leaving "Ann Le", end moves behind the remaining e and ! completes "Ann Le!".
// Enter ends the edit, which is what saves the text under "typed".
TEST_F(ScriptRunnerTest, TypeAndKeyEditTheTappedField) {
    auto r = app::RunScript({"load ScriptScene", "tap Canvas/Field", "type \"Ann Lee\"", "key left",
                             "key backspace", "key end", "type !", "key enter", "dump"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.report["dumps"][0]["keys"]["typed"], "Ann Le!");
    EXPECT_EQ(engine::InputField::editing(), nullptr);
}

TEST_F(ScriptRunnerTest, AWindowHostStepsTheFramesAndTakesTheScreenshots) {
    engine::SceneManager::LoadSceneNow("ScriptScene");
    int frames = 0;
    std::vector<std::string> shots;
    app::ScriptHost host;
    host.step = [&](float dt) {
        engine->Step(dt);
        return ++frames < 20;  // the window is closed after 20 frames
    };
    host.screenshot = [&](const std::string& path, std::string& error) {
        shots.push_back(path);
        // Filled in on success too, so the script passes only if the runner goes by the returned
        // value and not by the text.
        error = "the disk is full";
        return path != "full.png";
    };
    auto r =
        app::RunScript({"wait 5 frames", "wait 0.1 realseconds", "screenshot \"a shot.png\"", "dump"}, host);
    ASSERT_TRUE(r.ok) << r.error;
    // 5 frames asked for, and 0.1 real seconds at 60 frames a second add 6.
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(shots, std::vector<std::string>{"a shot.png"});
    EXPECT_EQ(r.report["screenshots"][0]["file"], "a shot.png");

    auto full = app::RunScript({"screenshot full.png"}, host);
    EXPECT_EQ(full.error, "line 1: the disk is full");
    auto closed = app::RunScript({"wait 1 frames", "wait 100 frames", "dump"}, host);
    EXPECT_EQ(closed.error, "line 2: the window was closed");
    EXPECT_TRUE(closed.report["dumps"].empty());
}

// The first pass gets through the comment, the blank line and both saves but stops before load, so
// keys can be in place before a scene starts. The second pass on the same runner does the rest.
TEST_F(ScriptRunnerTest, SetupLinesRunAloneBeforeTheRest) {
    app::ScriptRunner runner({"# keys first", "set a 1", "", "setstr b x", "load ScriptScene", "set c 2"});
    ASSERT_TRUE(runner.Run(true));
    EXPECT_TRUE(engine::Prefs::HasKey("b"));
    EXPECT_FALSE(engine::SceneManager::GetActiveScene().name() == "ScriptScene");
    ASSERT_TRUE(runner.Run());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "ScriptScene");
    EXPECT_EQ(engine::Prefs::GetInt("c"), 2);
}

TEST_F(ScriptRunnerTest, ServiceCommandsScriptTheStandIns) {
    auto& rewarded = engine::MediationSdk::Get().rewarded;
    // Hold leaves the load request unanswered, so two frames later it is still counted as held and
    // the ad is not ready.
    auto r = app::RunScript({"ad rewarded load hold", "online off", "background", "consent required"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(engine::Application::internetReachability(), engine::NetworkReachability::NotReachable);
    EXPECT_TRUE(engine::Application::isPaused());
    rewarded.Load("unit");
    Frames(2);
    EXPECT_EQ(rewarded.heldCount("unit"), 1);
    EXPECT_FALSE(rewarded.IsReady("unit"));

    // The answer releases the held request, and the two frames let the result arrive before the ad
    // is looked at. With autoclose off, the ad shown below waits for the script.
    r = app::RunScript({"ad rewarded answer fill", "wait 2 frames", "foreground", "online mobile",
                        "ad rewarded autoclose off"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(rewarded.IsReady("unit"));
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_EQ(engine::Application::internetReachability(),
              engine::NetworkReachability::ReachableViaCarrierDataNetwork);

    int rewards = 0;
    auto token = rewarded.OnAdReceivedRewardEvent.Add([&](const std::string&, const engine::MediationReward&,
                                                          const engine::MediationAdInfo&) { ++rewards; });
    rewarded.Show("unit");
    Frames(2);
    ASSERT_TRUE(rewarded.IsShowing("unit"));  // stays up until the script closes it
    r = app::RunScript({"ad rewarded close noreward", "wait 2 frames"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(rewarded.IsShowing("unit"));
    EXPECT_EQ(rewards, 0);
    // The listener refers to the local counter, and the event belongs to an SDK object that
    // outlives this test's body, so it is taken off before returning.
    rewarded.OnAdReceivedRewardEvent.Remove(token);
}

using ScriptRunnerDeathTest = ScriptRunnerTest;

TEST_F(ScriptRunnerDeathTest, KillEndsTheProcessAtOnceAsACrashWould) {
    // This style runs the test binary afresh for the child instead of going on from a plain fork,
    // so the fixture is set up anew there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(app::RunScript({"set before 1", "kill", "set after 1"}), testing::KilledBySignal(SIGKILL),
                "killed by the script at line 2");
}

}  // namespace
