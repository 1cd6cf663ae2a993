// The menu's duel entry and free-play screens as a player meets them: the stake cards, the fee
// confirmation and the matchmaking show up to the loading screen, the gold unlocks of the free-play
// modes and scenes, the free race's choice of mode and scene, and the layout of every new screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/sdk/GameAnalytics.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/UI.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/ConfirmationUI.h"
#include "game/menus/GameModeButtonsUI.h"
#include "game/menus/GameType.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MatchMakingUI.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/PVPModeUI.h"
#include "game/menus/SceneSelection.h"
#include "game/menus/WallClock.h"
#include "scenes/LoadingScene.h"
#include "scenes/menu/MenuScene.h"
#include "tests/support/EngineTest.h"

namespace {

// Drives the menu through button presses and direct calls, then compares what the player sees with
// the saved balances, the chosen mode and the scene that ends up loaded. Reset puts the engine,
// the clock, the scene list and the static game data into a known state; LoadMenu then loads the
// menu and looks up the panels the tests work on. Tests with a table of cases run this pair once
// per row and write saved values between the two, so that the menu starts up with them. OpenModes
// and OpenDuel walk on from the title screen, so they need a freshly loaded menu.
constexpr int64_t kNow = 638'396'640'000'000'000;
using Step = MatchMakingUI::Step;

class DuelAndModesSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Reset();
    }
    // The simulated clock is global, so it is given back here; otherwise tests that run later in
    // the same process would inherit it.
    void TearDown() override {
        WallClock::UseSystemClock();
        EngineTest::TearDown();
    }
    // Also called at the top of each row of a table test. Saved values outlive a restart, as the
    // settings tests rely on, so a row has to write each balance and progress value it depends on.
    // The static game data below is set by hand for the same reason: one row's stake or mode must
    // not leak into the next.
    void Reset() {
        Restart();
        WallClock::UseSimulatedClock(kNow);
        RegisterMenuScene();
        scenes::RegisterLoadingScene();
        // The free races' scenes, as empty stand-ins: what counts is which one is loaded.
        for (int index : {4, 5})
            engine::SceneManager::RegisterScene(index, "Race " + std::to_string(index),
                                                [](engine::Scene&) {});
        UserData::SetTutorialComplete(3);
        UserData::SetGoToLevelSelection(false);
        GameData::SetSelectedPlayerCarIndex(0);
        GameData::SetEntryFeeAmount(0);
        GameData::SetSelectedGameMode(GameData::GameMode::NONE);
        // The event is static and so not tied to the life of one menu; clearing it drops
        // subscribers left by the menu of an earlier row.
        PVPSingleButtonUI::OnPVPSingleButtonClicked.Clear();
    }
    // Call it after the saved values are written and again after each Reset, because the pointers
    // it fills belong to the menu just loaded. The searches pass true to find panels that are
    // still closed. A failed ASSERT in here leaves only this helper, not the test that called it.
    void LoadMenu() {
        engine::SceneManager::LoadSceneNow(kMenuSceneIndex);
        Frames(2);
        root = MainMenuFacade::Instance();
        ASSERT_NE(root, nullptr);
        modes = engine::FindObjectOfType<GameType>(true);
        duel = engine::FindObjectOfType<PVPModeUI>(true);
        modeList = engine::FindObjectOfType<ModeSelection>(true);
        sceneList = engine::FindObjectOfType<SceneSelection>(true);
        confirmation = root->confirmationUI.get();
        show = root->matchMakingUI.get();
        ASSERT_TRUE(modes && duel && modeList && sceneList && confirmation && show);
    }
    // Fails unless the event system accepts the click, then runs one frame so that the press has
    // taken effect before the caller checks anything.
    void Tap(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(engine::EventSystem::Get().Click(b->gameObject())) << b->gameObject()->name();
        Frames(1);
    }
    void Tap(const engine::Ref<engine::Button>& b) { Tap(b.get()); }
    // Returns the first button of that name, hidden ones included. A name that isn't found gives
    // null, which Tap reports as a failure.
    engine::Button* TitleButton(const char* name) {
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>(true))
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
    void OpenModes() {
        Tap(TitleButton("Modes Button"));
        Seconds(0.5f);
        ASSERT_TRUE(modes->active);
    }
    // Starts from the title screen, since it goes through OpenModes first. Where the modes panel
    // is already open, press the duel button directly instead.
    void OpenDuel() {
        OpenModes();
        Tap(engine::FindObjectOfType<GameModeButtonsUI>(true)->pvpModeButton);
        Seconds(0.5f);
        ASSERT_TRUE(duel->active);
    }
    PVPSingleButtonUI* Card(int i) { return duel->cards[static_cast<size_t>(i)].get(); }
    int Scene() const { return engine::SceneManager::GetActiveScene().buildIndex(); }
    // Reads the lock's own active flag, so the answer holds even while the panel around it is
    // closed. A lock that isn't set counts as open.
    bool Locked(const engine::Ref<engine::GameObject>& lock) { return lock && lock->activeSelf(); }

    // Non-owning pointers into the menu scene loaded last. They are stale once Reset restarts the
    // engine or another scene replaces the menu.
    MainMenuFacade* root = nullptr;
    GameType* modes = nullptr;
    PVPModeUI* duel = nullptr;
    ModeSelection* modeList = nullptr;
    SceneSelection* sceneList = nullptr;
    ConfirmationUI* confirmation = nullptr;
    MatchMakingUI* show = nullptr;
};

// Cards (fees 1000, 2500, 5000, 10000) with $3000: what is charged and whether the show starts.
TEST_F(DuelAndModesSceneTest, OnlyTheFeeOfTheConfirmedAffordableCardIsChargedOnceAndOnlyThenTheShowStarts) {
    // With $3000 only cards 0 and 1 can be paid. In the third row card 0 (1000) is confirmed and
    // card 3 (10000) is then refused, so 1000 is charged; in the fourth, card 1 replaces card 0
    // and 2500 is charged.
    const struct {
        const char* what;
        int first, second;  // cards clicked; second -1: none
        bool cashDrops;     // the balance falls below the fee before start is pressed
        int charged;
        bool shows;
    } cases[] = {
        {"affordable card", 1, -1, false, 2500, true},
        {"unaffordable card opens nothing", 2, -1, false, 0, false},
        {"unaffordable second card keeps the first", 0, 3, false, 1000, true},
        {"affordable second card replaces the first", 0, 1, false, 2500, true},
        {"payment fails at start", 1, -1, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        engine::Prefs::SetInt(SaveKeys::kCurrency, 3000);
        LoadMenu();
        OpenDuel();
        Tap(Card(c.first)->bgButton);
        Seconds(0.6f);
        const bool opened = confirmation->gameObject()->activeSelf();
        EXPECT_EQ(opened, Card(c.first)->entryFeeAmount <= 3000);
        // The popup's dim takes every touch: a second card can only come from code under it.
        if (c.second >= 0) Card(c.second)->OnClick();
        if (c.cashDrops) KX_API::ConsumeCurrency(2000);
        // Read after the drop, so that the 2000 taken above isn't counted as a fee. In the last
        // row 3000 falls to 1000, below the 2500 fee, and the charge must come out as 0.
        const int before = KX_API::GetCurrency();
        if (opened) {
            Tap(confirmation->startButton);
            Tap(confirmation->startButton);  // a second press, if it still reaches the popup
        }
        EXPECT_EQ(before - KX_API::GetCurrency(), c.charged);
        Seconds(1.2f);
        // The show and the menu root are checked before the long wait below, because in the paid
        // rows the loading scene has replaced the menu by then.
        EXPECT_EQ(show->step() != Step::Idle, c.shows);
        EXPECT_EQ(show->gameObject()->activeSelf(), c.shows);
        EXPECT_EQ(root->duelStarting(), c.shows);
        // The stake is recorded only together with a payment: a refused or failed start has to
        // leave it at the 0 that Reset wrote.
        EXPECT_EQ(GameData::EntryFeeAmount(), c.charged);
        EXPECT_FALSE(confirmation->gameObject()->activeSelf());
        // Longer than the whole show, so a paid duel has reached the loading screen, and a start
        // that should not have happened would have shown itself.
        Seconds(10);
        EXPECT_EQ(Scene(), c.shows ? scenes::kLoadingSceneIndex : kMenuSceneIndex);
        EXPECT_EQ(GameData::SelectedGameMode() == GameData::GameMode::PVP, c.shows);
    }
}

TEST_F(DuelAndModesSceneTest, TheShowRunsItsStepsOnRealTimeFillsThePotAndHandsTheDuelToTheLoadingScreen) {
    // 6000 pays for card 2 (5000) but not card 3 (10000), so one screen shows both states of the
    // shortage mark. The 1000 left over is checked at the end.
    engine::Prefs::SetInt(SaveKeys::kCurrency, 6000);
    engine::Prefs::SetInt(SaveKeys::kGameType, 1);  // a free race was chosen before
    UserData::SetWinCount(3);
    UserData::SetLoseCount(2);
    LoadMenu();
    OpenDuel();
    EXPECT_EQ(Card(2)->entryFeeAmountText->text, "5000");
    EXPECT_EQ(Card(2)->rewardAmountText->text, "10000");
    EXPECT_TRUE(Card(3)->shortOfCash->activeSelf());
    EXPECT_FALSE(Card(2)->shortOfCash->activeSelf());
    Tap(Card(2)->bgButton);
    Seconds(0.6f);
    EXPECT_EQ(confirmation->feeText->text, "ENTRY FEE $5000");
    // The show's steps keep their times while game time stands still.
    Tap(confirmation->startButton);
    engine::Time::SetTimeScale(0);
    const double t0 = engine::Time::realtimeSinceStartup();
    // Waits until a moment counted from the start press, not for a further span, so successive
    // calls don't add up their errors. It watches real time because game time stands still at
    // scale 0.
    auto runTo = [&](double s) {
        while (engine::Time::realtimeSinceStartup() - t0 < s)
            Frames(1);
    };
    auto at = [&](double s) {
        runTo(s);
        return show->step();
    };
    // The samples sit 0.1 s either side of a change: Opening gives way to Search at about 1 s, and
    // Search to Found at about 5 s. That margin has to cover the frame by which runTo can
    // overshoot.
    EXPECT_EQ(at(0.9), Step::Opening);
    EXPECT_EQ(at(1.1), Step::Search);
    EXPECT_EQ(at(4.9), Step::Search);
    EXPECT_EQ(at(5.1), Step::Found);
    EXPECT_EQ(at(6.6), Step::Gather);
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(at(7.6), Step::Collect);
    EXPECT_EQ(show->playerCardUI1->winCountText->text, "Win : 3");
    EXPECT_EQ(show->playerCardUI1->loseCountText->text, "Lost : 2");
    EXPECT_EQ(show->pvpModeNameText->text, "BIG GAMBIT");
    runTo(8.5);
    // The pot holds both stakes, 2 x 5000, and the player's own card has counted down to zero. The
    // menu is still the active scene at this point; the change comes later.
    EXPECT_EQ(show->totalRewardText->text, "$10000");
    EXPECT_EQ(show->playerCardUI1->playerCashText->text, "$0");
    EXPECT_EQ(Scene(), kMenuSceneIndex);
    runTo(12);
    EXPECT_EQ(Scene(), scenes::kLoadingSceneIndex);
    EXPECT_EQ(GameData::SelectedGameMode(), GameData::GameMode::PVP);
    EXPECT_EQ(GameData::EntryFeeAmount(), 5000);
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kGameType), 0) << "the duel is raced on the career road";
    EXPECT_EQ(KX_API::GetCurrency(), 1000);
}

// The mode row's duel button opens the duel panel: no race starts from it, paid or not.
TEST_F(DuelAndModesSceneTest, TheModeRowDuelButtonOpensTheStakeCardsAndStartsNothing) {
    GameData::SetEntryFeeAmount(10000);  // a stake left over in memory
    engine::Prefs::SetInt(SaveKeys::kCurrency, 500);
    LoadMenu();
    OpenDuel();
    // Gives a race or show started by mistake time to appear before the checks.
    Seconds(3);
    EXPECT_EQ(Scene(), kMenuSceneIndex);
    EXPECT_EQ(show->step(), Step::Idle);
    EXPECT_EQ(KX_API::GetCurrency(), 500);
}

TEST_F(DuelAndModesSceneTest, GoldUnlocksChargeOnceAndOnlyWhatIsStillLocked) {
    const struct {
        const char* what;
        // Each row of the unlock table appears at most once here. A purchase saved by one case
        // therefore can't unlock the item of a later one, and a savedKey of 0 can simply be left
        // unwritten.
        GoldUnlocks::Row row;
        // The prices follow from the cases: 50 gold for free roam (50 to 0), 80 for time attack
        // (79 is one short) and 20 for night (100 to 80).
        int gold, complete, savedKey;
        int goldAfter, keyAfter;
        bool lockShown, outOfGold;
        int events;
    } cases[] = {
        {"gold exactly enough", GoldUnlocks::kFreeRoam, 50, 0, 0, 0, 1, false, false, 1},
        {"one gold short", GoldUnlocks::kTimeAttack, 79, 0, 0, 79, 0, true, true, 0},
        {"already bought", GoldUnlocks::kBomb, 300, 0, 1, 300, 1, false, false, 0},
        {"freed by career progress", GoldUnlocks::kRain, 300, 35, 0, 300, 0, false, false, 0},
        {"progress short of its row", GoldUnlocks::kNight, 100, 24, 0, 80, 1, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        engine::Prefs::SetInt(SaveKeys::kGold, c.gold);
        engine::Prefs::SetInt(SaveKeys::kComplete, c.complete);
        if (c.savedKey) engine::Prefs::SetInt(GoldUnlocks::kTable[c.row].key, c.savedKey);
        LoadMenu();
        // Cleared after the menu has loaded, so that only events from the purchase itself are
        // counted.
        engine::GameAnalytics::ClearEvents();
        engine::Ref<engine::GameObject> lock;
        // The handlers are called directly, as the panels haven't been opened. Each case also
        // picks the lock that belongs to its row, from whichever of the three panels holds it.
        switch (c.row) {
            case GoldUnlocks::kFreeRoam:
                modes->BuyGameTypeByGold(), lock = modes->lockFreeRoam;
                break;
            case GoldUnlocks::kTimeAttack:
                modeList->BuyModeByGold02(), lock = modeList->lockTimeAttack;
                break;
            case GoldUnlocks::kBomb:
                modeList->BuyModeByGold03(), lock = modeList->lockSpeedBom;
                break;
            case GoldUnlocks::kNight:
                sceneList->BuySceneByGold01(), lock = sceneList->lockNight;
                break;
            case GoldUnlocks::kRain:
                sceneList->BuySceneByGold02(), lock = sceneList->lockRain;
                break;
            default:
                FAIL();
        }
        // A second press after a purchase must not take the gold again.
        if (c.row == GoldUnlocks::kFreeRoam) modes->BuyGameTypeByGold();
        // After the free roam purchase the balance is 0, so a second press that tried to buy again
        // would show the out-of-gold box. The expected false there, and the single event, prove
        // that it stops earlier.
        EXPECT_EQ(KX_API::GetGold(), c.goldAfter);
        EXPECT_EQ(engine::Prefs::GetInt(GoldUnlocks::kTable[c.row].key, 0), c.keyAfter);
        EXPECT_EQ(Locked(lock), c.lockShown);
        // The out-of-gold box belongs to the modes panel, even for purchases made in the mode and
        // scene lists.
        EXPECT_EQ(Locked(modes->outOfGold), c.outOfGold);
        // Other kinds of event are left out. The count is asserted before the first entry is read,
        // so a missing event fails the test instead of indexing an empty list.
        std::vector<engine::GameAnalyticsEvent> sinks;
        for (const auto& e : engine::GameAnalytics::events())
            if (e.kind == engine::GameAnalyticsEvent::Kind::Resource) sinks.push_back(e);
        ASSERT_EQ(static_cast<int>(sinks.size()), c.events);
        if (c.events) {
            EXPECT_EQ(sinks[0].flow, engine::ResourceFlow::Sink);
            EXPECT_EQ(sinks[0].currency, "gold");
            EXPECT_EQ(sinks[0].amount, GoldUnlocks::kTable[c.row].gold);
            EXPECT_EQ(sinks[0].itemType, GoldUnlocks::kTable[c.row].itemType);
            EXPECT_EQ(sinks[0].itemId, GoldUnlocks::kTable[c.row].itemId);
        }
    }
}

TEST_F(DuelAndModesSceneTest, CareerProgressHidesTheLocksItHasEarned) {
    // Locks in table order: free ride, two-way, time attack, bomb, night, rain.
    const struct {
        // The values are checked against career progress alone, with nothing bought. At 25, for
        // example, time attack and night are open while bomb and rain stay locked until 35; the
        // gold test has night still locked at 24.
        int complete;
        std::array<bool, 6> shown;
    } cases[] = {
        {0, {true, true, true, true, true, true}},        {6, {false, true, true, true, true, true}},
        {12, {false, false, true, true, true, true}},     {25, {false, false, false, true, false, true}},
        {35, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complete);
        Reset();
        engine::Prefs::SetInt(SaveKeys::kComplete, c.complete);
        LoadMenu();
        OpenModes();
        const std::array<bool, 6> shown = {Locked(modes->lockFreeRoam),      Locked(modeList->lockTwoWay),
                                           Locked(modeList->lockTimeAttack), Locked(modeList->lockSpeedBom),
                                           Locked(sceneList->lockNight),     Locked(sceneList->lockRain)};
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(DuelAndModesSceneTest, AFreeRaceStoresItsModeAndLoadsTheChosenSceneWhileLockedChoicesDoNothing) {
    engine::Prefs::SetInt(SaveKeys::kComplete, 12);  // free ride and two-way are open, night is not
    engine::Prefs::SetInt(SaveKeys::kGold, 20);
    GameData::SetSelectedGameMode(GameData::GameMode::PVP);  // left over from a duel
    GameData::SetEntryFeeAmount(2500);
    LoadMenu();
    OpenModes();
    Tap(modes->freeRoamButton);
    Seconds(0.5f);
    // Called directly to show that SelectMode itself refuses a locked mode, whatever the button
    // does.
    modeList->SelectMode(2);  // time attack is locked
    Frames(2);
    EXPECT_FALSE(sceneList->GetComponent<BasePanel>()->active);
    Tap(modeList->modeButtons[1]);
    Seconds(0.5f);
    ASSERT_TRUE(sceneList->GetComponent<BasePanel>()->active);
    // The choice is saved when the mode is picked, before a scene is chosen.
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kGameType), 1);
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kSelectedModeIndex), 1);
    sceneList->SelectScene(1);  // night: still locked
    EXPECT_FALSE(sceneList->loading());
    Tap(sceneList->unlockButtons[1]);  // 20 gold buys it
    EXPECT_EQ(KX_API::GetGold(), 0);
    EXPECT_FALSE(sceneList->lockNight->activeSelf());
    Tap(sceneList->sceneButtons[1]);
    Seconds(2);
    EXPECT_EQ(Scene(), 4);
    // The duel mode and the 2500 stake set at the start must both be gone, or the free race would
    // be run as a paid duel.
    EXPECT_EQ(GameData::SelectedGameMode(), GameData::GameMode::CAREER) << "not a duel";
    EXPECT_EQ(GameData::EntryFeeAmount(), 0);
}

TEST_F(DuelAndModesSceneTest, TheNewScreensAreLaidOutCleanlyAtBothSizes) {
    // Progress of 8 leaves free ride open and other modes locked, and $3000 covers the two cheaper
    // cards only, so the layout is checked with both looks on screen.
    engine::Prefs::SetInt(SaveKeys::kComplete, 8);
    engine::Prefs::SetInt(SaveKeys::kCurrency, 3000);
    LoadMenu();
    // Checks the current screen at both sizes and then returns to 1920x1080, so the next presses
    // meet the usual layout. The frame after each change lets the screen be laid out anew.
    auto check = [&](const char* screen) {
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
            engine::Screen::SetResolution(w, h);
            Frames(1);
            auto issues = engine::CheckLayout();
            // What a popup or the show stands over is meant to be hidden.
            std::erase_if(issues, [](const engine::LayoutIssue& i) {
                const bool over = i.message.find("MenuPopupCanvas/") != std::string::npos ||
                                  i.message.find("MatchMakingCanvas/") != std::string::npos;
                const bool under = i.message.find("MenuCanvas/") != std::string::npos ||
                                   i.message.find("TopBarCanvas/") != std::string::npos;
                // The filter is narrow on purpose: an overlap is dropped only when it names both
                // an upper and a lower canvas, so two texts that collide inside the popup are
                // still reported. A covered item is dropped when the issue names an upper canvas.
                return (i.kind == engine::LayoutIssue::Kind::Covered && over) ||
                       (i.kind == engine::LayoutIssue::Kind::Overlap && over && under);
            });
            EXPECT_TRUE(issues.empty()) << screen << " " << w << "x" << h << ":\n"
                                        << engine::DescribeLayoutIssues(issues);
        }
        engine::Screen::SetResolution(1920, 1080);
    };
    Seconds(1);
    check("title");
    OpenModes();
    Seconds(1);
    check("modes");
    Tap(modes->freeRoamButton);
    Seconds(1);
    check("mode list");
    Tap(modeList->unlockButtons[3]);  // no gold
    Seconds(0.5f);
    check("out of gold");
    // The box has to be closed before the mode list below it can be used again.
    Tap(engine::FindObjectOfType<GameType>(true)->outOfGold->GetComponentInChildren<engine::Button>());
    Tap(modeList->modeButtons[0]);
    Seconds(1);
    check("scene list");
    // Two steps back, from the scene list to the mode list and on to the modes panel, which holds
    // the duel button.
    root->mainMenuUI->Back();
    Seconds(0.5f);
    root->mainMenuUI->Back();
    Seconds(0.5f);
    Tap(engine::FindObjectOfType<GameModeButtonsUI>(true)->pvpModeButton);
    Seconds(1);
    check("duel cards");
    Tap(Card(0)->bgButton);
    Seconds(1);
    check("confirmation");
    Tap(confirmation->startButton);
    // The waits add up to about 0.5, 5.5 and 8 s after the start press, which fall in the Opening
    // and Found steps and after the pot has begun to fill.
    Seconds(0.5f);
    check("show: opening");
    Seconds(5);
    check("show: found");
    Seconds(2.5f);
    check("show: pot");
}

}  // namespace
