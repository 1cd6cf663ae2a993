// The results and failure screens on the race scene's screens, and the finish photo, the revive
// countdown and the results-board animations on their own.
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/ScoreCounter.h"
#include "game/race/FinalResultsUI.h"
#include "game/race/KX_UIButtonSlideAnimation.h"
#include "game/race/KX_UICountAnimation.h"
#include "game/race/KX_UIGameOverPanel.h"
#include "game/race/LevelFailedUI.h"
#include "game/race/ReviveTimerUI.h"
#include "game/race/ScreenshotToSprite.h"
#include "tests/game/race/FlowTestSupport.h"

namespace flowtest {
namespace {

using Reason = KX_PlayerHandler::LevelFailedReason;

// Ends a race by raising the player-died event with chosen sums, then looks at the screens at set
// moments of real time. The order is LoadEndScreens, then End, then At with rising times, and
// figures kept on the car are set before End. At counts from the moment LoadEndScreens finishes,
// so End should follow without frames in between. Tests of the photo, the revive countdown and the
// slides build their own objects and use other fixtures.
class FlowEndScreensTest : public FlowScreensTest {
protected:
    // The screens and a car whose race ends the way a test says.
    void LoadEndScreens() {
        LoadScreens();
        MakeCar();
        panel = KX_UIGameOverPanel::Instance();
        ASSERT_NE(panel, nullptr);
        // Taken last, so the time spent loading does not count towards the moments the tests name.
        start = engine::Time::realtimeSinceStartup();
    }
    void End(KX_PlayerHandler::Scores sums, bool failed, Reason reason = Reason::CRASHED) {
        // The event carries the car, the sums and the reason but no failed flag, so the flag has
        // to be on the car before the listeners run.
        car->hasFailed = failed;
        KX_PlayerHandler::OnPlayerDied.Invoke(car, sums, reason);
    }
    // Runs to `seconds` of real time after the race end.
    void At(double seconds) {
        // The moments are absolute, not added up: At(3.1) after At(0.1) runs about 3 more seconds.
        // The 12 bounds the wait, so a stuck clock cannot hang the test.
        RunUntil([&] { return engine::Time::realtimeSinceStartup() >= start + seconds; }, 12);
    }
    // True only if the object and all its parents are active. A path that finds nothing counts as
    // not shown.
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Named(path);
        return go && go->activeInHierarchy();
    }
    // A missing text gives a word no figure can equal, so the comparison fails with a readable
    // message and does not crash.
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }

    KX_UIGameOverPanel* panel = nullptr;
    double start = 0;
};

TEST_F(FlowEndScreensTest, ASuccessShowsTheBannerThenTheCountingPopupThenTheFigures) {
    LoadEndScreens();
    car->score = 1234.6f;
    car->distance = 2.5f;
    car->nearMisses = 7;
    car->highSpeedTotal = 3.25f;
    car->opposideDirectionTotal = 0.05f;
    // The old value must be replaced, not added to: 1200 + 300 + 450 + 50 gives 2000, where adding
    // would give 2099.
    engine::Prefs::SetInt("currentcash", 99);  // an older race's
    End({1200, 300, 450, 50}, false);
    engine::Time::SetTimeScale(0);  // everything here runs on real time
    EXPECT_EQ(engine::Prefs::GetInt("currentcash", 0), 2000) << "known from the race end on";

    At(0.1);
    EXPECT_TRUE(Shown("PopupCanvas/GameOverPanel/ContentEarly/SuccessBanner"));
    EXPECT_FALSE(Shown("PopupCanvas/GameOverPanel/ContentEarly/FailureBanner"));
    EXPECT_FALSE(Shown("PopupCanvas/FinalResultsUI"));
    At(3.1);
    EXPECT_FALSE(Shown("PopupCanvas/GameOverPanel/ContentEarly"));
    EXPECT_TRUE(Shown("PopupCanvas/FinalResultsUI"));
    // The counters get their targets when the popup opens, while the plain figures still show 0
    // until the next stage.
    EXPECT_EQ(panel->totalDistanceMoney->targetScore, 1200);
    EXPECT_EQ(panel->totalNearMissMoney->targetScore, 300);
    EXPECT_EQ(panel->totalOverspeedMoney->targetScore, 450);
    EXPECT_EQ(panel->totalOppositeDirectionMoney->targetScore, 50);
    EXPECT_EQ(TextOf(panel->totalMoney), "0") << "the figures come two seconds later";
    At(5.1);
    // The score is cut, not rounded: 1234.6 becomes 1234. The totals below are rounded to one
    // decimal with a half going up, so 3.25 reads 3.3 and 0.05 reads 0.1.
    EXPECT_EQ(TextOf(panel->totalScore), "1234");
    EXPECT_EQ(TextOf(panel->totalDistance), "2.50");
    EXPECT_EQ(TextOf(panel->totalNearMiss), "7");
    EXPECT_EQ(TextOf(panel->totalOverspeed), "3.3");
    EXPECT_EQ(TextOf(panel->totalOppositeDirection), "0.1");
    EXPECT_EQ(TextOf(panel->totalMoney), "2000");
    At(7);
    EXPECT_EQ(TextOf(panel->totalDistanceMoney->scoreText), "1200") << "counted up";
    EXPECT_FALSE(Shown("PopupCanvas/FinalResultsUI/Card/Buttons/PlayAgain"));
    EXPECT_TRUE(Shown("PopupCanvas/FinalResultsUI/Card/Buttons/Next"));
    EXPECT_FALSE(Shown("PopupCanvas/LevelFailedUI"));
}

TEST_F(FlowEndScreensTest, AFailureShowsItsBannerForThreeSecondsThenThePopupWithItsReason) {
    struct Case {
        Reason reason;
        const char* shown;
    };
    // Every reason shares the failure banner and the popup; only the line of text inside the popup
    // differs.
    const Case cases[] = {{Reason::CRASHED, "CrashedReason"},
                          {Reason::TIMEOUT, "TimeOutReason"},
                          {Reason::PVPLOSE, "LostReason"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Each case starts on a new engine, because the screens of the last one have already shown
        // a race end.
        FreshEngine();
        LoadEndScreens();
        End({10, 0, 0, 0}, true, c.reason);
        // The two moments stand on either side of the three-second mark: at 2.9 the banner is
        // still up, at 3.6 the popup has replaced it.
        At(2.9);
        EXPECT_TRUE(Shown("PopupCanvas/GameOverPanel/ContentEarly/FailureBanner"));
        EXPECT_FALSE(Shown("PopupCanvas/LevelFailedUI"));
        At(3.6);
        EXPECT_FALSE(Shown("PopupCanvas/GameOverPanel/ContentEarly"));
        ASSERT_TRUE(Shown("PopupCanvas/LevelFailedUI"));
        // Goes through all three lines, so a wrong one showing beside the right one fails too. For
        // TIMEOUT, TimeOutReason must be visible and the other two hidden.
        for (const char* reason : {"CrashedReason", "TimeOutReason", "LostReason"})
            EXPECT_EQ(Shown(std::string("PopupCanvas/LevelFailedUI/Card/") + reason),
                      std::string(reason) == c.shown)
                << reason;
        EXPECT_FALSE(Shown("PopupCanvas/FinalResultsUI"));
    }
}

TEST_F(FlowEndScreensTest, TheTutorialRacesLeaveOutHomeAndTheDoubledCash) {
    struct Case {
        int tutorial;
        bool home, doubleCash, add2xCredits;
    };
    // Index 0 and 2 still count as tutorial races, 3 no longer does. The doubled figure of 200
    // appears in all three cases, but the extra 100 reaches the player's currency only at index 3.
    for (Case c : {Case{0, false, false, false}, Case{2, false, false, false}, Case{3, true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "tutorial index " << c.tutorial);
        FreshEngine();
        // Must come after the new engine and before the screens load, so that the whole race end
        // sees this index.
        UserData::SetTutorialComplete(c.tutorial);
        LoadEndScreens();
        End({100, 0, 0, 0}, false);
        At(8);
        EXPECT_EQ(Shown("PopupCanvas/FinalResultsUI/Card/Buttons/Home"), c.home);
        EXPECT_EQ(Shown("PopupCanvas/FinalResultsUI/Card/DoubleCash"), c.doubleCash);
        const int cash = KX_API::GetCurrency();
        // Called directly, because the button that leads to it is hidden in the first two cases.
        // The currency is read just before, so only this call's credit is measured.
        ASSERT_TRUE(panel->CallMethod("Add_2X"));
        EXPECT_EQ(KX_API::GetCurrency(), cash + (c.add2xCredits ? 100 : 0));
        EXPECT_EQ(TextOf(panel->totalMoney), "200");
    }
}

TEST_F(FlowEndScreensTest, TheDoubledCashNeedsAnAdAndTheInternet) {
    LoadEndScreens();
    End({100, 20, 0, 0}, false);
    At(8);
    engine::LogCapture cap;
    // No ad is available here, so the click ends in a warning. The total stays at 100 + 20 = 120,
    // where a doubling would show 240.
    Click(Named("PopupCanvas/FinalResultsUI/Card/DoubleCash"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "the doubled cash cannot be offered"));
    EXPECT_EQ(TextOf(panel->totalMoney), "120") << "no ad, no doubled figure";
    EXPECT_FALSE(panel->doubled());

    // Set before the screens are loaded again: the button must be hidden as soon as they are up,
    // with no race end needed. The setting belongs to the whole application and is put back
    // afterwards.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    LoadEndScreens();
    EXPECT_FALSE(panel->reward_btn2X->gameObject()->activeSelf());
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(FlowPhotoTest, TheFinishPhotoIsTheCentredSixteenByNineBlock) {
    struct Case {
        int W, H;
        ScreenshotToSprite::Crop crop;
    };
    // A screen wider than 16:9 keeps its height: 2400x1080 gives a width of 1080 * 16 / 9 = 1920
    // and x = (2400 - 1920) / 2 = 240. A taller one keeps its width: 1080x2400 gives a height of
    // 607.5, cut to 607, and y = (2400 - 607) / 2 = 896.5, cut to 896.
    const Case cases[] = {{1920, 1080, {1920, 1080, 0, 0}},
                          {2400, 1080, {1920, 1080, 240, 0}},
                          {1080, 2400, {1080, 607, 0, 896}},
                          {1280, 1024, {1280, 720, 0, 152}}};
    for (const Case& c : cases) {
        const auto got = ScreenshotToSprite::CropFor(c.W, c.H);
        EXPECT_EQ(got.w, c.crop.w) << c.W << "x" << c.H;
        EXPECT_EQ(got.h, c.crop.h) << c.W << "x" << c.H;
        EXPECT_EQ(got.x, c.crop.x) << c.W << "x" << c.H;
        EXPECT_EQ(got.y, c.crop.y) << c.W << "x" << c.H;
    }
}

class FlowPhotoCaptureTest : public testsupport::EngineTest {
protected:
    // The reader and the resolution are static and would outlive the test. Resetting them here
    // also covers a test that an ASSERT ended early.
    void TearDown() override {
        engine::ScreenCapture::SetReader(nullptr);
        engine::Screen::SetResolution(1920, 1080);
        EngineTest::TearDown();
    }
};

TEST_F(FlowPhotoCaptureTest, BothCapturesGiveASpriteOrLogTheirFailure) {
    auto* photographer = engine::GameObject::Create("Photo")->AddComponent<ScreenshotToSprite>();
    engine::Screen::SetResolution(2400, 1080);
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the capture fails" : "the capture works");
        engine::ScreenCapture::SetReader(
            [fails] { return fails ? nullptr : std::make_shared<engine::Texture2D>(2400, 1080); });
        engine::LogCapture cap;
        auto whole = photographer->CaptureScreenshotAsync();
        ScreenshotToSprite::SpritePtr cropped;
        // A null sprite is a proper answer when the capture fails, so a flag of its own tells
        // whether the callback ran at all.
        bool called = false;
        photographer->CaptureScreenshotAsync([&](ScreenshotToSprite::SpritePtr s) {
            cropped = std::move(s);
            called = true;
        });
        // Both captures finish in later frames, not inside the calls, so the results may be looked
        // at only after these have run.
        Frames(3);
        ASSERT_TRUE(whole.IsCompleted());
        ASSERT_TRUE(called);
        EXPECT_EQ(*whole.Result() == nullptr, fails);
        EXPECT_EQ(cropped == nullptr, fails);
        EXPECT_EQ(cap.Contains(engine::LogLevel::Error, "Screenshot capture failed!"), fails);
        EXPECT_EQ(cap.Contains(engine::LogLevel::Error, "Failed to capture screenshot as texture."), fails);
        // Past this point the sprites are dereferenced, and in the failing pass both are null.
        if (fails) continue;
        EXPECT_EQ((*whole.Result())->texture->width(), 2400);
        EXPECT_FLOAT_EQ((*whole.Result())->pivot.x, 0.5f);
        // The awaited capture keeps the full 2400 pixels of width, while the callback one is cut
        // to the centred 1920x1080 block.
        EXPECT_EQ(cropped->texture->width(), 1920);
        EXPECT_EQ(cropped->texture->height(), 1080);
        EXPECT_EQ(cropped->texture->format(), engine::TextureFormat::RGB24);
    }
}

// Switched off while its capture routine waits for the end of the frame: the routine stops with
// the object, and the photo's waiter must still go on (the race end waits for it).
struct SwitchOffWhileCapturing : engine::Behaviour {
    engine::Ref<ScreenshotToSprite> photographer;
    // Runs after the capture routine has started but before the end of the frame it waits for. The
    // count keeps the object on until a capture is really under way.
    void LateUpdate() override {
        if (photographer && photographer->runningRoutineCount() > 0)
            photographer->gameObject()->SetActive(false);
    }
};

TEST_F(FlowPhotoCaptureTest, ACaptureWhoseObjectIsSwitchedOffEndsWithNoPicture) {
    auto* photographer = engine::GameObject::Create("Photo")->AddComponent<ScreenshotToSprite>();
    engine::GameObject::Create("Switch")->AddComponent<SwitchOffWhileCapturing>()->photographer =
        photographer;
    // This reader would succeed, so a null result can come only from the routine being stopped.
    engine::ScreenCapture::SetReader([] { return std::make_shared<engine::Texture2D>(1920, 1080); });
    engine::LogCapture cap;
    auto whole = photographer->CaptureScreenshotAsync();
    Frames(5);
    ASSERT_FALSE(photographer->gameObject()->activeSelf()) << "switched off mid-capture";
    ASSERT_TRUE(whole.IsCompleted());
    EXPECT_EQ(*whole.Result(), nullptr);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Screenshot capture failed!"));
}

TEST_F(FlowScreensTest, TheReviveCountdownCountsTenSecondsOfRealTimeThenOpensTheLevelMap) {
    engine::GameObject* go = engine::RectTransform::Create("Revive")->gameObject();
    // Kept inactive until its text and image are assigned. Activating it further down is what
    // starts the countdown, so both must be in place by then.
    go->SetActive(false);
    auto* revive = go->AddComponent<ReviveTimerUI>();
    revive->timerText =
        engine::RectTransform::Create("Text", go->transform())->gameObject()->AddComponent<engine::Text>();
    revive->timerFillImage = go->AddComponent<engine::Image>();
    int completions = 0;
    revive->OnTimerComplete.Add([&] { ++completions; });
    UserData::SetGoToLevelSelection(false);
    engine::Time::SetTimeScale(0);
    go->SetActive(true);
    // Starts with the text shown on activation, and the loop adds a text only when it changes. The
    // list is therefore the sequence of numbers, however many frames each one stays.
    std::vector<std::string> shown{revive->timerText->text};
    EXPECT_FLOAT_EQ(revive->timerFillImage->fillAmount(), 1);
    bool popped = false;
    // Up to 110 steps of 0.1 s, 11 seconds in all: one more than the countdown needs, so a late
    // end is a failure and not an endless loop.
    for (int i = 0; i < 11 * 10 && completions == 0; ++i) {
        Frames(1, 0.1f);
        if (completions) break;
        if (revive->timerText->text != shown.back()) shown.push_back(revive->timerText->text);
        // The number grows for a moment as it changes, so a single frame above 1.05 is enough and
        // is remembered.
        popped = popped || revive->timerText->transform()->localScale().x > 1.05f;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_TRUE(popped);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(UserData::GoToLevelSelection());
    // The request for the menu scene takes effect in the next frame, not within the completion.
    Frames(1);
    EXPECT_EQ(ActiveScene(), kMenuScene);
}

TEST_F(FlowScreensTest, ASlideInArrivesOnRealTimeAfterTheOneBeforeAndHandsOverToItsCount) {
    auto slideOf = [](const char* name, engine::Vector2 pos) {
        engine::RectTransform* rt = engine::RectTransform::Create(name);
        // The position given here is where the slide must arrive. Activating the object later
        // moves it out to x = -2000, and the animation brings it back to this place.
        rt->SetAnchoredPosition(pos);
        rt->gameObject()->SetActive(false);
        auto* slide = rt->gameObject()->AddComponent<KX_UIButtonSlideAnimation>();
        slide->playSound = false;
        return slide;
    };
    KX_UIButtonSlideAnimation* first = slideOf("First", {0, 300});
    KX_UIButtonSlideAnimation* second = slideOf("Second", {0, 0});
    engine::GameObject* label = engine::RectTransform::Create("Value", second->transform())->gameObject();
    auto* text = label->AddComponent<engine::Text>();
    text->text = "2,000";
    auto* count = label->AddComponent<KX_UICountAnimation>();
    // Linked before either one is animated, because both are started together and only this link
    // makes the second wait.
    second->playWhenThisEnds = first;
    first->gameObject()->SetActive(true);
    second->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(first->gameObject())->anchoredPosition().x, -2000);
    // Reads the target out of the label, comma included, and sets the label to 0 ready for
    // counting. The count later ends on 2000 without the comma.
    count->GetNumber();
    EXPECT_EQ(text->text, "0");
    EXPECT_FLOAT_EQ(count->originalValue, 2000);

    engine::Time::SetTimeScale(0);
    first->Animate();
    second->Animate();
    Frames(7, 0.05f);  // 0.35 s: the first is still on its way, the second waits
    EXPECT_FALSE(first->endedAnimation);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(second->gameObject())->anchoredPosition().x, -2000);
    Frames(2, 0.05f);  // 0.45 s: arrived
    EXPECT_TRUE(first->endedAnimation);
    EXPECT_EQ(engine::RectTransform::Of(first->gameObject())->anchoredPosition(), (engine::Vector2{0, 300}));
    Frames(9, 0.05f);  // the second arrives and its count runs 0.2 s
    // Another 0.25 s, enough for the count to finish after the slide has arrived. The second slide
    // counts as ended only once its count has.
    Frames(5, 0.05f);
    EXPECT_EQ(text->text, "2000");
    EXPECT_TRUE(count->endedAnimation);
    EXPECT_TRUE(second->endedAnimation) << "ended by its count";
}

}  // namespace
}  // namespace flowtest
