// The duel: the opponent pick, the duel finish line with its counts and prize, the win and loss
// screens, the pick-ups (spawn timing, the effect on the car) and the duel pieces the floating origin
// moves.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdk/SceneTransition.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleAI.h"
#include "game/foundation/KX_API.h"
#include "game/race/AICar.h"
#include "game/race/Collectable.h"
#include "game/race/CollectableSpawner.h"
#include "game/race/GameModeHandler.h"
#include "game/race/KX_FixFloatingOrigin.h"
#include "game/race/PVPFinishLine.h"
#include "game/race/PVPLooseUI.h"
#include "game/race/PVPWinUI.h"
#include "game/race/StartBoostUI.h"
#include "game/race/ProgressBarUI.h"
#include "scenes/prefabs/PlayerCars.h"
#include "scenes/race/DuelCourse.h"
#include "tests/game/race/FlowTestSupport.h"

namespace flowtest {
namespace {

using engine::GameObject;
using engine::Vector3;

// ---- the opponent pick ----------------------------------------------------------------------------

// Every index drawn for the player's car over many seeds.
std::set<int> Drawn(int playerIndex, int count) {
    // Comparing the whole set catches both faults at once: an index that must not be drawn and an
    // allowed one that never comes up. With at most twelve candidates, 400 draws leave hardly any
    // chance of missing one.
    std::set<int> drawn;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        // Each draw starts from its own fixed seed, so a run gives the same set every time.
        engine::Random::InitState(seed);
        drawn.insert(GameModeHandler::PickOpponent(playerIndex, count));
    }
    return drawn;
}

// The player's own index is left out of each set except where it is the only car. Indices 0 to 4,
// 5 to 9 and 15 to 18 draw among themselves, and a player index outside the list is clamped before
// its group is looked up.
TEST(DuelOpponentPick, AlwaysAnotherCarOfThePlayersGroup) {
    struct Case {
        int player, count;
        std::set<int> expected;
    };
    const Case cases[] = {
        {0, 19, {1, 2, 3, 4}},
        {4, 19, {0, 1, 2, 3}},
        {5, 19, {6, 7, 8, 9}},
        {7, 19, {5, 6, 8, 9}},
        {18, 19, {15, 16, 17}},
        {25, 19, {15, 16, 17}},                            // clamped to 18
        {-3, 19, {1, 2, 3, 4}},                            // clamped to 0
        {12, 13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  // a group of one: any other car, no endless draw
        {0, 1, {0}},                                       // one car: it is the opponent
        {3, 0, {-1}},                                      // none: no opponent, no crash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "player " << c.player << " of " << c.count);
        EXPECT_EQ(Drawn(c.player, c.count), c.expected);
    }
}

class DuelSetUpTest : public race_test::RaceTest {
protected:
    // The opponents are in the list before a frame runs, because the handler checks their number
    // in its first frame. Passing something other than 19 is how a test provokes that report.
    GameModeHandler* MakeHandler(int cars) {
        GameObject* root = GameObject::Create("Modes");
        auto* modes = root->AddComponent<GameModeHandler>();
        modes->pvpFinishLine = GameObject::Create("Line");
        for (int i = 0; i < cars; ++i)
            modes->aiCars.emplace_back(
                GameObject::Create("AI" + std::to_string(i))->AddComponent<engine::VehicleAI>());
        return modes;
    }
    static std::vector<int> Active(GameModeHandler* modes) {
        std::vector<int> active;
        for (size_t i = 0; i < modes->aiCars.size(); ++i)
            if (modes->aiCars[i]->gameObject()->activeSelf()) active.push_back(static_cast<int>(i));
        return active;
    }
};

TEST_F(DuelSetUpTest, ADuelEnablesOneOpponentOfTheGroupAndTheLineACareerRaceNeither) {
    RegisterPlayerCarPrefabs();
    GameModeHandler* modes = MakeHandler(19);
    // Car 18 is the last of 19 and shares its group with 15, 16 and 17, so the opponent must be
    // one of those three.
    GameData::SetSelectedPlayerCarIndex(18);
    modes->EnablePVPMode();
    const std::vector<int> active = Active(modes);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0], modes->opponentIndex());
    EXPECT_TRUE(active[0] >= 15 && active[0] <= 17) << active[0];
    EXPECT_TRUE(modes->pvpFinishLine->activeSelf());

    // Runs on the same handler after the duel, so it shows that career mode switches off what the
    // duel switched on, not merely that nothing was on to begin with.
    modes->EnableCareerMode();
    EXPECT_TRUE(Active(modes).empty());
    EXPECT_FALSE(modes->pvpFinishLine->activeSelf());
}

TEST_F(DuelSetUpTest, AWrongNumberOfOpponentsIsReportedAndTheDuelStillRuns) {
    engine::LogCapture log;
    GameModeHandler* modes = MakeHandler(6);
    // The number of cars is reported during this frame. The log capture has to exist already, or
    // the message would be missed.
    Frames(1);
    EXPECT_TRUE(log.Contains("Expected 19 AI cars, but got 6"));
    RegisterPlayerCarPrefabs();
    // With six cars, index 5 has no group mate left, so the pick falls back to any other car, 0 to
    // 4. The test therefore only asks that it is not 5.
    GameData::SetSelectedPlayerCarIndex(5);
    modes->EnablePVPMode();
    EXPECT_EQ(Active(modes), std::vector<int>{modes->opponentIndex()});
    EXPECT_NE(modes->opponentIndex(), 5);

    // An empty list gives -1, the same answer PickOpponent has for a count of 0. Code that indexes
    // aiCars with the result has to check for it.
    GameModeHandler* none = MakeHandler(0);
    none->EnablePVPMode();  // logged, no opponent, no crash
    EXPECT_EQ(none->opponentIndex(), -1);
}

// ---- the duel end ---------------------------------------------------------------------------------

class DuelEndTest : public FlowScreensTest {
protected:
    // The stake and the duel flag live in static GameData and not in the fixture, so they are put
    // back here to keep one test's duel out of the next.
    void TearDown() override {
        GameData::SetEntryFeeAmount(0);
        GameData::SetBringUserToPVPMode(false);
        FlowScreensTest::TearDown();
    }
    // The race's screens and a duel finish line, entered with `fee` as the stake paid.
    void Stage(int fee) {
        GameData::SetSelectedGameMode(GameData::GameMode::PVP);
        // Set before the line is created, because the line takes the stake over and leaves the
        // entry fee at 0. By the end of Stage() the amount is found in line->stake() only.
        GameData::SetEntryFeeAmount(fee);
        GameData::SetBringUserToPVPMode(false);
        LoadScreens();
        GameObject* go = GameObject::Create("PVPFinishLine");
        go->AddComponent<engine::BoxCollider>()->isTrigger = true;
        line = go->AddComponent<PVPFinishLine>();
        player = Car("Player", -40);
        opponent = Car("AI", 40);
        // The tagged collider sits on the child and the body on its parent, hence the search
        // upwards. A Ref is kept because a test may destroy the car.
        opponentBody = opponent->GetComponentInParent<engine::Rigidbody>();
        Frames(1);
    }
    // Away from the line: the test decides when each car arrives.
    engine::Collider* Car(const char* tag, float x) {
        GameObject* go = GameObject::Create(tag);
        go->transform()->SetPosition({x, 0, 0});
        go->tag = tag;
        // There is no ground under these cars, and without gravity they stay where they were put
        // while a test lets seconds pass.
        go->AddComponent<engine::Rigidbody>()->useGravity = false;
        // The car's collider sits on a child, as a car's body box may.
        GameObject* box = GameObject::Create("Body", go->transform());
        box->tag = tag;
        return box->AddComponent<engine::BoxCollider>();
    }
    // A screen that cannot be found counts as not shown, and one that is active itself but under
    // an inactive parent does too.
    static bool Shown(const char* screen) {
        GameObject* go = Named(std::string("PopupCanvas/") + screen);
        return go && go->activeInHierarchy();
    }

    PVPFinishLine* line = nullptr;
    engine::Collider* player = nullptr;
    engine::Collider* opponent = nullptr;
    engine::Ref<engine::Rigidbody> opponentBody;
};

TEST_F(DuelEndTest, TheFirstArrivalDecidesCountsOnceAndPaysTwiceThePaidStake) {
    // P and A call the trigger directly, and with no NextStep between them they count as the same
    // physics step. NextStep runs three frames, so that whatever waits for a later frame can
    // happen.
    enum Arrival { P, A, NextStep };
    struct Case {
        const char* name;
        int fee;
        std::vector<Arrival> arrivals;
        bool won, lost;
        int wins, losses, cash;
        bool frozen;
    };
    // The prize is twice the stake, so 500 pays 1000 and 0 pays 0, and a loss changes no cash
    // because the fee is paid beforehand. Frozen is true only where the opponent came first: one
    // that arrives after the player's win is not stopped.
    const Case cases[] = {
        {"player first", 500, {P}, true, false, 1, 0, 1000, false},
        {"player first, nothing paid", 0, {P}, true, false, 1, 0, 0, false},
        {"opponent first", 500, {A, NextStep, P}, false, true, 0, 1, 0, true},
        {"both in one step, opponent first", 500, {A, P}, false, true, 0, 1, 0, true},
        {"both in one step, player first", 500, {P, A}, true, false, 1, 0, 1000, false},
        {"opponent after the player", 500, {P, NextStep, A}, true, false, 1, 0, 1000, false},
        {"every collider of each car crosses twice", 500, {P, P, A, A}, true, false, 1, 0, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row expects counts that start from zero. On a shared engine the second win would
        // already read 2.
        FreshEngine();
        Stage(c.fee);
        EXPECT_EQ(line->stake(), c.fee);
        EXPECT_EQ(GameData::EntryFeeAmount(), 0) << "the stake is taken once, a reload races for nothing";
        // Taken after staging, so the difference checked below is the prize alone.
        const int cash = KX_API::GetCurrency();
        int won = 0, lost = 0;
        // The handlers hold references to locals of this loop pass, so both are removed again
        // before the pass ends.
        auto t1 = PVPFinishLine::OnPlayerWon.Add([&] { ++won; });
        auto t2 = PVPFinishLine::OnPlayerLose.Add([&] { ++lost; });
        for (Arrival a : c.arrivals) {
            if (a == NextStep) {
                Frames(3);
                EXPECT_FALSE(Shown("PVPLooseUI")) << "the loss shows only when the player arrives";
                // Reached in two rows. After the opponent's early arrival one loss is already
                // counted though the player is still on the way, and after the player's win the
                // count is still 0.
                EXPECT_EQ(UserData::LoseCount(), c.losses) << "the loss is counted at the opponent's arrival";
            } else {
                line->OnTriggerEnter(a == P ? *player : *opponent);
            }
        }
        PVPFinishLine::OnPlayerWon.Remove(t1);
        PVPFinishLine::OnPlayerLose.Remove(t2);
        EXPECT_EQ(won, c.won ? 1 : 0);
        EXPECT_EQ(lost, c.lost ? 1 : 0);
        EXPECT_EQ(Shown("PVPWinUI"), c.won);
        EXPECT_EQ(Shown("PVPLooseUI"), c.lost);
        EXPECT_EQ(engine::Time::timeScale(), 0) << "either screen stops time";
        EXPECT_EQ(KX_API::GetCurrency() - cash, c.cash);
        EXPECT_TRUE(GameData::BringUserToPVPMode());
        // Saved at once: the next process reads them without a quit in between.
        EXPECT_EQ(engine::Prefs::GetInt("WIN_COUNT", 0), c.wins);
        EXPECT_EQ(engine::Prefs::GetInt("LOSE_COUNT", 0), c.losses);
        // The opponent stops a real second after its arrival, while time stands still.
        Seconds(0.8f);
        // The two waits bracket the one-second delay: at 0.8 s no opponent is stopped yet, at 1.2
        // s only one that won is. Time scale is 0 throughout, so a delay in game time would never
        // run out.
        EXPECT_FALSE(opponentBody->isKinematic);
        Seconds(0.4f);
        EXPECT_EQ(opponentBody->isKinematic, c.frozen);
    }
}

TEST_F(DuelEndTest, AnOpponentGoneDuringItsFreezeWaitIsLeftAlone) {
    Stage(100);
    line->OnTriggerEnter(*opponent);
    // Destroys the parent that holds the body as well as the collider's child, so nothing of the
    // car is left when the wait ends.
    engine::Destroy(opponent->transform()->parent()->gameObject());
    Seconds(1.5f);  // no touch of the freed car
    EXPECT_EQ(UserData::LoseCount(), 1);
}

TEST_F(DuelEndTest, TheVictoryRevealRunsOnRealTimeAndContinueGoesBackToTheMenu) {
    Stage(500);
    line->OnTriggerEnter(*player);
    // Passing true also finds a screen that is inactive, so whether it is shown has to be checked
    // separately.
    auto* win = engine::FindObjectOfType<PVPWinUI>(true);
    ASSERT_TRUE(win);
    // Fatal, because the checks below index sparks 0 to 5.
    ASSERT_EQ(win->sparkTransforms.size(), 6u);
    EXPECT_EQ(win->winnerTextCanvasGroup->alpha, 0);
    Seconds(0.55f);
    EXPECT_EQ(win->winnerTextCanvasGroup->alpha, 1);
    // The reveal goes in stages: after 0.55 s the winner text is fully in and takes input, while
    // the congratulation text has not begun.
    EXPECT_TRUE(win->winnerTextCanvasGroup->interactable);
    EXPECT_EQ(win->congratsTextCanvasGroup->alpha, 0);
    // The sparks leave one after another: 3.7, 3.9, ... seconds after the win.
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(win->SparkStart(k), 3.7f + 0.2f * k, 1e-4) << k;
    // Stops 0.05 s before the first spark leaves at 3.7 s. Until then the spark waits at x 0, away
    // from the place it will land on.
    Seconds(3.1f);  // 3.65 s
    EXPECT_EQ(win->sparkTransforms[0]->anchoredPosition().x, 0) << "not yet left";
    EXPECT_FALSE(win->continueButton->gameObject()->activeSelf());
    // The last spark leaves at 3.7 + 5 × 0.2 = 4.7 s, so at 4.65 s the first has been moving for
    // almost a second and the last is still waiting.
    Seconds(1.0f);  // 4.65 s
    EXPECT_NE(win->sparkTransforms[0]->anchoredPosition().x, 0);
    EXPECT_EQ(win->sparkTransforms[5]->anchoredPosition().x, 0) << "the last leaves at 4.7 s";
    EXPECT_EQ(win->cashWonBgCanvasGroup->alpha, 1);
    EXPECT_TRUE(win->cashWonBgCanvasGroup->interactable);
    EXPECT_FALSE(win->playerProfileBGCanvasGroup->interactable)
        << "the profile background never takes touches";
    // The world rectangle is measured because the button grows in. Taking the smaller side makes
    // both width and height reach 100.
    const engine::Rect r = engine::RectTransform::Of(win->continueButton->gameObject())->worldRect();
    EXPECT_GE(std::min(r.width, r.height), 100) << "grown in, big enough for a finger";
    Seconds(2.0f);
    for (size_t k = 0; k < win->sparkTransforms.size(); ++k)
        EXPECT_NEAR(
            (win->sparkTransforms[k]->anchoredPosition() - win->originalSparkPositions[k]).magnitude(), 0,
            1e-3)
            << "spark " << k << " lands where it rested";
    EXPECT_EQ(engine::Time::timeScale(), 0);

    // Time scale is still 0 here, so the click and the way back to the menu must work without game
    // time.
    Click(win->continueButton->gameObject());
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == kMenuScene; }, 5));
}

TEST_F(DuelEndTest, TheLossScreensContinueGoesBackToTheMenu) {
    Stage(500);
    line->OnTriggerEnter(*opponent);
    // The loss screen appears at the player's arrival, not at the opponent's, so both calls are
    // needed before there is a button to click.
    line->OnTriggerEnter(*player);
    auto* loss = engine::FindObjectOfType<PVPLooseUI>(true);
    ASSERT_TRUE(loss && loss->gameObject()->activeInHierarchy());
    Click(loss->continueButton->gameObject());
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == kMenuScene; }, 5));
    EXPECT_TRUE(GameData::BringUserToPVPMode()) << "the menu opens the duel screen again";
}

// ---- the duel race --------------------------------------------------------------------------------

class DuelRaceTest : public FlowTest {
protected:
    void TearDown() override {
        GameData::SetEntryFeeAmount(0);
        FlowTest::TearDown();
    }
    static KX_GamePlayHandler* Race() { return KX_GamePlayHandler::Instance(); }
    // Leaves the car, the mode handler and the opponent ready once the countdown is over. It
    // returns nothing because the ASSERT macros can only be used in void functions.
    void StartDuel() {
        // Chosen before the scene loads. The same load without this line gives a career race with
        // no opponent.
        GameData::SetSelectedGameMode(GameData::GameMode::PVP);
        LoadCareerRace(1);
        // The start pedal comes after the intro drive; its first click starts the countdown.
        ASSERT_TRUE(RunUntil([] { return Root()->startBoostUI->gameObject()->activeInHierarchy(); }, 15));
        Click(Root()->startBoostUI->raceButton->gameObject());
        ASSERT_TRUE(RunUntil([] { return Race() && Race()->gameStarted; }, 10)) << "the duel never started";
        car = Race()->playerCar;
        ASSERT_TRUE(car);
        modes = engine::FindObjectOfType<GameModeHandler>();
        ASSERT_TRUE(modes);
        // Checked first because the index goes straight into aiCars, and -1 stands for no
        // opponent.
        ASSERT_GE(modes->opponentIndex(), 0);
        opponent = modes->aiCars[modes->opponentIndex()].get();
    }
    engine::Ref<KX_PlayerHandler> car;
    GameModeHandler* modes = nullptr;
    engine::Ref<engine::VehicleAI> opponent;
};

TEST_F(DuelRaceTest, TheOpponentStartsBesideThePlayerAndTheBarsFollowBoth) {
    StartDuel();
    EXPECT_NEAR(opponent->transform()->position().z, car->transform()->position().z, 3);
    auto* bars = engine::FindObjectOfType<ProgressBarUI>();
    ASSERT_TRUE(bars) << "shown at the start";
    EXPECT_EQ(bars->opponentTransform.get(), opponent->transform());
    EXPECT_NEAR(bars->totalDistance, scenes::kDuelLength, 1);
    Seconds(6);
    EXPECT_GT(opponent->transform()->position().z, car->transform()->position().z - 400)
        << "the opponent drives";
    EXPECT_GT(bars->opponentSlider->value(), 0);
    EXPECT_GT(bars->playerSlider->value(), 0);
    // Compares the slider with a fresh calculation from the car's position, so a bar that stopped
    // following the car would show a difference.
    EXPECT_NEAR(bars->playerSlider->value(), bars->Progress(car->transform()), 1e-4);
    // Every car of the player's group but the player's own, nothing else.
    const int i = GameData::SelectedPlayerCarIndex();
    // Division by five puts indices 0 to 4 in one block, 5 to 9 in the next, so equal quotients
    // mean the same block.
    EXPECT_NE(modes->opponentIndex(), i);
    EXPECT_EQ(modes->opponentIndex() / 5, i / 5);
}

// Each pick-up against the same duel without it (the manual clock makes both runs alike): the speed
// two seconds after the touch, and the health a repair gives back.
TEST_F(DuelRaceTest, PickUpsTakeEffectOnTheCar) {
    struct Run {
        float speedAtTouch, speedAfter;
        int health;
    };
    // Called with null it gives the baseline, a duel with no pick-up at all. Each call builds a
    // new engine and starts a new duel, so no effect carries over into the next run.
    auto run = [&](const char* prefab) {
        FreshEngine();
        StartDuel();
        auto* spawner = engine::FindObjectOfType<CollectableSpawner>();
        // EXPECT and not ASSERT, since this lambda returns a value and a fatal assertion needs a
        // void function.
        EXPECT_TRUE(spawner && spawner->spawning());
        spawner->StopSpawning();  // only the pick-up of the test
        Seconds(3);
        // Lowered from the outside so that a repair has something to give back: 100 after it, and
        // still 30 in the run without a pick-up.
        car->carHealth = 30;
        Run r{car->carController->speed(), 0, 0};
        if (prefab) {
            const Vector3 p = car->transform()->position();
            // Two metres ahead in the car's own line, so the moving car drives into it and the
            // physics reports the touch.
            GameObject* pick = engine::Instantiate(*engine::Prefabs::Find(prefab), {p.x, 0, p.z + 2},
                                                   engine::Quaternion::identity());
            // A pick-up destroys itself some time after it is taken, so the wait accepts either a
            // reference that has gone empty or the taken flag.
            engine::Ref<Collectable> ref = pick->GetComponent<Collectable>();
            EXPECT_TRUE(RunUntil([&] { return !ref || ref->taken(); }, 1)) << prefab << " not taken";
        }
        // The condition never holds, so this simply runs the full two seconds.
        RunUntil([] { return false; }, 2);
        r.speedAfter = car->carController->speed();
        r.health = car->carHealth;
        return r;
    };
    const Run none = run(nullptr);
    const Run up = run(scenes::kSpeedUpPrefab);
    const Run down = run(scenes::kSlowDownPrefab);
    const Run repair = run(scenes::kRepairPrefab);
    EXPECT_NEAR(up.speedAtTouch, none.speedAtTouch, 0.5f) << "both runs alike up to the touch";
    // The speed-up raises the engine torque twentyfold for five seconds: up to the tyres' grip.
    EXPECT_GT(up.speedAfter, none.speedAfter + 15) << "km/h";
    EXPECT_LT(down.speedAfter, none.speedAfter - 20) << "km/h";
    EXPECT_EQ(none.health, 30);
    EXPECT_EQ(repair.health, 100);
    std::printf("speed two seconds on: without %.1f, speed-up %.1f, slow-down %.1f km/h\n", none.speedAfter,
                up.speedAfter, down.speedAfter);
}

TEST_F(DuelRaceTest, TheFloatingOriginMovesTheOpponentTheLineAndThePickUps) {
    StartDuel();
    auto* origin = engine::FindObjectOfType<KX_FixFloatingOrigin>();
    auto* line = engine::FindObjectOfType<PVPFinishLine>();
    ASSERT_TRUE(origin && line);
    const Vector3 p = car->transform()->position();
    // Placed 300 m ahead, out of the car's reach, so it is still there to be moved along.
    GameObject* pick = engine::Instantiate(*engine::Prefabs::Find(scenes::kRepairPrefab), {p.x, 0, p.z + 300},
                                           engine::Quaternion::identity());
    // Shifting the origin changes every position but no distance between things that move
    // together. Anything left behind would change its offset from the car by the whole shift. The
    // tolerance of 0.01 leaves room for float rounding.
    auto rel = [&](engine::Transform* t) { return t->position() - car->transform()->position(); };
    const Vector3 toOpponent = rel(opponent->transform()), toLine = rel(line->transform()),
                  toPick = rel(pick->transform());
    // Called directly, so the car need not drive as far as the shift would normally wait for.
    origin->ResetBack();
    EXPECT_NEAR((rel(opponent->transform()) - toOpponent).magnitude(), 0, 1e-2);
    EXPECT_NEAR((rel(line->transform()) - toLine).magnitude(), 0, 1e-2);
    EXPECT_NEAR((rel(pick->transform()) - toPick).magnitude(), 0, 1e-2);
}

TEST_F(DuelRaceTest, ACareerRaceHidesEveryOpponentAndTheLine) {
    LoadCareerRace(1);
    Frames(2);
    // Passing false leaves inactive objects out of the search, so opponents and line may still
    // exist in the scene as long as they are hidden.
    EXPECT_TRUE(engine::FindObjectsOfType<AICar>(false).empty());
    EXPECT_FALSE(engine::FindObjectOfType<PVPFinishLine>(false));
}

// ---- pick-up spawning ------------------------------------------------------------------------------

class PickUpSpawnTest : public race_test::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        // The spawner is given prefab names below, so the prefabs have to be registered before it
        // drops anything.
        scenes::RegisterDuelPrefabs();
        spawner = GameObject::Create("Spawner")->AddComponent<CollectableSpawner>();
        spawner->collectablePrefabs = {scenes::kSpeedUpPrefab, scenes::kRepairPrefab};
        GameObject* point = GameObject::Create("Point", spawner->transform());
        spawner->spawnPoints.emplace_back(point->transform());
        Frames(1);
    }
    // Counts every pick-up in the scene. With one spawn point each drop adds one, so the number
    // tells how many drops there have been.
    static int PickUps() { return static_cast<int>(engine::FindObjectsOfType<Collectable>().size()); }
    CollectableSpawner* spawner = nullptr;
};

TEST_F(PickUpSpawnTest, TwoRealSecondsAfterTheStartThenEveryFiveAlsoInSlowMotion) {
    // At scale 0.2 a delay in game time would stretch two seconds to ten real ones, and the first
    // drop would not be there at 2.1 s. The same checks passing at both scales show that real time
    // is counted.
    for (float scale : {1.0f, 0.2f}) {
        SCOPED_TRACE(::testing::Message() << "time scale " << scale);
        // The first pass leaves three pick-ups behind. They must be gone at once, as the count is
        // expected to be 0 before the first drop.
        for (Collectable* c : engine::FindObjectsOfType<Collectable>())
            engine::DestroyImmediate(c->gameObject());
        // Ends the run of the previous pass, so that the start below begins again with the
        // two-second wait and not in the middle of a five-second one.
        spawner->StopSpawning();
        engine::Time::SetTimeScale(scale);
        spawner->StartSpawningCollectables();
        spawner->StartSpawningCollectables();  // a second start changes nothing
        // Drops are due at 2, 7 and 12 s, and the checks stand 0.1 s to either side of the first
        // two and just after the third.
        Seconds(1.9f);
        EXPECT_EQ(PickUps(), 0);
        Seconds(0.2f);
        EXPECT_EQ(PickUps(), 1);
        Seconds(4.8f);  // 6.9 s
        EXPECT_EQ(PickUps(), 1);
        Seconds(0.2f);  // 7.1 s
        EXPECT_EQ(PickUps(), 2);
        Seconds(5);  // 12.1 s
        EXPECT_EQ(PickUps(), 3);
    }
    // Stopped time (pause, the end screens) drops nothing; the drops go on when it runs again.
    engine::Time::SetTimeScale(0);
    // With time running, these ten seconds would have brought two drops.
    Seconds(10);
    EXPECT_EQ(PickUps(), 3);
    engine::Time::SetTimeScale(1);
    // One drop, not three: those that would have fallen while time stood still are not made up
    // for.
    Seconds(5);
    EXPECT_EQ(PickUps(), 4);
    spawner->StopSpawning();
    Seconds(10);
    EXPECT_EQ(PickUps(), 4);
}

TEST_F(PickUpSpawnTest, ARepairPickUpTakenOnceFlashesThreeTimesAndIsGoneAfterSixTenths) {
    GameObject* pick = engine::Instantiate(*engine::Prefabs::Find(scenes::kRepairPrefab), {0, 0, 0},
                                           engine::Quaternion::identity());
    engine::Ref<Collectable> c = pick->GetComponent<Collectable>();
    Seconds(0.6f);  // popped in
    EXPECT_TRUE(c->collectableGameObject->activeSelf());
    EXPECT_FALSE(c->spawnParticle->activeSelf());
    KX_PlayerHandler* touching = MakeCar({0, 1, 40});
    // The collider belongs to a child of the car, so the pick-up has to find the player through
    // the parents of what touched it. The car itself stands 40 m off and does not touch it.
    GameObject* box = GameObject::Create("Body", touching->transform());
    auto* collider = box->AddComponent<engine::BoxCollider>();
    GameObject* stranger = GameObject::Create("Stranger");
    auto* other = stranger->AddComponent<engine::BoxCollider>();
    std::vector<Collectable::Type> taken;
    // The handler writes into a local vector through a static event, so the token is removed at
    // the end of the test.
    auto token = Collectable::OnCollectableCollected.Add([&](Collectable::Type t) { taken.push_back(t); });
    c->OnTriggerEnter(*other);  // not the player car
    EXPECT_TRUE(taken.empty());
    c->OnTriggerEnter(*collider);
    c->OnTriggerEnter(*collider);  // a second collider in the same step
    EXPECT_EQ(taken, std::vector<Collectable::Type>{Collectable::Type::REPAIR});
    // Taking it switches its own trigger off, so the physics reports no further touches while the
    // effect is still playing.
    EXPECT_FALSE(pick->GetComponent<engine::BoxCollider>()->enabled());
    // Green at the peak of each flash: 1/12 s there, 1/12 s back.
    int greenPeaks = 0;
    bool wasGreen = false;
    // Sixty frames of 1/120 s make half a second. A flash takes 1/12 s each way, so 1/6 s or 20
    // frames, and three of them fill the time exactly.
    for (int f = 0; f < 60 && c; ++f) {  // the half second of the effect
        Frames(1, 1.0f / 120);
        // Asks for the pick-up again because the frame just run may have removed it.
        const bool green = c && c->collectableSprite->color.g > 0.9f && c->collectableSprite->color.r < 0.4f;
        // Counts only the change to green, so a peak that lasts several frames is one flash.
        if (green && !wasGreen) ++greenPeaks;
        wasGreen = green;
    }
    EXPECT_EQ(greenPeaks, 3);
    // The loop ran 0.5 s, so this ends 0.65 s after the touch, just past the removal at 0.6 s.
    Seconds(0.15f);  // 0.65 s after the touch
    EXPECT_FALSE(c) << "gone effectDuration + 0.1 s after it was taken";
    Collectable::OnCollectableCollected.Remove(token);
}

}  // namespace
}  // namespace flowtest

namespace flowtest {
namespace {

TEST(BombExplosion, TheTemplateSettingsNameARegisteredExplosion) {
    // Declared before the engine, so it is destroyed after it and the data folder outlives
    // everything that uses it.
    testsupport::TempDir dir;
    engine::EngineOptions o;
    o.dataDir = dir.path().string();
    engine::Engine e(o);
    RegisterRaceScene();
    auto settings = KX_MolvaneProperties::Instance();
    ASSERT_TRUE(settings);
    // Fatal, because the name is resolved and dereferenced in the next statement. The name is
    // printed to show which one failed.
    ASSERT_TRUE(settings->explosionEffect.resolvable()) << settings->explosionEffect.name;
    GameObject* boom =
        engine::Instantiate(*settings->explosionEffect.get(), {0, 0, 0}, engine::Quaternion::identity());
    ASSERT_TRUE(boom);
    // No frame has run since the object was created, so the effect must already play on creation
    // and cannot wait for someone to start it.
    EXPECT_TRUE(boom->GetComponent<engine::ParticleSystem>()->isPlaying()) << "it shows at once";
}

}  // namespace
}  // namespace flowtest
