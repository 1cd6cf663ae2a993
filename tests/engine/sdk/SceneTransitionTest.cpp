/*
 * Checks transitions that cover the screen, change the scene once it is covered and then uncover
 * it again. The fixture registers two scenes and begins in the first. Tests request a change,
 * advance by seconds and read the cover's alpha, the phase and the active scene in between. One
 * shared transition object holds that state, which is why a request during the start delay is
 * refused while one during uncovering is accepted.
 */
#include "engine/sdk/SceneTransition.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

constexpr int kFrom = 70;
constexpr int kTo = 71;

class SceneTransitionTest : public testsupport::EngineTest {
protected:
    // The base set-up comes first, then both scenes are registered, and kFrom is loaded at once so
    // that a test starts with it active.
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene(kFrom, "TransitionFrom",
                                    [](Scene&) { GameObject::Create("FromMarker"); });
        SceneManager::RegisterScene(kTo, "TransitionTo", [](Scene&) { GameObject::Create("ToMarker"); });
        SceneManager::LoadSceneNow(kFrom);
    }
    SceneTransition& transition() { return SceneTransition::Get(); }
};

TEST_F(SceneTransitionTest, CoversLoadsAndUncoversOnRealTimeAtTimeScaleZero) {
    // Game time stands still from here, so progress below can come from real time alone.
    Time::SetTimeScale(0);
    TransitionSettings look;
    look.coverDuration = 0.5f;
    look.revealDuration = 0.25f;
    look.color = Color::white();
    ASSERT_TRUE(SceneTransition::LoadScene(kTo, look));
    EXPECT_TRUE(EventSystem::Get().inputBlocked());
    Seconds(0.25f);
    // 0.25 s of a 0.5 s cover gives half alpha. The tolerance leaves room for frame steps.
    EXPECT_NEAR(transition().coverAlpha(), 0.5f, 0.02f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kFrom);
    Seconds(0.3f);  // covered: the scene changes at the end of that frame
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kTo);
    EXPECT_NE(GameObject::Find("ToMarker"), nullptr);
    // About 0.55 s have passed, 0.05 s of them beyond the cover. That is a fifth of the 0.25 s
    // reveal, so alpha is near 0.8.
    EXPECT_GT(transition().coverAlpha(), 0.7f);  // uncovering from the first frame of the new scene
    EXPECT_EQ(transition().coverColor(), Color::white());
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(transition().coverAlpha(), 0);
    EXPECT_FALSE(transition().running());
    EXPECT_FALSE(EventSystem::Get().inputBlocked());
    EXPECT_EQ(transition().lastRequestedScene(), kTo);
}

TEST_F(SceneTransitionTest, RefusesASecondRequestAndUnknownScenes) {
    LogCapture cap;
    EXPECT_FALSE(SceneTransition::LoadScene(9999));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "no scene with build index 9999"));
    EXPECT_FALSE(transition().running());

    ASSERT_TRUE(SceneTransition::LoadScene(kTo, {}, 0.2f));  // after a start delay
    EXPECT_EQ(transition().phase(), SceneTransition::Phase::Waiting);
    EXPECT_FALSE(SceneTransition::LoadScene(kFrom));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "already running"));
    // 0.15 s is still inside the 0.2 s start delay, so covering has not begun.
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(transition().coverAlpha(), 0);
    Seconds(0.6f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kTo);
    EXPECT_EQ(transition().phase(), SceneTransition::Phase::Revealing);

    // While it uncovers, a new request is taken and covers again from where the cover stands.
    Seconds(0.1f);
    // Kept for comparison: a cover that began again from zero would be below this value after one
    // frame.
    float partly = transition().coverAlpha();
    ASSERT_TRUE(SceneTransition::LoadScene(kFrom));
    Frames(1);
    EXPECT_GT(transition().coverAlpha(), partly);
    Seconds(1.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kFrom);
    // Four calls were made, but the unknown scene and the request during the delay were refused
    // and are not counted.
    EXPECT_EQ(transition().requestCount(), 2);
}

}  // namespace
