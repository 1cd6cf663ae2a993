// The garage in the menu scene as a player meets it: every car in the showroom, browsing, buying
// and choosing the car to race, the upgrade screen, the trial drive after a rewarded ad, the camera
// under a drag and the stick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/AdsPluginScript.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/UserData.h"
#include "game/menus/CarBuyCutScene.h"
#include "game/menus/CarSelectionUI.h"
#include "game/menus/GarageStore.h"
#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/KX_ShowroomCamera.h"
#include "game/menus/MainMenuCutSceneManager.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/WallClock.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_PlayerHandler.h"
#include "scenes/LoadingScene.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/race/RaceScene.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Prefs;

class GarageSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prepare();
    }
    void Prepare() {
        WallClock::UseSimulatedClock(638'396'640'000'000'000);
        RegisterMenuScene();
        RegisterRaceScene();
        scenes::RegisterLoadingScene();
        UserData::SetTutorialComplete(3);
        UserData::SetGoToLevelSelection(false);
        GameData::SetSelectedPlayerCarIndex(0);
    }
    void TearDown() override {
        WallClock::UseSystemClock();
        EngineTest::TearDown();
    }
    void LoadMenu() {
        engine::SceneManager::LoadSceneNow(kMenuSceneIndex);
        Frames(2);
        root = MainMenuFacade::Instance();
        ASSERT_NE(root, nullptr);
        garage = KX_MainMenuHandler::Instance();
        ASSERT_NE(garage, nullptr);
    }
    void Tap(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << b->gameObject()->name();
        ASSERT_TRUE(engine::EventSystem::Get().Click(b->gameObject())) << b->gameObject()->name();
        Frames(1);
    }
    void OpenGarage() {
        Tap(root->mainMenuUI->garageButton.get());
        Seconds(0.5f);
        ASSERT_TRUE(root->carSelectionUI->active);
    }
    int ActiveCars() const {
        int n = 0;
        for (auto& car : garage->createdCars)
            if (car && car->activeSelf()) ++n;
        return n;
    }
    int Scene() const { return engine::SceneManager::GetActiveScene().buildIndex(); }

    MainMenuFacade* root = nullptr;
    KX_MainMenuHandler* garage = nullptr;
};

// Every car of the list stands in the showroom; one shows at a time, browsing wraps both ways, and
// no two cars look alike (body size and paint).
TEST_F(GarageSceneTest, EveryCarIsInTheShowroomAndBrowsingWraps) {
    LoadMenu();
    OpenGarage();
    const int n = KX_PlayerCars::Instance()->count();
    ASSERT_EQ(static_cast<int>(garage->createdCars.size()), n);
    std::set<std::string> looks;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(garage->carIndex, i);
        EXPECT_EQ(ActiveCars(), 1);
        EXPECT_EQ(garage->vehicleNameText->text, KX_PlayerCars::Instance()->cars[i].vehicleName);
        const engine::GameObject* car = garage->createdCars[i].get();
        auto* body = car->transform()->Find("Body")->GetComponent<engine::MeshRenderer>();
        const auto c = body->materials[0].color();
        looks.insert(std::to_string(body->size.z) + "/" + std::to_string(c.r) + std::to_string(c.g) +
                     std::to_string(c.b) + "/" + std::to_string(car->transform()->Find("Wing") != nullptr));
        // Horns do not pile up however often a car is shown.
        int horns = 0;
        for (auto* t : car->transform()->children())
            if (t->gameObject()->name() == "Horn") ++horns;
        EXPECT_LE(horns, 1);
        garage->PositiveCarIndex();
    }
    EXPECT_EQ(static_cast<int>(looks.size()), n);
    EXPECT_EQ(garage->carIndex, 0);  // past the last car: the first
    garage->NegativeCarIndex();
    EXPECT_EQ(garage->carIndex, n - 1);
    for (auto& car : garage->createdCars)
        EXPECT_FALSE(car->GetComponent<engine::VehicleController>()->engineRunning);
}

// Buying the next car in the garage: cash spent, car owned, made the car to race, on disk; the car
// below the price cannot be bought, the buttons say which is which.
TEST_F(GarageSceneTest, BuyingTheNextCarMakesItTheCarToRace) {
    KX_API::AddCurrency(12500);
    LoadMenu();
    OpenGarage();
    EXPECT_FALSE(garage->buyCarButton->gameObject()->activeSelf());     // the free first car
    EXPECT_FALSE(garage->selectCarButton->gameObject()->activeSelf());  // already the car to race
    Tap(root->carSelectionUI->transform()->Find("Next Car")->GetComponent<engine::Button>());
    EXPECT_EQ(garage->carIndex, 1);
    EXPECT_EQ(garage->priceText->text, "$ 12,000");
    Tap(garage->buyCarButton.get());
    EXPECT_EQ(KX_API::GetCurrency(), 500);
    EXPECT_EQ(garage->ownedText->text, "YOUR CAR");
    EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 1);
    EXPECT_EQ(Prefs::pendingChanges(), 0);
    // The purchase cut scene, then the title screen; back into the garage.
    Seconds(4);
    ASSERT_EQ(root->mainMenuUI->Top(), root->mainMenuUI.get());
    OpenGarage();
    EXPECT_EQ(garage->carIndex, 1);

    // The third car costs more than is left: its buy button cannot be pressed and nothing changes.
    garage->PositiveCarIndex();
    EXPECT_FALSE(garage->buyCarButton->interactable);
    EXPECT_EQ(garage->BuyCar(), PurchaseResult::NotEnoughCash);
    EXPECT_EQ(KX_API::GetCurrency(), 500);
    EXPECT_NE(garage->messageText->text, "");

    // An unowned car on show is not raced by a career start: the car to race stays the bought one.
    Tap(root->mainMenuUI->garageButton.get());  // harmless while the garage is up
    EXPECT_FALSE(garage->SelectCar());
    EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 1);
    // Choosing the first car again races it.
    garage->SelectCarIndexAsync(0);
    Tap(garage->selectCarButton.get());
    EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 0);
    // Out-of-range browsing from outside data leaves the showroom where it is.
    garage->SelectCarIndexAsync(77);
    EXPECT_EQ(garage->carIndex, 0);
}

// The purchase cut scene as one table: a shot sequence that plays, a state the animator lacks and
// an empty list. The cut scene hides the menu while it plays; in every row the purchase is kept,
// the bought car races next, and the menu comes back usable on the title screen.
TEST_F(GarageSceneTest, APurchaseCutSceneHidesTheMenuAndAlwaysGivesItBack) {
    struct Row {
        const char* name;
        std::vector<std::string> names;  // the cut scene's list; empty: keep the scene's
        bool plays;
    };
    const Row rows[] = {
        {"the scene's shots", {}, true},
        {"a state the animator lacks", {"CarBuy_Missing"}, false},
        {"no cut scenes at all", {"-"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TempDir save;  // each row from an empty save
        engine.reset();
        engine::EngineOptions o;
        o.dataDir = save.path().string();
        engine = std::make_unique<engine::Engine>(o);
        Prepare();
        KX_API::AddCurrency(12000);
        LoadMenu();
        auto* cut = engine::FindObjectOfType<CarBuyCutScene>(false);
        ASSERT_NE(cut, nullptr);
        if (!row.names.empty())
            cut->animationNames = row.names[0] == "-" ? std::vector<std::string>{} : row.names;
        auto* group = engine::GameObject::Find("MenuCanvas")->GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        OpenGarage();
        garage->PositiveCarIndex();
        Tap(garage->buyCarButton.get());
        EXPECT_EQ(KX_API::GetCurrency(), 0);
        EXPECT_TRUE(GarageStore::Owns(1));
        EXPECT_EQ(cut->playing(), row.plays);
        if (row.plays) {
            EXPECT_EQ(group->alpha, 0);
            EXPECT_FALSE(group->interactable);
            auto* brain = engine::Camera::main()->GetComponent<engine::CameraBrain>();
            Frames(2);
            EXPECT_NE(brain->activeVirtualCamera(), nullptr) << "a shot has the camera";
        }
        Seconds(4);
        EXPECT_FALSE(cut->playing());
        EXPECT_EQ(group->alpha, 1);
        EXPECT_TRUE(group->interactable && group->blocksRaycasts);
        EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 1);
        EXPECT_EQ(root->mainMenuUI->Top(), root->mainMenuUI.get()) << "the garage closed";
        OpenGarage();  // the menu answers again
        EXPECT_EQ(garage->carIndex, 1);
        engine.reset();  // before the save folder goes
    }
}

// The opening cut scene of the guided purchase: its timeline raises the start, shows its shots and
// raises the finish at its close; without a timeline both come at once, so the purchase that waits
// for the finish still starts.
TEST_F(GarageSceneTest, TheOpeningCutSceneRaisesItsFinishWithOrWithoutItsTimeline) {
    for (bool withTimeline : {true, false}) {
        SCOPED_TRACE(withTimeline ? "with its timeline" : "timeline missing");
        Restart();
        Prepare();
        LoadMenu();
        auto* opening = engine::FindObjectOfType<MainMenuCutSceneManager>(false);
        ASSERT_NE(opening, nullptr);
        if (!withTimeline) opening->playableDirector->playableAsset.reset();
        int started = 0, finished = 0;
        opening->OnOpeningCutSceneStartAction.Add([&] { ++started; });
        const engine::EventToken t =
            MainMenuCutSceneManager::OnOpeningCutSceneFinishAction.Add([&] { ++finished; });
        opening->PlayOpeningCutScene();
        Frames(2);
        EXPECT_EQ(started, 1);
        if (withTimeline) {
            EXPECT_EQ(finished, 0);
            EXPECT_NE(engine::Camera::main()->GetComponent<engine::CameraBrain>()->activeVirtualCamera(),
                      nullptr);
        }
        Seconds(4.5f);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(engine::Camera::main()->GetComponent<engine::CameraBrain>()->activeVirtualCamera(), nullptr)
            << "the showroom has its camera back";
        MainMenuCutSceneManager::OnOpeningCutSceneFinishAction.Remove(t);
    }
}

// The showroom at both screen sizes, as the camera turns: the car on show is drawn clear of the
// garage's buttons (its screen box, from the corners of its body, meets none of them).
TEST_F(GarageSceneTest, NoButtonOfTheGarageScreenLiesOverTheCar) {
    LoadMenu();
    OpenGarage();
    auto* g = root->carSelectionUI->transform();
    std::vector<engine::RectTransform*> widgets = {
        engine::RectTransform::Of(g->Find("Previous Car")->gameObject()),
        engine::RectTransform::Of(g->Find("Next Car")->gameObject()),
        engine::RectTransform::Of(garage->buyCarButton->gameObject()),
        engine::RectTransform::Of(garage->tryCarButton->gameObject()),
    };
    // The other buttons of the row below the car.
    for (engine::Transform* child : g->children())
        if (child->gameObject()->GetComponent<engine::Button>() &&
            std::find(widgets.begin(), widgets.end(), engine::RectTransform::Of(child->gameObject())) ==
                widgets.end())
            widgets.push_back(engine::RectTransform::Of(child->gameObject()));
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
        engine::Screen::SetResolution(w, h);
        for (int look = 0; look < 4; ++look) {
            Seconds(3);  // the camera turns on by itself
            SCOPED_TRACE(testing::Message() << w << "x" << h << ", look " << look);
            const engine::Camera* cam = engine::Camera::main();
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (auto* r :
                 garage->createdCars[garage->carIndex]->GetComponentsInChildren<engine::MeshRenderer>()) {
                const engine::Bounds b = r->bounds();
                for (int i = 0; i < 8; ++i) {
                    const engine::Vector3 c{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                                            i & 4 ? b.max().z : b.min().z};
                    const engine::Vector3 p =
                        cam->WorldToScreenPoint(c, static_cast<float>(w), static_cast<float>(h));
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                    y1 = std::max(y1, p.y);
                }
            }
            EXPECT_GT(x1 - x0, w * 0.1f) << "the car is on show";
            for (auto* rt : widgets) {
                ASSERT_NE(rt, nullptr);
                const engine::Rect r = rt->worldRect();
                const bool meets = r.x < x1 && (r.x + r.width) > x0 && r.y < y1 && (r.y + r.height) > y0;
                EXPECT_FALSE(meets) << rt->gameObject()->name() << " [" << r.x << "," << (r.x + r.width)
                                    << "]x[" << r.y << "," << (r.y + r.height) << "] over the car [" << x0
                                    << "," << x1 << "]x[" << y0 << "," << y1 << "]";
            }
        }
    }
    engine::Screen::SetResolution(1920, 1080);
}

// The upgrade screen: the level, the price and the level bar of each kind; a bought level reaches
// the showroom car at once; a rewarded ad pays one level to the last button that asked.
TEST_F(GarageSceneTest, UpgradeScreenSellsLevelsForCashAndForOneAdEach) {
    KX_API::AddCurrency(5000);
    LoadMenu();
    OpenGarage();
    Tap(garage->upgradeButton.get());
    Seconds(0.5f);
    auto& engineRow = garage->upgradeRows[0];
    EXPECT_EQ(engineRow.levelText->text, "0/5");
    EXPECT_EQ(engineRow.priceText->text, "Buy: 2,500");
    const float torque = garage->currentCar()->maxEngineTorque;
    Tap(engineRow.buyButton.get());
    EXPECT_EQ(engineRow.levelText->text, "1/5");
    EXPECT_EQ(engineRow.priceText->text, "Buy: 5,000");
    EXPECT_FLOAT_EQ(engineRow.levelBar->fillAmount(), 0.2f);
    EXPECT_GT(garage->currentCar()->maxEngineTorque, torque);
    EXPECT_EQ(KX_API::GetCurrency(), 2500);
    EXPECT_FALSE(engineRow.buyButton->interactable);  // 5,000 is more than is left

    // Two ad presses (brakes, then handling) and one watched ad: one level, to handling only.
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdsPluginScript>();
    Frames(1);
    garage->BuyUpgradeWithAd(UpgradeKind::Brake);
    garage->BuyUpgradeWithAd(UpgradeKind::Handling);
    ads->rewardType = RewardType::upgrade;
    ads->GetReward();
    Seconds(1.0f);
    EXPECT_EQ(garage->upgradeRows[1].levelText->text, "0/5");
    EXPECT_EQ(garage->upgradeRows[2].levelText->text, "1/5");
    EXPECT_EQ(KX_API::GetCurrency(), 2500);
    // A second reward with nobody waiting pays nothing.
    ads->GetReward();
    Seconds(1.0f);
    EXPECT_EQ(garage->upgradeRows[2].levelText->text, "1/5");
}

// The trial drive starts only once a rewarded ad was watched, races the car on show, and leaves the
// player's own car and wallet as they were.
TEST_F(GarageSceneTest, TrialDriveOnlyAfterAWatchedAdAndRacesTheTrialCar) {
    KX_API::AddCurrency(300);
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdsPluginScript>();
    LoadMenu();
    OpenGarage();
    garage->SelectCarIndexAsync(6);
    Tap(garage->tryCarButton.get());
    Seconds(2.0f);
    EXPECT_EQ(Scene(), kMenuSceneIndex);  // the ad was not watched: no trial
    EXPECT_FALSE(UserData::TryNow());

    ads->rewardType = RewardType::tryCar;
    ads->GetReward();
    Seconds(1.0f);
    EXPECT_TRUE(UserData::TryNow());
    EXPECT_NE(Scene(), kMenuSceneIndex);
    engine::SceneManager::LoadSceneNow(kRaceSceneIndex);
    Seconds(1.0f);
    KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(race->playerCar);
    EXPECT_EQ(race->playerCar->transform()->root()->gameObject()->name(),
              KX_PlayerCars::Instance()->cars[6].playerCar.name + "(Clone)");

    // Back in the menu: the own car and the wallet as before the trial.
    engine::SceneManager::LoadSceneNow(kMenuSceneIndex);
    Frames(2);
    EXPECT_FALSE(UserData::TryNow());
    EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 0);
    EXPECT_EQ(KX_MainMenuHandler::Instance()->carIndex, 0);
    EXPECT_FALSE(GarageStore::Owns(6));
    EXPECT_EQ(KX_API::GetCurrency(), 300);
}

// The camera orbits the car on show: a drag (mouse or touch) and the right stick turn it, and it
// stays at its distance from the car.
TEST_F(GarageSceneTest, ShowroomCameraOrbitsUnderADragAndTheStick) {
    LoadMenu();
    OpenGarage();
    auto* cam = engine::FindObjectOfType<KX_ShowroomCamera>();
    ASSERT_NE(cam, nullptr);
    cam->autoRotate = false;
    const float h0 = cam->horizontal;
    cam->OnDrag({100, 0});
    EXPECT_NEAR(cam->horizontal, h0 + 25, 1e-3f);
    cam->OnDrag({0, 1000});  // far down: held at the lowest angle
    EXPECT_FLOAT_EQ(cam->vertical, cam->minVertical);
    engine::Input::SetAxis("OrbitHorizontal", 1);
    const float h1 = cam->horizontal;
    Seconds(0.5f);
    engine::Input::SetAxis("OrbitHorizontal", 0);
    EXPECT_NEAR(cam->horizontal, h1 + 60, 3);
}

// The title screen's long press: held two seconds on the free area, the backdrop goes, the title
// steps aside and a drag turns the car; the release brings them back and the camera to its first
// pose. A short press does nothing, and the garage's drag works as before afterwards.
TEST_F(GarageSceneTest, ALongPressOnTheTitleShowsTheCarUntilItsRelease) {
    LoadMenu();
    Frames(30);
    auto* cam = engine::FindObjectOfType<KX_ShowroomCamera>();
    ASSERT_NE(cam, nullptr);
    engine::GameObject* backdrop = Named("MenuCanvas/Backdrop");
    auto* title = root->mainMenuUI->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(backdrop && title);
    const float h0 = cam->defaultHorizontal, v0 = cam->defaultVertical;
    const engine::Vector2 free{60, 540};  // left of the title's words, clear of every button
    ASSERT_EQ(engine::EventSystem::Get().Raycast(free), Named("MenuCanvas/MainMenu/Showroom Press"));
    auto& events = engine::EventSystem::Get();

    events.PointerDown(free);
    Seconds(1.0f);
    events.PointerUp(free);
    Frames(2);
    EXPECT_TRUE(backdrop->activeSelf()) << "a short press";
    EXPECT_FLOAT_EQ(title->alpha, 1);

    events.PointerDown(free);
    Seconds(2.1f);
    EXPECT_FALSE(backdrop->activeSelf());
    EXPECT_FLOAT_EQ(title->alpha, 0);
    events.PointerMove({free.x + 100, free.y});
    events.PointerMove({free.x + 200, free.y});
    Frames(1);
    EXPECT_GT(std::fabs(cam->horizontal - h0), 20) << "the drag turns the car";
    events.PointerUp({free.x + 200, free.y});
    Frames(2);
    EXPECT_TRUE(backdrop->activeSelf());
    EXPECT_FLOAT_EQ(title->alpha, 1);
    EXPECT_NEAR(cam->horizontal, h0, 1e-3f);
    EXPECT_NEAR(cam->vertical, v0, 1e-3f);
    EXPECT_FALSE(cam->dragOrbitEnabled);

    OpenGarage();
    EXPECT_FALSE(backdrop->activeSelf());
    cam->autoRotate = false;
    const float h1 = cam->horizontal;
    cam->OnDrag({100, 0});
    EXPECT_NEAR(cam->horizontal, h1 + 25, 1e-3f) << "the garage still turns the car under a drag";
}

}  // namespace
