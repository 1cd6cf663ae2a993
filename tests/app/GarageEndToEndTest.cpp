// The garage on the whole road, headless, as a player takes it: from a save one race short of the
// second car, races until it is affordable, buys it in the garage, races it, buys an engine level on
// the upgrade screen, and races again with the race car as strong as the showroom car.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/VehicleController.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/UserData.h"
#include "game/menus/CarSelectionUI.h"
#include "game/menus/CarUpgrades.h"
#include "game/menus/GarageStore.h"
#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/PlaySectionUI.h"
#include "game/menus/TopBarUI.h"
#include "game/menus/WallClock.h"
#include "game/race/FinalResultsUI.h"
#include "game/race/KX_PlayerHandler.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

struct Raced {
    std::string car;  // the template of the car that raced
    float engineTorque = 0;
    bool won = false;
};

class GarageEndToEndTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WallClock::UseSimulatedClock(638'396'640'000'000'000, /*followRealTime*/ false);
        scenes::RegisterAll();
        UserData::SetTutorialComplete(3);  // past the tutorial races
        UserData::SetGoToLevelSelection(false);
        UserData::SetLevelCompleted(false);
    }
    void TearDown() override {
        WallClock::UseSystemClock();
        engine::Physics::IgnoreLayerCollision(0, engine::LayerMask::NameToLayer("TrafficCar"), false);
        EngineTest::TearDown();
    }
    bool Until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // A touch on the button, when a finger there would reach it: shown, interactable and on top
    // (the black cover of a scene change blocks touches until it has cleared).
    static bool Tap(engine::Button* b) {
        if (!b || !b->gameObject()->activeInHierarchy() || !b->IsInteractable()) return false;
        engine::Vector2 at;
        if (!engine::EventSystem::ScreenCenterOf(b->gameObject(), at)) return false;
        engine::GameObject* hit = engine::EventSystem::Get().Raycast(at);
        bool onTop = false;
        for (engine::Transform* t = hit ? hit->transform() : nullptr; t && !onTop; t = t->parent())
            onTop = t == b->transform();
        return onTop && engine::EventSystem::Get().Click(b->gameObject());
    }
    // Taps the button as soon as a player could, then lets the frame take the touch.
    bool TapWhenReady(engine::Button* b, float seconds = 5) {
        if (!Until([&] { return Tap(b); }, seconds)) return false;
        Frames(2);
        return true;
    }
    static int Scene() { return engine::SceneManager::GetActiveScene().buildIndex(); }
    static MainMenuFacade* Menu() { return Scene() == 0 ? MainMenuFacade::Instance() : nullptr; }
    static std::string TemplateOf(int car) { return KX_PlayerCars::Instance()->cars[car].playerCar.name; }

    // From the title screen or the map: start the selected level and race it to its end (traffic
    // passes through the car), then the results' Next back to the map.
    Raced RaceOnce() {
        Raced raced;
        EXPECT_TRUE(Until([] { return Menu() != nullptr; }, 20));
        if (!Menu()->levelSelection->active) {
            EXPECT_TRUE(TapWhenReady(Menu()->mainMenuUI->startButton.get()));
        }
        EXPECT_TRUE(Until([] { return Menu() && Menu()->levelSelection->active; }, 10)) << "the map";
        auto* play = engine::FindObjectOfType<PlaySectionUI>();
        EXPECT_TRUE(
            Until([&] { return Tap(play->startButton.get()) && (Frames(1), Menu()->careerStarting()); }, 10));
        bool over = false;
        engine::EventToken t = KX_PlayerHandler::OnPlayerDied.Add(
            [&](KX_PlayerHandler* car, KX_PlayerHandler::Scores, KX_PlayerHandler::LevelFailedReason) {
                over = true;
                raced.won = car && !car->hasFailed;
            });
        EXPECT_TRUE(Until([] { return Scene() == 1 && KX_PlayerHandler::Instance(); }, 20)) << "the race";
        if (KX_PlayerHandler* car = KX_PlayerHandler::Instance()) {
            const std::string name = car->transform()->root()->gameObject()->name();
            raced.car = name.substr(0, name.find('('));
            raced.engineTorque = car->carController->maxEngineTorque;
        }
        engine::Physics::IgnoreLayerCollision(0, engine::LayerMask::NameToLayer("TrafficCar"));
        EXPECT_TRUE(Until([&] { return over; }, 300)) << "the race ends";
        KX_PlayerHandler::OnPlayerDied.Remove(t);
        auto* results = engine::FindObjectOfType<FinalResultsUI>(true);
        EXPECT_TRUE(results && Until([&] { return Tap(results->nextButton.get()); }, 30));
        EXPECT_TRUE(Until([] { return Menu() && Menu()->levelSelection->active; }, 20)) << "back on the map";
        return raced;
    }
    // From the map: back to the title screen, into the garage.
    KX_MainMenuHandler* OpenGarage() {
        EXPECT_TRUE(TapWhenReady(Menu()->topBarUI->backButton.get())) << "back from the map";
        EXPECT_TRUE(TapWhenReady(Menu()->mainMenuUI->garageButton.get())) << "the garage button";
        EXPECT_TRUE(Until([] { return Menu()->carSelectionUI->active; }, 2));
        return KX_MainMenuHandler::Instance();
    }
    // From the garage or the upgrade screen: back to the title screen.
    void LeaveGarage() {
        while (Menu()->mainMenuUI->Top() != Menu()->mainMenuUI.get())
            if (!TapWhenReady(Menu()->topBarUI->backButton.get())) break;
        EXPECT_EQ(Menu()->mainMenuUI->Top(), Menu()->mainMenuUI.get());
    }
};

TEST_F(GarageEndToEndTest, RaceBuyTheSecondCarRaceItUpgradeItRaceAgain) {
    const int price = GarageStore::CarPrice(1);
    ASSERT_GT(price, 1000);
    KX_API::AddCurrency(price - 1000);  // a save one race or so short of the second car
    ASSERT_TRUE(scenes::LoadFirstScene(""));

    int races = 0;
    while (KX_API::GetCurrency() < price && races < 4) {
        const Raced r = RaceOnce();
        ++races;
        EXPECT_EQ(r.car, TemplateOf(0));
        EXPECT_TRUE(r.won);
    }
    ASSERT_GE(KX_API::GetCurrency(), price) << "after " << races << " races";

    // In the garage: the next car, bought with the cash the races paid.
    KX_MainMenuHandler* garage = OpenGarage();
    ASSERT_NE(garage, nullptr);
    auto* next = Menu()->carSelectionUI->transform()->Find("Next Car");
    ASSERT_TRUE(next && TapWhenReady(next->gameObject()->GetComponent<engine::Button>()));
    EXPECT_EQ(garage->vehicleNameText->text, KX_PlayerCars::Instance()->cars[1].vehicleName);
    const int cash = KX_API::GetCurrency();
    ASSERT_TRUE(TapWhenReady(garage->buyCarButton.get()));
    EXPECT_EQ(KX_API::GetCurrency(), cash - price);
    EXPECT_TRUE(GarageStore::Owns(1));
    EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 1);

    LeaveGarage();
    const Raced second = RaceOnce();
    EXPECT_EQ(second.car, TemplateOf(1)) << "the bought car races";

    // An engine level for it on the upgrade screen (topped up when the race paid less than that).
    const int levelPrice = CarUpgrades::Price(UpgradeKind::Engine, 0);
    if (KX_API::GetCurrency() < levelPrice) KX_API::AddCurrency(levelPrice - KX_API::GetCurrency());
    garage = OpenGarage();
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->vehicleNameText->text, KX_PlayerCars::Instance()->cars[1].vehicleName);
    ASSERT_TRUE(TapWhenReady(garage->upgradeButton.get()));
    const int before = KX_API::GetCurrency();
    ASSERT_TRUE(TapWhenReady(garage->upgradeRows[static_cast<int>(UpgradeKind::Engine)].buyButton.get()));
    EXPECT_EQ(KX_API::GetCurrency(), before - levelPrice);
    EXPECT_EQ(CarUpgrades::SavedLevel(1, UpgradeKind::Engine), 1);
    ASSERT_TRUE(garage->currentCar());
    const float showroomTorque = garage->currentCar()->maxEngineTorque;
    EXPECT_GT(showroomTorque, second.engineTorque);

    LeaveGarage();
    const Raced third = RaceOnce();
    EXPECT_EQ(third.car, TemplateOf(1));
    EXPECT_FLOAT_EQ(third.engineTorque, showroomTorque) << "the race car has the level bought";
}

}  // namespace
