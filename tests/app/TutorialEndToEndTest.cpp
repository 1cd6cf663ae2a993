// A new player's first minutes, headless, from an empty data folder, by pointer events and clock
// steps only: the game boots into the first tutorial race (every prompt in turn, the race stopped
// under it and running again after the tap it asks for), the second tutorial race, the guided first
// car purchase in the menu, and then the menu of normal play.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/GarageStore.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/TopBarUI.h"
#include "game/menus/WallClock.h"
#include "game/race/GameSceneFacade.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

constexpr int kMenu = 0, kRace = 1;
constexpr const char* kRacePrompts = "TutorialCanvas/Content/";
constexpr const char* kMenuPrompts = "MenuTutorialCanvas/Content/";
constexpr const char* kNext = "PopupCanvas/FinalResultsUI/Card/Buttons/Next";
constexpr const char* kNarratorButton = "MenuPopupCanvas/Narrator/Response";
constexpr const char* kCover = "BlackImageCanvas/BlackImage";

class TutorialEndToEndTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::Prefs::Keys().empty()) << "a new player";
        WallClock::UseSimulatedClock(638'396'640'000'000'000);
        scenes::RegisterAll();
    }
    void TearDown() override {
        WallClock::UseSystemClock();
        engine::Physics::IgnoreLayerCollision(0, engine::LayerMask::NameToLayer("TrafficCar"), false);
        EngineTest::TearDown();
    }

    static bool Shown(const std::string& path) {
        engine::GameObject* go = Named(path);
        return go && go->activeInHierarchy();
    }
    static int Scene() { return engine::SceneManager::GetActiveScene().buildIndex(); }

    bool Until(const std::function<bool()>& done, float realSeconds) {
        return engine->RunUntil(done, realSeconds, 1.0f / 60.0f);
    }
    void RealSeconds(float s) { Frames(static_cast<int>(s * 60)); }
    // A press and release at the widget's centre, as a finger does; false when something else
    // (a cover, a popup) takes it.
    void Tap(const std::string& path) {
        engine::GameObject* go = Named(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(engine::EventSystem::Get().Click(go)) << path << " takes no tap";
        Frames(1);
    }
    void PressAndLetGo(const std::string& path) {
        engine::GameObject* go = Named(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(engine::EventSystem::Get().Press(go)) << path;
        Frames(1);
        ASSERT_TRUE(engine::EventSystem::Get().Release(go)) << path;
        Frames(1);
    }

    // The prompt comes, the game stands still under it (at once, or after the half-second glide)
    // and stays so while the player reads.
    void Prompt(const std::string& path, bool stopsAtOnce = false) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Until([&] { return Shown(path); }, 20)) << "the prompt never came";
        if (stopsAtOnce) {
            EXPECT_EQ(engine::Time::timeScale(), 0);
        }
        RealSeconds(0.6f);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        const double gameTime = engine::Time::time();
        RealSeconds(2);
        EXPECT_EQ(engine::Time::time(), gameTime) << "the game waits for the player";
        EXPECT_TRUE(Shown(path));
    }
    // After the tap the prompt goes and time runs again.
    void Resumed(const std::string& path) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Shown(path));
        RealSeconds(0.6f);
        EXPECT_EQ(engine::Time::timeScale(), 1);
    }
    void FinishTheRaceAndGoOn() {
        ASSERT_TRUE(Until([] { return Shown(kNext); }, 200)) << "the tutorial race never ended";
        RealSeconds(1);
        Tap(kNext);
    }
    // This player does what the prompts ask and nothing more, so the traffic passes through the
    // car rather than end the race on a crash (dodging is the bot's and the race tests' business).
    static void NoCrashes() {
        engine::Physics::IgnoreLayerCollision(0, engine::LayerMask::NameToLayer("TrafficCar"));
    }
    static int64_t RaceId() {
        return GameSceneFacade::Instance() ? GameSceneFacade::Instance()->GetInstanceID() : 0;
    }
};

TEST_F(TutorialEndToEndTest, FromTheFirstStartThroughBothTutorialRacesAndTheFirstPurchaseToNormalPlay) {
    ASSERT_TRUE(scenes::LoadFirstScene(""));
    // The menu sends a new player straight on to the first tutorial race.
    ASSERT_TRUE(Until([] { return Scene() == kRace && GameSceneFacade::Instance(); }, 40));
    Frames(1);
    ASSERT_TRUE(GameSceneFacade::Instance()->InTutorial());
    EXPECT_EQ(GameSceneFacade::Instance()->startTutorialIndex(), 0);
    NoCrashes();

    const std::string p = kRacePrompts;
    Prompt(p + "Welcome");
    Tap(p + "Welcome/Card/GotIt");
    Resumed(p + "Welcome");
    Prompt(p + "Steer");
    PressAndLetGo("RaceCanvas/GameplayUI/Right");
    Resumed(p + "Steer");
    Prompt(p + "Brake");
    PressAndLetGo("RaceCanvas/GameplayUI/Brake");
    Resumed(p + "Brake");
    Prompt(p + "ConfigUI", /*stopsAtOnce=*/true);
    Tap(p + "ConfigUI/Card/GotIt");
    Resumed(p + "ConfigUI");
    const int64_t first = RaceId();
    FinishTheRaceAndGoOn();
    EXPECT_EQ(UserData::TutorialComplete(), 1);

    ASSERT_TRUE(Until([&] { return Scene() == kRace && RaceId() != 0 && RaceId() != first; }, 20));
    Frames(1);
    EXPECT_EQ(GameSceneFacade::Instance()->startTutorialIndex(), 1);
    NoCrashes();
    Prompt(p + "NearMiss");
    Tap(p + "NearMiss/Card/GotIt");
    Resumed(p + "NearMiss");
    FinishTheRaceAndGoOn();
    EXPECT_EQ(UserData::TutorialComplete(), 2);
    EXPECT_EQ(KX_API::GetCurrency(), 0) << "the tutorial races pay nothing";

    // The menu, for the guided first purchase: the cover goes, the narrator hands over the cash.
    ASSERT_TRUE(Until([] { return Scene() == kMenu && MainMenuFacade::Instance(); }, 20));
    const std::string m = kMenuPrompts;
    Prompt(m + "Gift", /*stopsAtOnce=*/true);
    EXPECT_FALSE(Shown(kCover));
    EXPECT_TRUE(Shown(m + "Gift/Hand"));
    Tap(kNarratorButton);
    EXPECT_EQ(KX_API::GetCurrency(), 35000);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    ASSERT_TRUE(Until([] { return Shown(kMenuPrompts + std::string("WaitForBuy")); }, 5));
    RealSeconds(0.5f);
    EXPECT_TRUE(Shown(m + "WaitForBuy/Hand"));
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the garage is live while the player picks";
    const std::string courier = "Tap BUY to make the Courier yours!";
    EXPECT_EQ(Named(m + "WaitForBuy/Prompt/Text")->GetComponent<engine::Text>()->text, courier);
    Tap("MenuCanvas/CarSelection/Buy Car");
    ASSERT_TRUE(Until([&] { return !Shown(m + "WaitForBuy"); }, 6)) << "over with the purchase cut scene";
    EXPECT_EQ(UserData::TutorialComplete(), 3) << "saved as soon as the purchase is over";
    Prompt(m + "Done", /*stopsAtOnce=*/true);
    Tap(kNarratorButton);

    // Normal play: the menu again, nothing guided, the whole top bar.
    const int64_t tutorialMenu = MainMenuFacade::Instance()->GetInstanceID();
    ASSERT_TRUE(Until(
        [&] {
            return MainMenuFacade::Instance() && MainMenuFacade::Instance()->GetInstanceID() != tutorialMenu;
        },
        10));
    RealSeconds(1);
    EXPECT_EQ(Scene(), kMenu);
    EXPECT_FALSE(Shown(kCover));
    EXPECT_FALSE(Shown(m + "Gift"));
    EXPECT_TRUE(Shown("MenuCanvas/MainMenu/Career Button"));
    EXPECT_TRUE(Shown("TopBarCanvas/TopBar/Fuel"));
    EXPECT_TRUE(Shown("TopBarCanvas/TopBar/Profile Button"));
    EXPECT_EQ(MainMenuFacade::Instance()->mainMenuUI->Top(), MainMenuFacade::Instance()->mainMenuUI.get());
    Tap("MenuCanvas/MainMenu/Career Button");
    EXPECT_TRUE(MainMenuFacade::Instance()->levelSelection->active) << "the career map opens";

    EXPECT_EQ(UserData::TutorialComplete(), 3);
    EXPECT_EQ(KX_API::GetCurrency(), 35000 - 12000);
    EXPECT_TRUE(GarageStore::Owns(1));
    EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 1) << "the car bought is the car to race";
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kUnlockedCars, 0), 1);
}

}  // namespace
