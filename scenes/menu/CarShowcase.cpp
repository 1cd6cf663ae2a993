/*
 * Sets up a small stage with a light, a floor and a camera, and puts the selected garage car at
 * the origin. The car is created from its prefab, frozen, cut off from driving input and then
 * dressed in its customisation. The stage is built first, so it is there even when no car can be
 * shown.
 */
#include "scenes/menu/CarShowcase.h"

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "game/foundation/GameData.h"
#include "game/menus/CarCustomization.h"
#include "scenes/prefabs/PlayerCars.h"

namespace {

void BuildCarShowcase(engine::Scene&) {
    // Registers the prefabs itself, so the lookup below does not depend on another scene having
    // done so.
    RegisterPlayerCarPrefabs();
    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->transform()->SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;

    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.55f, 0});
    auto* floorShape = floor->AddComponent<engine::MeshRenderer>();
    floorShape->size = {40, 0.1f, 40};
    floorShape->materials = {engine::Material::Colored("Floor", {0.3f, 0.3f, 0.32f, 1})};

    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({-4.8f, 2.6f, -5.6f});
    cam->transform()->LookAt({0, 0.2f, 0});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 45;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;

    int index = GameData::GarageSelectedPlayerCarIndex();
    // A stored index outside 0 to kPlayerCarCount - 1 falls back to the first car.
    if (index < 0 || index >= kPlayerCarCount) index = 0;
    const engine::Prefab* prefab = engine::Prefabs::Find(PlayerCarPrefabName(index));
    if (!prefab) return;
    engine::GameObject* car =
        engine::Instantiate(prefab, engine::Vector3::zero(), engine::Quaternion::identity());
    // A kinematic body ignores gravity; the floor is given just a renderer here, so nothing in
    // this scene is set up to hold the car.
    if (auto* body = car->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    if (auto* controller = car->GetComponent<engine::VehicleController>()) {
        controller->canControl = false;
        CarCustomization(car->name()).Apply(CarCustomization::On(*controller));
    }
}

}  // namespace

void RegisterCarShowcase() {
    engine::SceneManager::RegisterScene(kCarShowcaseIndex, kCarShowcaseName, BuildCarShowcase);
}
