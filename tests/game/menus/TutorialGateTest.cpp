// The menu's tutorial gate and the player profile: where each saved tutorial stage sends the player
// (and that the race then runs a tutorial rather than sending the player back), the guided
// purchase's waiting sub-step, and the profile's rank-up.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/sdk/SceneTransition.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UI.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/BlackImageUI.h"
#include "game/menus/MainMenuTutorialManager.h"
#include "game/menus/PlayerProfile.h"
#include "game/race/ConditionCheckTutorial.h"
#include "game/race/TutorialManager.h"
#include "game/race/TutorialStep.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

// Stores a player's progress, brings up the menu object that reads it, and checks what the player
// gets. The stage test registers two small scenes, builds the gate and lets time pass, then reads
// the active scene, the cover, the saved stage and a flag that the race scene updates each frame.
// The purchase test moves a tutorial step along by hand to show that buying counts only while the
// step is waiting for it. The profile test compares what is shown with what is saved.
constexpr int kMenu = 0, kRace = 1;

// What the race scene's tutorial engine does with the stage it is sent with (two steps, as in the
// game), kept where the test can read it.
bool raceRanTutorial = false;

void BuildRaceStandIn(engine::Scene&) {
    GameObject* go = GameObject::Create("Tutorial");
    // Inactive while it is put together, so the manager starts only when both steps are in its
    // list.
    go->SetActive(false);
    auto* manager = go->AddComponent<TutorialManager>();
    for (int i = 0; i < 2; ++i) {
        auto* step = GameObject::Create("Step", go->transform())->AddComponent<TutorialStep>();
        GameObject* sub = GameObject::Create("Sub", go->transform());
        sub->SetActive(false);
        step->tutorialSubSteps.emplace_back(sub->AddComponent<ConditionCheckTutorial>());
        manager->tutorialSteps.emplace_back(step);
    }
    go->SetActive(true);
    // Copies the manager's state to the global in each frame, so the test needs no pointer into
    // the race scene. If the manager is destroyed the reference tests false, and so does the flag.
    struct Report : engine::Behaviour {
        engine::Ref<TutorialManager> m;
        void Update() override { raceRanTutorial = m && m->InTutorial(); }
    };
    GameObject::Create("Report")->AddComponent<Report>()->m = manager;
}

class TutorialGateTest : public testsupport::EngineTest {
protected:
    // The stage test calls this again after every restart. The flag must be cleared here, or a
    // true left by one case would pass for the result of the next.
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::RegisterScene(kMenu, "Menu", [](engine::Scene&) {});
        engine::SceneManager::RegisterScene(kRace, "Race", BuildRaceStandIn);
        engine::SceneManager::LoadSceneNow(kMenu);
        raceRanTutorial = false;
    }
    MainMenuTutorialManager* MakeGate() {
        GameObject* go = GameObject::Create("MainMenuTutorialManager");
        // The gate stays inactive until its cover is attached, so its start-up code finds
        // blackImageUI set.
        go->SetActive(false);
        auto* gate = go->AddComponent<MainMenuTutorialManager>();
        GameObject* cover = GameObject::Create("BlackImage");
        gate->blackImageUI = cover->AddComponent<BlackImageUI>();
        go->SetActive(true);
        return gate;
    }
};

TEST_F(TutorialGateTest, TheSavedStageSendsThePlayerOnAndNeverIntoALoop) {
    struct Case {
        const char* saved;  // as stored: an int, or text that does not parse
        bool toRace, coverStays, carPurchase;
        int stageAfter;
    };
    // Stages below 2 go to the race, 2 starts the car purchase, and higher ones stay in the menu.
    // A negative stage and unreadable text both end up as 0, while 1 and 40 are kept as they are.
    const Case cases[] = {
        {"-5", true, true, false, 0},    {"0", true, true, false, 0},   {"1", true, true, false, 1},
        {"2", false, false, true, 2},    {"3", false, false, false, 3}, {"40", false, false, false, 40},
        {"three", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Restart();
        SetUp();
        const std::string saved = c.saved;
        // Text cannot pass through SetTutorialComplete, which is given an int, so it is written
        // straight to the preferences.
        if (saved == "three")
            engine::Prefs::SetString(SaveKeys::kTutorialComplete, saved);
        else
            UserData::SetTutorialComplete(std::stoi(saved));
        MainMenuTutorialManager* gate = MakeGate();
        engine::Ref<GameObject> cover(gate->blackImageUI->gameObject());
        int purchaseStarts = 0;
        // Added once the gate is active but before its first frame, so the event must be raised in
        // that frame to be counted.
        gate->OnTutorialCarSelectionStart.Add([&] { ++purchaseStarts; });
        Frames(1);
        EXPECT_EQ(purchaseStarts, c.carPurchase ? 1 : 0);
        EXPECT_EQ(cover->activeSelf(), c.coverStays);
        // Exactly one request: a gate that asked again would show 2.
        EXPECT_EQ(engine::SceneTransition::Get().requestCount(), c.toRace ? 1 : 0);
        // Long enough for the transition to load the race and for the race to run. A race that
        // sent the player back would be seen here as the menu being active again.
        Seconds(3);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), c.toRace ? kRace : kMenu);
        EXPECT_EQ(UserData::TutorialComplete(), c.stageAfter);
        // A race reached from the gate runs a tutorial race, so it does not send the player back.
        EXPECT_EQ(raceRanTutorial, c.toRace);
    }
}

TEST_F(TutorialGateTest, OnlyTheGuidedPurchaseCompletesTheWaitingSubStep) {
    // Stage 2 is the one at which the gate starts the guided purchase.
    UserData::SetTutorialComplete(2);
    MainMenuTutorialManager* gate = MakeGate();
    auto* step = GameObject::Create("CarPurchase")->AddComponent<TutorialStep>();
    auto makeSub = [&](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go->AddComponent<ConditionCheckTutorial>();
    };
    ConditionCheckTutorial* pickCar = makeSub("PickCar");
    ConditionCheckTutorial* waitForBuy = makeSub("WaitForBuy");
    int done = 0;
    waitForBuy->onCompleteActions.AddListener([&] { ++done; });
    // The order matters: the waiting sub-step gets its turn only after pickCar is complete.
    step->tutorialSubSteps = {pickCar, waitForBuy};
    gate->carPurchaseTutorialStep = step;
    gate->waitForBuy = waitForBuy;
    Frames(1);

    gate->WaitForBuy();  // a purchase before the opening cut scene ended
    gate->OpeningCutSceneFinished();
    gate->WaitForBuy();  // and one before the step reached the waiting sub-step
    EXPECT_EQ(done, 0);
    pickCar->MarkComplete();
    gate->WaitForBuy();
    EXPECT_EQ(done, 1);
    // The purchase completed the last sub-step, and with it the whole step.
    EXPECT_TRUE(step->complete());
    gate->WaitForBuy();  // every later purchase
    EXPECT_EQ(done, 1);
}

class PlayerProfileTest : public testsupport::EngineTest {};

TEST_F(PlayerProfileTest, AFullBarBecomesOneRankPerVisit) {
    struct Case {
        int xp, target;
        bool ranksUp;
    };
    // Ranking up needs a target above zero and at least that much experience. With 1300 of 1000
    // the whole bar is spent: rank 4 becomes 5 and the saved experience is 0, not 300. Without the
    // rule on the target, 0 of 0 would count as a full bar.
    for (Case c : {Case{999, 1000, false}, Case{1000, 1000, true}, Case{1300, 1000, true}, Case{0, 0, false},
                   Case{50, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.xp << " of " << c.target);
        Restart();
        engine::Prefs::SetInt(SaveKeys::kExperience, c.xp);
        engine::Prefs::SetInt(SaveKeys::kRank, 4);
        engine::Prefs::SetFloat(SaveKeys::kTotalDrive, 3.14159f);
        GameObject* go = GameObject::Create("Profile");
        // Inactive until the target, the texts and the bar are assigned, because the profile reads
        // and shows its values once it is switched on.
        go->SetActive(false);
        auto* p = go->AddComponent<PlayerProfile>();
        p->targetXP = c.target;
        auto text = [&](const char* name) { return GameObject::Create(name)->AddComponent<engine::Text>(); };
        p->currentXP_text = text("XP");
        p->playerLevel_txt = text("Rank");
        p->drivingTime_text = text("Drive");
        p->xpSlider = GameObject::Create("Bar")->AddComponent<engine::Slider>();
        go->SetActive(true);
        Frames(1);
        EXPECT_EQ(p->currentXP_text->text, std::to_string(c.xp)) << "the bar shows what was read";
        // The bar stops at its target: 1300 of 1000 shows 1000, and 50 of 0 shows 0.
        EXPECT_EQ(p->xpSlider->value(), std::min(c.xp, std::max(c.target, 0)));
        // The fallback of -1 tells a missing key from a saved 0.
        EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kExperience, -1), c.ranksUp ? 0 : c.xp);
        EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kRank, -1), c.ranksUp ? 5 : 4);
        EXPECT_EQ(p->playerLevel_txt->text, c.ranksUp ? "5" : "4");
        // The stored 3.14159 is shown with two decimals.
        EXPECT_EQ(p->drivingTime_text->text, "3.14");
    }
}

}  // namespace
