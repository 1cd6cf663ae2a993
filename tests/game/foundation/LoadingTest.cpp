/*
 * Checks the timed loading sequence and the bar and label that display it. The manager publishes
 * progress and completion through events shared by the whole class; the first fixture records them
 * with their times, and the tests work out pauses, order and the single scene request from that
 * record. The second fixture attaches the display to the same events, so its tests can raise
 * progress by hand without a manager. The scene behind the request is an empty builder registered
 * as number 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Core.h"
#include "engine/sdk/SceneTransition.h"
#include "engine/ui/UI.h"
#include "game/foundation/LoadingManager.h"
#include "game/foundation/LoadingUI.h"
#include "tests/support/EngineTest.h"

namespace {

constexpr float kDt = 1.0f / 128;

class LoadingTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::RegisterScene(1, "RaceStandIn", [](engine::Scene&) {});
        progressTok = LoadingManager::OnLoadingProgress.Add([this](float p) {
            samples.push_back({engine::Time::time(), p});
            // Catches progress raised after the completion, which the sample list alone could not
            // show because it does not record completions.
            if (completed) progressAfterComplete = true;
        });
        completeTok = LoadingManager::OnLoadingComplete.Add([this] {
            ++completed;
            // Without a sample this becomes -1, which can never pass for the expected final
            // progress of 1.
            lastBeforeComplete = samples.empty() ? -1 : samples.back().progress;
        });
    }
    void TearDown() override {
        // Both handlers capture this fixture, and the events belong to the class, not to one
        // manager. They must be removed before the fixture goes, or a later test would call into a
        // dead object.
        LoadingManager::OnLoadingProgress.Remove(progressTok);
        LoadingManager::OnLoadingComplete.Remove(completeTok);
        EngineTest::TearDown();
    }
    LoadingManager* MakeManager(float loadingTime = 5) {
        auto* m = engine::GameObject::Create("Loading Manager")->AddComponent<LoadingManager>();
        m->LOADING_TIME = loadingTime;
        return m;
    }
    int Requests() { return engine::SceneTransition::Get().requestCount(); }
    // Seconds from the progress reaching `value` until it moves on past it.
    double Pause(float value) const {
        // The first sample at the value starts the clock and the first one beyond it stops it: 0.6
        // reached at 2.0 s and 0.61 seen at 2.51 s gives 0.51. A value never reached or never
        // passed gives -1, which fails the lower bound of the caller.
        double reached = -1;
        for (const auto& s : samples) {
            if (reached < 0 && s.progress >= value - 1e-6f) reached = s.time;
            if (reached >= 0 && s.progress > value + 1e-6f) return s.time - reached;
        }
        return -1;
    }

    struct Sample {
        double time;
        float progress;
    };
    std::vector<Sample> samples;
    int completed = 0;
    float lastBeforeComplete = -1;
    bool progressAfterComplete = false;
    engine::EventToken progressTok = 0, completeTok = 0;
};

TEST_F(LoadingTest, SequenceTakesExactlyTheLoadingTimeWithTwoShortPauses) {
    // Three seeds give different pause lengths, so the total must hold whatever was drawn.
    for (uint64_t seed : {1u, 7u, 42u}) {
        Restart(seed);
        engine::SceneManager::RegisterScene(1, "RaceStandIn", [](engine::Scene&) {});
        // Times of the previous seed would otherwise mix with this run and spoil the search for
        // the pauses.
        samples.clear();
        completed = 0;
        MakeManager();
        // Up to just before the end: no transition yet.
        while (engine::Time::time() < 5 - 2 * kDt)
            engine->Step(kDt);
        EXPECT_EQ(Requests(), 0) << "seed " << seed;
        EXPECT_LT(samples.back().progress, 1);
        // The loop stopped about two frames short of 5 s, so three more frames step over the end.
        Frames(3, kDt);
        EXPECT_EQ(Requests(), 1) << "seed " << seed;
        EXPECT_EQ(engine::SceneTransition::Get().lastRequestedScene(), 1);
        EXPECT_EQ(completed, 1);
        EXPECT_FLOAT_EQ(lastBeforeComplete, 1) << "the last progress before the completion is 1";
        EXPECT_FALSE(progressAfterComplete);

        // The pauses hold the bar at 60 % and 90 % for 0.3 to 0.8 s each; the moves share the rest.
        double p1 = Pause(0.6f), p2 = Pause(0.9f);
        for (double pause : {p1, p2}) {
            // Both ends of a pause are seen only at whole frames, hence two frames of slack on
            // either limit.
            EXPECT_GE(pause, 0.3 - 2 * kDt) << "seed " << seed;
            EXPECT_LE(pause, 0.8 + 2 * kDt) << "seed " << seed;
        }
        // Pauses of 0.5 and 0.7 s, for example, leave 3.8 s of movement, so 30 % is due at 0.76 s.
        double moves = 5 - p1 - p2;
        double at30 = -1;
        for (const auto& s : samples)
            if (s.progress >= 0.3f - 1e-6f) {
                at30 = s.time;
                break;
            }
        EXPECT_NEAR(at30, 0.2 * moves, 3 * kDt) << "30 % after a fifth of the moving time, seed " << seed;
        Frames(200, kDt);
        EXPECT_EQ(Requests(), 1) << "requested once";
    }
}

TEST_F(LoadingTest, NothingMovesAtTimeScaleZero) {
    MakeManager();
    engine::Time::SetTimeScale(0);
    // Longer than the default 5 s, so a sequence on real time would have requested the scene.
    Seconds(6, 1.0f / 32);
    EXPECT_EQ(Requests(), 0);
    for (const auto& s : samples)
        EXPECT_FLOAT_EQ(s.progress, 0);
}

TEST_F(LoadingTest, ALoadingTimeShorterThanThePausesStillEnds) {
    MakeManager(0.2f);
    // The two pauses take at most 1.6 s together, more than the whole loading time of 0.2 s, so
    // the end has to come by 1.7 s even with the longest pauses.
    Seconds(1.7f, 1.0f / 32);
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(completed, 1);
}

class LoadingUITest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* canvas = engine::Canvas::Create("Canvas");
        auto* go = engine::RectTransform::Create("Loading", canvas->transform())->gameObject();
        fill = go->AddComponent<engine::Image>();
        text = engine::RectTransform::Create("Text", go->transform())
                   ->gameObject()
                   ->AddComponent<engine::Text>();
        ui = go->AddComponent<LoadingUI>();
        ui->loadingFillImage = fill;
        ui->loadingText = text;
    }
    engine::Image* fill = nullptr;
    engine::Text* text = nullptr;
    LoadingUI* ui = nullptr;
};

TEST_F(LoadingUITest, PercentRoundsHalvesToEven) {
    // The eighths are exact in binary and give true halves: 12.5 becomes 12, 37.5 becomes 38 and
    // 62.5 becomes 62. Rounding halves upwards would show 13 and 63. The fill keeps the unrounded
    // value.
    struct Case {
        float progress;
        const char* shown;
    } cases[] = {{0, "Loading... 0%"},       {0.125f, "Loading... 12%"}, {0.135f, "Loading... 14%"},
                 {0.375f, "Loading... 38%"}, {0.625f, "Loading... 62%"}, {1, "Loading... 100%"}};
    for (const auto& c : cases) {
        LoadingManager::OnLoadingProgress.Invoke(c.progress);
        EXPECT_EQ(text->text, c.shown);
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.progress);
    }
}

TEST_F(LoadingUITest, FollowsTheSequenceOnlyWhileEnabled) {
    engine::SceneManager::RegisterScene(1, "RaceStandIn", [](engine::Scene&) {});
    engine::GameObject::Create("Loading Manager")->AddComponent<LoadingManager>();
    Seconds(1, kDt);
    EXPECT_GT(fill->fillAmount(), 0);
    ui->SetEnabled(false);
    // The bar and label are remembered after disabling, and the manager goes on raising progress
    // that must no longer reach them.
    float shown = fill->fillAmount();
    std::string label = text->text;
    Seconds(2, kDt);  // still inside the sequence
    EXPECT_FLOAT_EQ(fill->fillAmount(), shown);
    EXPECT_EQ(text->text, label);
    ui->SetEnabled(true);
    // Raised by hand, so the check does not depend on how far the sequence has come.
    LoadingManager::OnLoadingProgress.Invoke(1);
    EXPECT_EQ(text->text, "Loading... 100%");
}

}  // namespace
