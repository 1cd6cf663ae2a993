// The screen feedback of a race on the manual clock: the near-miss streak popup and its points, the
// broken glass of a hit with its slow-down, the saturation that follows health, the pick-up tint
// and the checkpoint vignette.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/race/BrokenGlassUI.h"
#include "game/race/CheckPoint.h"
#include "game/race/CollectableEffectUI.h"
#include "game/race/KX_UIDynamicScoreDisplayer.h"
#include "game/race/OvertakeMultiplierUI.h"
#include "game/race/SaturationController.h"
#include "game/race/VignetteUI.h"
#include "tests/support/EngineTest.h"

namespace {

// Fires the race's feedback events by hand and checks what the screen shows at chosen moments
// afterwards. A test builds one effect with its images or texts, invokes a static event such as
// KX_PlayerHandler::OnNearMiss or calls the effect directly, then steps frames and reads colours,
// positions, texts or the time scale. RunTo works with moments on the fixture's own clock, while
// direct calls to Frames count frames and leave that clock alone. Table-driven tests that need a
// clean start for each case call FreshStart, which restarts the engine and the clock together.
constexpr float kTick = 0.05f;
using Side = KX_UIDynamicScoreDisplayer::Side;

// Tests that use RunTo have to keep now_ in step with the frames that really ran.
class FeedbackTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // The time scale is global. The paused hit case ends with it at 0, which would freeze game
        // time for the next test.
        engine::Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
    // Runs to game time `t` (seconds since the fixture started), in steps of kTick.
    void RunTo(float t) {
        // Stops within half a tick of `t`, so rounding in the running sum cannot add or drop a
        // frame. For 0.1 it runs two frames: 0.025 and 0.075 are below 0.1, 0.125 is not. A `t`
        // already reached runs none.
        while (now_ + kTick * 0.5f < t) {
            Frames(1, kTick);
            now_ += kTick;
        }
    }
    // Both resets belong together: with an old now_, RunTo would skip the early moments of the
    // next case.
    void FreshStart() {
        Restart();
        now_ = 0;
    }
    // Invokes the event directly, with no car or handler object behind it, so the first argument
    // is null.
    static void NearMiss(int points = 100, Side side = Side::Left) {
        KX_PlayerHandler::OnNearMiss.Invoke(nullptr, points, side);
    }
    OvertakeMultiplierUI* MakeStreakPopup() {
        engine::GameObject* go = engine::GameObject::Create("Streak");
        // Built inactive so that the images and the text are assigned, and the back image has its
        // own colour, before the popup is activated.
        go->SetActive(false);
        auto* popup = go->AddComponent<OvertakeMultiplierUI>();
        popup->image1 = engine::GameObject::Create("Back", go->transform())->AddComponent<engine::Image>();
        // Neither white nor opaque, so a flash that failed to give the colour back would show in
        // the later comparison.
        popup->image1->color = {0.1f, 0.1f, 0.2f, 0.7f};
        popup->image2 = engine::GameObject::Create("Band", go->transform())->AddComponent<engine::Image>();
        popup->multiplierText =
            engine::GameObject::Create("Text", go->transform())->AddComponent<engine::Text>();
        go->SetActive(true);
        // Takes no game time, so now_ stays correct without being advanced.
        Frames(1, 0);
        return popup;
    }
    float now_ = 0;
};

// The popup lives 3.4 s after the latest near miss, so `endsAt` is the last entry of `at` plus
// 3.4: nine within a second end at 0.8 + 3.4 = 4.2.
TEST_F(FeedbackTest, TheStreakPopupCountsNearMissesInARowAndForgetsThem34sAfterTheLast) {
    struct Case {
        const char* name;
        std::vector<float> at;  // near misses, seconds
        const char* text;       // the popup just after the last one
        float endsAt;           // when the popup is gone and the count is back to 0
    } cases[] = {
        {"one", {0}, "1x", 3.4f},
        {"a second one 0.2 s later carries on", {0, 0.2f}, "2x", 3.6f},
        {"nine within a second", {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}, "9x", 4.2f},
        {"one during the fade-out", {0, 3.0f}, "2x", 6.4f},
        {"one after the end starts anew", {0, 3.6f}, "1x", 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStart();
        OvertakeMultiplierUI* popup = MakeStreakPopup();
        for (float t : c.at) {
            RunTo(t);
            NearMiss();
        }
        RunTo(c.at.back() + 0.1f);
        EXPECT_EQ(popup->multiplierText->text, c.text);
        EXPECT_TRUE(popup->multiplierText->gameObject()->activeSelf());
        RunTo(c.at.back() + 0.6f);
        EXPECT_FLOAT_EQ(popup->multiplierText->color.a, 1) << "shown in full after the pop and the flash";
        EXPECT_TRUE((popup->image1->color == engine::Color{0.1f, 0.1f, 0.2f, 0.7f})) << "back from white";
        // Checks on both sides of the end, 0.15 s (three ticks) before and after, leave room for
        // frame rounding.
        RunTo(c.endsAt - 0.15f);
        EXPECT_TRUE(popup->image1->gameObject()->activeSelf());
        EXPECT_GT(popup->currentMultiplier, 0);
        RunTo(c.endsAt + 0.15f);
        EXPECT_FALSE(popup->multiplierText->gameObject()->activeSelf());
        EXPECT_FALSE(popup->image1->gameObject()->activeSelf());
        EXPECT_EQ(popup->currentMultiplier, 0);
    }
}

TEST_F(FeedbackTest, TheStreakSoundRisesUpToTheSeventh) {
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // The closing dash keeps sound 1 from matching a name that starts with 10.
    for (int n : {1, 2, 3, 4, 5, 6})
        EXPECT_EQ(OvertakeMultiplierUI::SoundFor(n).rfind("NEAR MISS SOUND " + std::to_string(n) + "-", 0),
                  0u)
            << n;
    for (int n : {7, 9, 20})
        EXPECT_EQ(OvertakeMultiplierUI::SoundFor(n), "NEAR MISS SOUND 7-c3645a29-a163-48f2-9cb0-aa84f71ad34b")
            << n;
    MakeStreakPopup();
    // Eight in a row ask for sounds 1 to 7 and then 7 again, hence one request for the first and
    // two for the seventh.
    for (int i = 0; i < 8; ++i)
        NearMiss();
    EXPECT_EQ(engine::AudioManager::RequestCount(OvertakeMultiplierUI::SoundFor(1)), 1);
    EXPECT_EQ(engine::AudioManager::RequestCount(OvertakeMultiplierUI::SoundFor(7)), 2);
}

TEST_F(FeedbackTest, NearMissPointsFloatBySideFromARingOfTen) {
    engine::RectTransform* root = engine::RectTransform::Create("Points");
    // The template child has to exist before the displayer is activated, so the root stays
    // inactive until it is set up.
    root->gameObject()->SetActive(false);
    auto* points = root->gameObject()->AddComponent<KX_UIDynamicScoreDisplayer>();
    engine::RectTransform* tmpl = engine::RectTransform::Create("Template", root);
    tmpl->SetAnchoredPosition({10, 40});
    tmpl->gameObject()->AddComponent<engine::Text>()->color = {1, 0.8f, 0.1f, 1};
    root->gameObject()->SetActive(true);
    Frames(1, kTick);
    ASSERT_EQ(KX_UIDynamicScoreDisplayer::Instance(), points);

    struct Case {
        Side side;
        // The template sits at x 10; left and right shift it by 75 either way (-65 and 85), and
        // the centre keeps 10.
        float x;
    } cases[] = {{Side::Left, -65}, {Side::Right, 85}, {Side::Center, 10}};
    for (const Case& c : cases) {
        NearMiss(133, c.side);
        // After a near miss, index points at the text just used, not at the next free one.
        engine::Text* text = points->scoreTexts[points->index].get();
        EXPECT_EQ(text->text, "+133");
        EXPECT_EQ(engine::RectTransform::Of(text->gameObject())->anchoredPosition().x, c.x);
    }
    const int before = points->index;
    KX_PlayerHandler::OnNearMiss.Invoke(nullptr, 50, static_cast<Side>(3));
    EXPECT_EQ(points->index, before) << "an unknown side shows nothing";

    // The newest stays opaque for a second of game time, then every one fades out fast.
    Frames(1, kTick);
    engine::Text* newest = points->scoreTexts[points->index].get();
    EXPECT_FLOAT_EQ(newest->color.a, 1);
    // With the frame above this makes 19 frames, 0.95 s, just inside the opaque second. The 11
    // that follow reach 1.5 s, when the fade is practically over.
    Frames(18, kTick);
    EXPECT_FLOAT_EQ(newest->color.a, 1);
    Frames(11, kTick);
    EXPECT_LT(newest->color.a, 0.01f);

    // The eleventh near miss from a fresh ring lands on the text of the first.
    for (int i = 0; i < 8; ++i)
        NearMiss();
    EXPECT_EQ(points->index, 1);
    EXPECT_EQ(points->scoreTexts[1]->text, "+100");
}

TEST_F(FeedbackTest, AHitSlowsTimeForATenthOfARealSecondAndGivesBackWhatWasThere) {
    struct Case {
        const char* name;
        float before;  // time scale when the hit comes
        float stopAt;  // real seconds into the dip when something stops time (-1: nothing)
        float after;   // time scale once the dip is over
    } cases[] = {
        {"racing", 1, -1, 1},
        {"in slow motion", 0.2f, -1, 0.2f},
        {"paused during the dip", 1, 0.05f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStart();
        engine::GameObject* go = engine::GameObject::Create("BrokenGlass");
        auto* glass = go->AddComponent<BrokenGlassUI>();
        glass->glassImage =
            engine::GameObject::Create("Glass", go->transform())->AddComponent<engine::Image>();
        Frames(1, 0);
        engine::Time::SetTimeScale(c.before);
        glass->ShowBrokenGlassEffect();
        EXPECT_EQ(engine::Time::timeScale(), 0.5f);
        EXPECT_EQ(engine::AudioManager::RequestCount(BrokenGlassUI::kGlassSound), 1);
        if (c.stopAt >= 0) {
            // Five frames of 0.01 s put the stop in the middle of the 0.1 s dip.
            Frames(static_cast<int>(c.stopAt / 0.01f), 0.01f);
            engine::Time::SetTimeScale(0);
        }
        // 0.15 s outlasts the dip in each case. It has to end on real time, since in the paused
        // case game time stands still.
        Frames(15, 0.01f);
        EXPECT_EQ(engine::Time::timeScale(), c.after);
    }
}

TEST_F(FeedbackTest, TheGlassFadesOnGameTimeAndAShakenHudComesBackToRest) {
    engine::GameObject* go = engine::GameObject::Create("BrokenGlass");
    go->SetActive(false);
    auto* glass = go->AddComponent<BrokenGlassUI>();
    engine::Image* image =
        engine::GameObject::Create("Glass", go->transform())->AddComponent<engine::Image>();
    glass->glassImage = image;
    engine::RectTransform* hud = engine::RectTransform::Create("Hud");
    // A rest position away from the origin tells a true return apart from a reset to zero.
    hud->SetAnchoredPosition({12, -4});
    glass->screenShakeEffect = hud;
    go->SetActive(true);
    Frames(1, 0);
    EXPECT_FALSE(image->gameObject()->activeSelf());

    glass->ShowBrokenGlassEffect();
    EXPECT_TRUE(image->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(image->color.a, 1);
    Frames(5, kTick);
    EXPECT_NE(hud->anchoredPosition().x, 12) << "shaking";
    // The HUD is displaced at this moment. If the new shake took that spot as its rest position,
    // the HUD would end up off (12, -4).
    glass->ShowBrokenGlassEffect();  // a second hit in the middle of the first shake
    EXPECT_FLOAT_EQ(image->color.a, 1) << "restarted from opaque";
    // 17 frames after the first hit but 12 after the second: the shake is over, while the glass
    // must still be fading on the second hit's count.
    Frames(12, kTick);
    EXPECT_EQ(hud->anchoredPosition().x, 12);
    EXPECT_EQ(hud->anchoredPosition().y, -4);
    EXPECT_TRUE(image->gameObject()->activeSelf()) << "the first fade does not hide the second";
    Frames(12, kTick);
    EXPECT_FALSE(image->gameObject()->activeSelf());
}

TEST_F(FeedbackTest, SaturationFollowsTheHealthOfEachHit) {
    engine::GameObject* go = engine::GameObject::Create("HealthLook");
    auto* volume = go->AddComponent<engine::PostProcessVolume>();
    go->AddComponent<SaturationController>();
    // Health 0 to 100 maps to saturation -100 to 100, twice the health less 100: 75 gives 50.
    // Values outside are clamped, so 130 acts as 100 and -5 as 0.
    const float cases[][2] = {{100, 100}, {50, 0}, {0, -100}, {130, 100}, {-5, -100}, {75, 50}};
    for (const auto& c : cases) {
        KX_PlayerHandler::OnCarHit.Invoke(static_cast<int>(c[0]));
        // Saturation moves to its target over time; 21 frames, 1.05 s, let it arrive even from one
        // end of the range to the other.
        Frames(21, kTick);
        EXPECT_NEAR(volume->profile.saturation, c[1], 1e-3f) << c[0];
    }

    engine::LogCapture log;
    // With no volume on its object the controller logs an error and disables itself, yet it stays
    // subscribed to hits. One error now and one for each of the two hits make three.
    auto* bare = engine::GameObject::Create("NoVolume")->AddComponent<SaturationController>();
    EXPECT_FALSE(bare->enabled());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    KX_PlayerHandler::OnCarHit.Invoke(40);
    KX_PlayerHandler::OnCarHit.Invoke(30);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3) << "each hit says so";
}

TEST_F(FeedbackTest, APickUpFlashesItsColourAndFadesInASecond) {
    engine::GameObject* go = engine::GameObject::Create("Tint");
    auto* tint = go->AddComponent<CollectableEffectUI>();
    engine::Image* image = go->AddComponent<engine::Image>();
    tint->effectImage = image;
    Frames(1, 0);
    struct Case {
        Collectable::Type type;
        engine::Color color;
    } cases[] = {{Collectable::Type::SPEEDUP, {0, 1, 0, 1}},
                 {Collectable::Type::SLOWDOWN, {1, 0, 0, 1}},
                 {Collectable::Type::REPAIR, {0, 1, 1, 1}}};
    for (const Case& c : cases) {
        Collectable::OnCollectableCollected.Invoke(c.type);
        // A known kind starts at full alpha and keeps it through frame 10 (0.5 s); by frame 21
        // (1.05 s) it is clear.
        Frames(1, kTick);
        EXPECT_TRUE(image->color == c.color) << "at full strength at once";
        Frames(9, kTick);
        EXPECT_EQ(image->color.a, 1);
        Frames(11, kTick);
        EXPECT_EQ(image->color.a, 0);
    }
    // Any other kind flashes the colour the image has (cyan, now clear): it fades in and out.
    Collectable::OnCollectableCollected.Invoke(static_cast<Collectable::Type>(9));
    // Alpha climbs from 0 to 1 in the first half second and falls back in the second. For the
    // known kinds the climb cannot be seen, because they start at 1.
    Frames(10, kTick);
    EXPECT_TRUE((image->color == engine::Color{0, 1, 1, 1}));
    Frames(11, kTick);
    EXPECT_EQ(image->color.a, 0);
}

TEST_F(FeedbackTest, TheVignetteFlashesWhiteAtACheckpointAndAnotherRestartsIt) {
    engine::GameObject* go = engine::GameObject::Create("Vignette");
    auto* vignette = go->AddComponent<VignetteUI>();
    engine::Image* image = go->AddComponent<engine::Image>();
    vignette->vignetteImage = image;
    image->color = engine::Color::black();
    CheckPoint::OnCheckPointPassed.Invoke();
    // Black to white takes a second and so does the way back: about 0.5 at 0.5 s, nearly white at
    // 0.95 s, 0.5 again at 1.5 s. The tolerance of 0.06 allows for one frame, a step of 0.05.
    RunTo(0.5f);
    EXPECT_NEAR(image->color.r, 0.5f, 0.06f);
    RunTo(0.95f);
    EXPECT_GT(image->color.r, 0.9f);
    RunTo(1.5f);
    EXPECT_NEAR(image->color.r, 0.5f, 0.06f) << "on the way back";
    CheckPoint::OnCheckPointPassed.Invoke();
    Frames(1, kTick);
    // Frames does not advance now_, so it is done here. Otherwise the next RunTo would run a frame
    // too many.
    now_ += kTick;
    EXPECT_LT(image->color.r, 0.15f) << "from black again";
    // The flash restarted at 1.5 s, so this is 0.95 s into it, and 3.6 s lies 2.1 s in, past its
    // two-second length.
    RunTo(2.45f);
    EXPECT_GT(image->color.r, 0.9f);
    RunTo(3.6f);
    EXPECT_TRUE(image->color == engine::Color::black());
}

}  // namespace
