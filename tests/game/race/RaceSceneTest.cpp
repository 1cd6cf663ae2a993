// The race scene's data: the controller and its levels, the spawn point and the duel target, and
// the 19 player car templates.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/MobileControls.h"
#include "game/foundation/KX_PlayerCars.h"
#include "scenes/prefabs/PlayerCars.h"
#include "scenes/race/RaceScene.h"
#include "tests/game/race/RaceTestRig.h"

namespace race_test {
namespace {

// One test loads the race scene and inspects what the controller picked from the saved
// preferences; the other instantiates each template in the car list and compares it with the one
// before. Registration has to come first in both, and the preferences must be written before the
// scene loads. Neither test runs a frame, so everything checked has to be in place right after
// loading or instantiating.
class RaceSceneTest : public RaceTest {};

TEST_F(RaceSceneTest, SceneHoldsTheControllerLevelsSpawnAndDuelTarget) {
    RegisterRaceScene();
    engine::Prefs::SetInt("gametype", 0);
    // The last of the 45 levels, counted from 0.
    engine::Prefs::SetInt("SelectedLVL", 44);
    engine::SceneManager::LoadSceneNow(kRaceSceneIndex);
    // Checked against the plain number, so that a change to the scene's constant shows up here.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);

    KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
    ASSERT_NE(race, nullptr);
    ASSERT_EQ(race->levels.size(), 45u);
    ASSERT_TRUE(race->tryNowLevel);
    ASSERT_TRUE(race->spawnLocation);
    EXPECT_TRUE(race->uiController);
    // The controller must hold the very controls object that is current, not a second set.
    EXPECT_EQ(race->uiController.get(), engine::MobileControls::Current());
    EXPECT_NE(engine::GameObject::FindWithTag("AITargetForPlayerCutScene"), nullptr);

    EXPECT_EQ(race->theLevel.get(), race->levels[44].get());
    // Counting the active levels shows that the other 44 are switched off.
    int active = 0;
    for (auto& level : race->levels)
        active += level->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(race->theLevel->isTwoWay);
    // The mode follows the chosen level: being two-way, it selects TwoWay.
    EXPECT_EQ(race->mode, KX_GamePlayHandler::Mode::TwoWay);

    // Every level's name is its own bonus-record key.
    std::set<std::string> names;
    for (auto& level : race->levels)
        names.insert(level->gameObject()->name());
    names.insert(race->tryNowLevel->gameObject()->name());
    // 45 levels and the trial drive; a repeated name would collapse in the set and leave fewer
    // than 46.
    EXPECT_EQ(names.size(), 46u);
}

TEST_F(RaceSceneTest, EveryCarOfTheListHasATemplateThatGrowsWithItsPrice) {
    RegisterPlayerCarPrefabs();
    auto list = KX_PlayerCars::Instance();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), kPlayerCarCount);

    // Starting from 0 makes the first car prove its values are positive.
    float lastTop = 0, lastTorque = 0, lastBrake = 0;
    for (int i = 0; i < list->count(); ++i) {
        SCOPED_TRACE(list->cars[i].playerCar.name);
        const engine::Prefab* prefab = list->cars[i].playerCar.get();
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* go =
            engine::Instantiate(*prefab, {0, 50, 100.0f * i}, engine::Quaternion::identity());
        auto* vc = go->GetComponent<engine::VehicleController>();
        auto* logic = go->GetComponent<KX_PlayerHandler>();
        ASSERT_NE(vc, nullptr);
        ASSERT_NE(logic, nullptr);
        EXPECT_NE(go->GetComponent<engine::Rigidbody>(), nullptr);
        // The search covers the whole hierarchy, so an extra wheel collider anywhere on the car
        // fails as surely as a missing one.
        EXPECT_EQ(go->GetComponentsInChildren<engine::WheelCollider>().size(), 4u);
        EXPECT_TRUE(vc->frontLeftWheel && vc->rearRightWheel);
        EXPECT_TRUE(vc->centerOfMassTransform);
        EXPECT_TRUE(logic->smokeParticles);
        EXPECT_TRUE(logic->windParticles);
        EXPECT_FALSE(go->GetComponentsInChildren<engine::MeshRenderer>().empty());
        // These children are found by name, so renaming one in a template breaks the lookup.
        for (const char* part : {"Engine", "Brake", "Handling", "Speed", "NOS"})
            EXPECT_NE(go->transform()->Find(part), nullptr) << part;
        EXPECT_TRUE(go->CompareTag("Player"));

        // Each car must be strictly better than the one before it in the list, so the list's order
        // matters and a tie fails. The prices themselves are not read.
        EXPECT_GT(vc->topSpeed, lastTop);
        EXPECT_GT(vc->maxEngineTorque, lastTorque);
        EXPECT_GT(vc->brakeTorque, lastBrake);
        lastTop = vc->topSpeed;
        lastTorque = vc->maxEngineTorque;
        lastBrake = vc->brakeTorque;
        // The upgrade caps lie above the car's own values.
        EXPECT_GT(logic->maxEngineTorque, vc->maxEngineTorque);
        // A cap equal to the car's own value fails too, as it would leave nothing to upgrade.
        EXPECT_GT(logic->maxBrakeTorque, vc->brakeTorque);
        EXPECT_GT(logic->maxHandlingStrength, vc->steerHelperAngularVelStrength);
        EXPECT_GT(logic->maxSpeed, vc->topSpeed);
        // Removed at once, so that no two cars exist together.
        engine::DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace race_test
