// The layout check over the race's screens as a player meets them: the intro under the letter box,
// the racing HUD, pause, the results (a win, a tutorial win) and the failure card (a crash, a
// time-out), each at 1920x1080 and at 1280x720.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_PlayerHandler.h"
#include "tests/game/race/FlowTestSupport.h"

namespace flowtest {
namespace {

using Reason = KX_PlayerHandler::LevelFailedReason;

constexpr int kDistanceLevel = 0;  // the distance to the next checkpoint shows
constexpr int kNearMissLevel = 1;  // the overtake counter shows

class RaceScreensLayoutTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Physics::IgnoreLayerCollision(0, race_test::kTrafficLayer);  // no stray crash
    }
    void TearDown() override {
        engine::Physics::IgnoreLayerCollision(0, race_test::kTrafficLayer, false);
        engine::Screen::SetResolution(1920, 1080);
        FlowTest::TearDown();
    }

    static KX_GamePlayHandler* Race() { return KX_GamePlayHandler::Instance(); }
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Named(path);
        return go && go->activeInHierarchy();
    }
    void WaitForStart() {
        ASSERT_TRUE(RunUntil([] { return Race() && Race()->gameStarted; }, 12)) << "the race never started";
    }
    // Real seconds from now, whatever the time scale.
    void RealSeconds(double s) {
        const double until = engine::Time::realtimeSinceStartup() + s;
        RunUntil([&] { return engine::Time::realtimeSinceStartup() >= until; }, static_cast<float>(s) + 1);
    }
    void ExpectCleanLayout(const char* screen) {
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
            engine::Screen::SetResolution(w, h);
            Frames(1);
            const auto issues = engine::CheckLayout();
            EXPECT_TRUE(issues.empty()) << screen << " at " << w << "x" << h << ":\n"
                                        << engine::DescribeLayoutIssues(issues);
        }
        engine::Screen::SetResolution(1920, 1080);
    }
};

TEST_F(RaceScreensLayoutTest, TheIntroTheCountdownTheRacingHudAndPause) {
    LoadCareerRace(kNearMissLevel);
    ASSERT_TRUE(RunUntil([] { return Shown("CinemaCanvas/LetterBox"); }, 2)) << "no letter box";
    RealSeconds(1.5);  // the objective banner is up
    ASSERT_TRUE(Shown("RaceCanvas/ObjectiveBanner"));
    EXPECT_EQ(Named("RaceCanvas/ObjectiveBanner/Text")->GetComponent<engine::Text>()->text,
              "MAKE 6 NEAR MISSES IN 90 SECONDS")
        << "the goal of a race started without the level map";
    ExpectCleanLayout("the intro");
    ASSERT_TRUE(RunUntil([] { return Shown("CinemaCanvas/CountDown/3"); }, 6)) << "no countdown";
    ExpectCleanLayout("the countdown");

    WaitForStart();
    RealSeconds(1);
    ASSERT_TRUE(Shown("RaceCanvas/GameplayUI/OverTakeCounter"));
    ExpectCleanLayout("the racing HUD");

    // A distance level shows the checkpoint readout with its caption in place of the counter.
    FreshEngine();
    LoadCareerRace(kDistanceLevel);
    WaitForStart();
    RealSeconds(1);
    ASSERT_TRUE(Shown("RaceCanvas/GameplayUI/GameplayPanel/Content/CheckpointCaption"));
    ExpectCleanLayout("the racing HUD of a distance level");

    Click(Named("RaceCanvas/GameplayUI/Pause"));
    RealSeconds(1.5);
    ASSERT_TRUE(Shown("PopupCanvas/PausedUI/Card/Resume"));
    ExpectCleanLayout("pause");
}

TEST_F(RaceScreensLayoutTest, TheResultsAndFailureCards) {
    struct Case {
        const char* screen;
        int tutorial;
        bool failed;
        Reason reason;
        const char* shown;
    };
    const Case cases[] = {
        {"results of a win", 3, false, Reason::CRASHED, "PopupCanvas/FinalResultsUI/Card/Buttons/Next"},
        {"results of a tutorial win", 1, false, Reason::CRASHED,
         "PopupCanvas/FinalResultsUI/Card/Buttons/Next"},
        {"failure by a crash", 3, true, Reason::CRASHED, "PopupCanvas/LevelFailedUI/Card/CrashedReason"},
        {"failure by the clock", 3, true, Reason::TIMEOUT, "PopupCanvas/LevelFailedUI/Card/TimeOutReason"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        FreshEngine();
        LoadCareerRace(kNearMissLevel, c.tutorial);
        WaitForStart();
        RealSeconds(1);
        KX_PlayerHandler* car = Race()->playerCar.get();
        ASSERT_TRUE(car);
        if (c.failed)
            car->GameFailed(c.reason);
        else
            car->GameOver().Forget();
        RealSeconds(9);  // banner, popup, figures and every fade-in
        ASSERT_TRUE(Shown(c.shown));
        ExpectCleanLayout(c.screen);
    }
}

TEST_F(RaceScreensLayoutTest, AfterALostRaceTheWreckIsInViewBelowTheFailureCard) {
    // However the wreck ended up turned, the view looks along the road at it, not along its heading.
    for (float heading : {0.0f, 90.0f, 160.0f}) {
        SCOPED_TRACE(heading);
        FreshEngine();
        LoadCareerRace(kNearMissLevel);
        WaitForStart();
        KX_PlayerHandler* car = Race()->playerCar.get();
        ASSERT_TRUE(car);
        car->transform()->SetEulerAngles({0, heading, 0});
        car->GameFailed(Reason::CRASHED);
        RealSeconds(4.5);
        ASSERT_TRUE(Shown("PopupCanvas/LevelFailedUI/Card"));
        engine::Camera* camera = engine::Camera::main();
        ASSERT_TRUE(camera);
        const float w = static_cast<float>(engine::Screen::width()),
                    h = static_cast<float>(engine::Screen::height());
        const engine::Vector3 p = camera->WorldToScreenPoint(car->transform()->position(), w, h);
        const engine::Rect card =
            engine::RectTransform::Of(Named("PopupCanvas/LevelFailedUI/Card"))->worldRect();
        EXPECT_GT(p.z, 0) << "the car is in front of the camera";
        EXPECT_GT(p.x, w * 0.3f);
        EXPECT_LT(p.x, w * 0.7f);
        EXPECT_LT(p.y, card.y) << "the car shows below the card";
        EXPECT_GT(p.y, 0);
    }
}

}  // namespace
}  // namespace flowtest
