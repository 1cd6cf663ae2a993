/*
 * Drives the full-screen fader, then a canvas group fader and a show/hide widget, by stepping the
 * engine in fixed frames and reading back alpha and blocking. The fixtures build the objects, and
 * the tests start fades through their public calls, let time run and compare the image or group
 * with the expected value. The full-screen fades return tasks, so those tests also check when a
 * caller would resume. Time scale 0 separates real-time fades from game-time ones. Several tests
 * start a second fade over a running one, where only the newer may go on changing the result.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "game/foundation/CanvasGroupFader.h"
#include "game/foundation/FadeUI.h"
#include "game/foundation/UIDefault.h"
#include "tests/support/EngineTest.h"

namespace {

// A power of two, so it is exact in binary: 32 steps make 0.5 s without rounding drift.
constexpr float kDt = 1.0f / 64;

class FadeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = engine::Canvas::Create("Canvas");
        auto* rt = engine::RectTransform::Create("Fade", canvas->transform());
        image = rt->gameObject()->AddComponent<engine::Image>();
        // The image starts clear and lets touches through, so both alpha and blocking must be
        // changed by the fader for a test to see them.
        image->color = {0, 0, 0, 0};
        image->raycastTarget = false;
        fade = rt->gameObject()->AddComponent<FadeUI>();
        // One frame passes before a test body starts, so the tests work with a fader that has
        // already been through a frame.
        Frames(1, kDt);
    }
    float Alpha() const { return image->color.a; }
    bool Blocking() const { return image->raycastTarget; }

    engine::Canvas* canvas = nullptr;
    engine::Image* image = nullptr;
    FadeUI* fade = nullptr;
};

TEST_F(FadeTest, TakesItsOwnImageAndBecomesTheInstance) {
    // SetUp never assigns fadeImage, so a match means the component found the image on its own
    // object.
    EXPECT_EQ(fade->fadeImage.get(), image);
    EXPECT_EQ(FadeUI::Instance(), fade);
}

TEST_F(FadeTest, CoverRunsOnRealTimeAndBlocksFromItsStart) {
    // With game time stopped, any rise in alpha can only come from real time.
    engine::Time::SetTimeScale(0);
    auto task = fade->FadeIn();
    EXPECT_TRUE(Blocking());
    Seconds(0.5f, kDt);
    // One frame moves a one-second fade by 1/64, about 0.016, so 0.02 allows the sample to be one
    // frame off but not two.
    EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
    EXPECT_FALSE(task.IsCompleted());
    // Together with the first half this makes 1 s plus two spare frames, so the task has room to
    // complete after the last step.
    Seconds(0.5f + 2 * kDt, kDt);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(Blocking()) << "a covered screen keeps blocking";
}

TEST_F(FadeTest, ClearRunsOnGameTimeAndUnblocksAtItsEnd) {
    fade->FadeInInstant();
    engine::Time::SetTimeScale(0);
    auto task = fade->FadeOut();
    // Two seconds is twice the default duration, so a clear on real time would have finished long
    // before this point.
    Seconds(2, kDt);
    EXPECT_FLOAT_EQ(Alpha(), 1) << "no progress at time scale 0";
    EXPECT_TRUE(Blocking());
    engine::Time::SetTimeScale(1);
    Seconds(1 + 2 * kDt, kDt);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(Blocking());
}

TEST_F(FadeTest, InstantCoverThenSlowClearBlocksUntilTheEnd) {
    fade->FadeInInstant();
    Frames(1, kDt);
    fade->FadeOut(3).Forget();
    // At 2.9 of 3 s a linear clear still has about 0.03 of alpha left, which is enough to tell
    // blocking until the end from unblocking early.
    Seconds(2.9f, kDt);
    EXPECT_GT(Alpha(), 0);
    EXPECT_TRUE(Blocking());
    Seconds(0.1f + 2 * kDt, kDt);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(Blocking());
}

TEST_F(FadeTest, CoverStartedDuringAClearSupersedesIt) {
    fade->FadeInInstant();
    auto clearing = fade->FadeOut();
    Seconds(0.5f, kDt);
    float stoppedAt = Alpha();
    // Alpha must lie strictly between the ends here. At 1 the later check for a higher value could
    // not pass, and at 0 the clear would already be over.
    ASSERT_LT(stoppedAt, 1);
    ASSERT_GT(stoppedAt, 0);
    auto covering = fade->FadeIn();
    // A single frame is enough for the superseded caller to resume, while the new cover has only
    // just begun.
    Frames(1, kDt);
    EXPECT_TRUE(clearing.IsCompleted()) << "the superseded caller resumes at the next frame";
    EXPECT_FALSE(clearing.IsFaulted());
    EXPECT_TRUE(Blocking()) << "the superseded clear leaves the blocking to the cover";
    EXPECT_GT(Alpha(), stoppedAt) << "the cover goes on from where the clear stopped";
    Seconds(1 + 2 * kDt, kDt);
    EXPECT_TRUE(covering.IsCompleted());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(Blocking());
}

TEST_F(FadeTest, ClearStartedDuringACoverSupersedesIt) {
    auto covering = fade->FadeIn();
    Seconds(0.5f, kDt);
    auto clearing = fade->FadeOut();
    Frames(1, kDt);
    EXPECT_TRUE(covering.IsCompleted());
    EXPECT_FALSE(covering.IsFaulted());
    // Completion of a cover task therefore does not prove that the screen is covered; a caller may
    // also resume because another fade took over.
    EXPECT_LT(Alpha(), 1) << "resumed without the screen being covered";
    EXPECT_TRUE(Blocking()) << "still blocking while it clears";
    Seconds(1 + 2 * kDt, kDt);
    EXPECT_TRUE(clearing.IsCompleted());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(Blocking());
}

TEST_F(FadeTest, InstantChangesSupersedeARunningFade) {
    struct Case {
        bool cover;
        float alpha;
        bool blocking;
    } cases[] = {{true, 1, true}, {false, 0, false}};
    for (const auto& c : cases) {
        // Each case starts from a clear screen, since the first one leaves it covered and
        // blocking.
        fade->FadeOutInstant();
        auto covering = fade->FadeIn();
        Seconds(0.25f, kDt);
        if (c.cover)
            fade->FadeInInstant();
        else
            fade->FadeOutInstant();
        // The cover had 0.75 s left, so a full second would let it finish if it were still
        // running. In the second case that would show as alpha 1 instead of 0.
        Seconds(1, kDt);
        EXPECT_TRUE(covering.IsCompleted());
        EXPECT_FLOAT_EQ(Alpha(), c.alpha) << "cover " << c.cover;
        EXPECT_EQ(Blocking(), c.blocking) << "cover " << c.cover;
    }
    fade->FadeInInstant();
    fade->FadeOutInstant();
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(Blocking());
}

TEST_F(FadeTest, CoverThenClearTakesHalfTheDurationEach) {
    auto task = fade->FadeInOut(2);
    Seconds(1 + 2 * kDt, kDt);
    // Two frames past the middle, a one-second clear has lost at most 2/64, about 0.03, so alpha
    // is still within 0.05 of 1.
    EXPECT_NEAR(Alpha(), 1, 0.05f);
    EXPECT_FALSE(task.IsCompleted());
    Seconds(1 + 2 * kDt, kDt);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(Blocking());
}

TEST_F(FadeTest, WithoutAnImageEveryFadeCompletesAtOnce) {
    auto* go = engine::GameObject::Create("NoImage");
    auto* bare = go->AddComponent<FadeUI>();
    // No frame runs between the call and the check, so the tasks must already be complete when
    // they are returned.
    EXPECT_TRUE(bare->FadeIn().IsCompleted());
    EXPECT_TRUE(bare->FadeOut().IsCompleted());
    EXPECT_TRUE(bare->FadeInOut().IsCompleted());
    bare->FadeInInstant();
    bare->FadeOutInstant();
}

TEST_F(FadeTest, FadeEndsWithItsScene) {
    engine::SceneManager::RegisterScene(92, "FadeEmpty", [](engine::Scene&) {});
    auto covering = fade->FadeIn();
    Seconds(0.25f, kDt);
    // The load happens a quarter of the way into the cover, and the two frames after it let the
    // waiting task end. The instance must be gone as well, or later code would reach a fader of
    // the old scene.
    engine::SceneManager::LoadSceneNow(92);
    Frames(2, kDt);
    EXPECT_TRUE(covering.IsCompleted());
    EXPECT_EQ(FadeUI::Instance(), nullptr);
}

// The fader's object destroyed while a clear or a cover-then-clear runs: each task ends without
// touching the destroyed fader again (the sanitizer build catches a read of it).
TEST_F(FadeTest, AFadeWhoseObjectIsDestroyedMidwayEndsWithoutTouchingIt) {
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        SetUp();  // a new engine and fader
        fade->FadeInInstant();
        engine::Task<> task = which == 0 ? fade->FadeOut() : which == 1 ? fade->FadeInOut() : fade->FadeIn();
        Seconds(0.2f, kDt);
        // The object goes away 0.2 s into the fade, while steps of the clearing fades are still
        // due.
        engine::Destroy(fade->gameObject());
        Frames(3, kDt);
        EXPECT_TRUE(task.IsCompleted());
        // Runs past the full length of each fade, so that a step left over from it would happen
        // inside the test.
        Seconds(2, kDt);
    }
}

// ---- canvas group fader and show/hide ---------------------------------------------------------

class FaderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = engine::GameObject::Create("Fader");
        group = go->AddComponent<engine::CanvasGroup>();
        fader = go->AddComponent<CanvasGroupFader>();
        // The group is assigned by hand; a later test clears this field to reach the error path.
        fader->canvasGroup = group;
    }
    engine::CanvasGroup* group = nullptr;
    CanvasGroupFader* fader = nullptr;
};

TEST_F(FaderTest, FadesLinearlyOnGameTime) {
    // The argument is the alpha to end at, not a duration: from 1 towards 0.5 over one second
    // gives 0.75 at the half.
    fader->FadeOut(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Seconds(0.5f, kDt);
    EXPECT_NEAR(group->alpha, 0.75f, 0.02f);
    Seconds(0.5f + kDt, kDt);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);

    engine::Time::SetTimeScale(0);
    fader->FadeIn();
    Frames(1, kDt);
    float frozen = group->alpha;
    // Alpha was 0.5 before this call, so a value near 0 shows that fading in begins at 0 rather
    // than at the current alpha.
    EXPECT_LT(frozen, 0.05f);
    Seconds(1, kDt);
    EXPECT_FLOAT_EQ(group->alpha, frozen) << "no progress at time scale 0";
}

TEST_F(FaderTest, ANewRequestRestartsFromItsOwnStart) {
    fader->FadeOut();
    Seconds(0.5f, kDt);
    fader->FadeIn();
    // Read before any frame runs: the new request sets its start value at once, although the old
    // fade stood near 0.5.
    EXPECT_NEAR(group->alpha, 0, 0.02f);
    Seconds(0.5f, kDt);
    EXPECT_NEAR(group->alpha, 0.5f, 0.03f) << "the old fade no longer pulls it down";
    Seconds(0.5f + kDt, kDt);
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(FaderTest, MissingGroupIsAnErrorAndInactiveObjectIsIgnored) {
    fader->canvasGroup = nullptr;
    {
        engine::LogCapture cap;
        fader->FadeOut();
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "CanvasGroup is not assigned."));
    }
    fader->canvasGroup = group;
    // A value that is neither 0 nor 1, so a start or end value written by the ignored call would
    // show.
    group->alpha = 0.4f;
    fader->gameObject()->SetActive(false);
    // Created after the object is deactivated, so the capture holds only what FadeIn logs.
    engine::LogCapture cap;
    fader->FadeIn();
    EXPECT_EQ(cap.entries().size(), 0u);
    EXPECT_FLOAT_EQ(group->alpha, 0.4f);
}

TEST_F(FaderTest, ShowAndHideSwitchTheWidgetsObject) {
    auto* widget = engine::GameObject::Create("Widget")->AddComponent<UIDefault>();
    widget->Hide();
    EXPECT_FALSE(widget->gameObject()->activeSelf());
    // Hiding a hidden widget must leave it hidden, not toggle it.
    widget->Hide();
    EXPECT_FALSE(widget->gameObject()->activeSelf());
    widget->Show();
    EXPECT_TRUE(widget->gameObject()->activeSelf());
}

}  // namespace
