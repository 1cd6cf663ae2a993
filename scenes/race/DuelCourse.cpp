/*
 * Builds the objects a duel needs and wires them together. RegisterDuelPrefabs supplies the
 * pick-up and explosion templates, which the spawner refers to by name. BuildDuelCourse then
 * creates the finish line, hangs the progress points and the opponents' target on it, adds one
 * inactive opponent per player car and sets up the spawner. GameModeHandler receives the line and
 * the cars, while the returned DuelCourse hands the caller the handler, the spawner and the two
 * progress points.
 */
#include "scenes/race/DuelCourse.h"

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/vehicle/VehicleAI.h"
#include "game/race/Collectable.h"
#include "game/race/CollectableSpawner.h"
#include "game/race/GameModeHandler.h"
#include "game/race/PVPFinishLine.h"
#include "scenes/prefabs/PlayerCars.h"
#include "scenes/race/RoadPrefabs.h"

using namespace engine;

namespace scenes {

namespace {

// Makes a coloured primitive and returns its renderer, through which callers reach the object.
// With glow, the emission colour equals the base colour; the keyword is enabled along with it.
MeshRenderer* Shape(Transform* parent, const char* name, PrimitiveMesh mesh, Vector3 pos, Vector3 size,
                    Color color, bool glow = false) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    Material m = Material::Colored(name, color);
    if (glow) {
        m.EnableKeyword("_EMISSION");
        m.SetColor("_EmissionColor", color);
    }
    r->materials = {m};
    return r;
}

// The root holds the trigger and the Collectable, while everything visible hangs below it. Ring
// and icon share the "Body" child and the puff is its sibling, so the Collectable can switch
// between puff and body without disabling its own trigger.
void BuildPickUp(GameObject& root, Collectable::Type type, Color color, const char* icon) {
    auto* trigger = root.AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {3, 2.5f, 3};
    // With a height of 2.5 the box runs from y = -0.25 to 2.25, reaching slightly below the root's
    // level and enclosing the ring and icon at 1.2.
    trigger->center = {0, 1, 0};
    auto* pick = root.AddComponent<Collectable>();
    pick->type = type;

    GameObject* body = GameObject::Create("Body", root.transform());
    Shape(body->transform(), "Ring", PrimitiveMesh::Cylinder, {0, 1.2f, 0}, {1.6f, 0.15f, 1.6f}, color, true);
    GameObject* iconObject = GameObject::Create("Icon", body->transform());
    iconObject->transform()->SetLocalPosition({0, 1.2f, 0});
    auto* sprite = iconObject->AddComponent<SpriteRenderer>();
    sprite->sprite = icon;
    sprite->size = {1.4f, 1.4f};
    pick->collectableGameObject = body;
    pick->collectableSprite = sprite;

    // The pop-in: a white puff that grows and gives way to the body.
    MeshRenderer* puff = Shape(root.transform(), "SpawnParticle", PrimitiveMesh::Sphere, {0, 1.2f, 0},
                               {0.4f, 0.4f, 0.4f}, Color{1, 1, 1, 0.6f}, true);
    pick->spawnParticle = puff->gameObject();
}

// Layers a short burst of fire, slower and longer smoke, a glowing ball and a light. Neither
// particle system loops: fire is emitted for 0.5 s and its last particles live 1.4 s more, while
// smoke lasts up to 1.2 + 3 = 4.2 s. The ball and the light have no duration here, so they stay as
// long as the object does.
void BuildExplosion(GameObject& root) {
    auto* fire = root.AddComponent<ParticleSystem>();
    fire->playOnAwake = true;
    fire->loop = false;
    fire->duration = 0.5f;
    fire->emissionRate = 240;
    fire->startSize = 2.6f;
    fire->startLifetime = 1.4f;
    fire->startSpeed = 9;
    fire->spread = 80;
    fire->startColor = Color{1, 0.55f, 0.1f, 0.95f};
    GameObject* smoke = GameObject::Create("Smoke", root.transform());
    auto* puffs = smoke->AddComponent<ParticleSystem>();
    puffs->playOnAwake = true;
    puffs->loop = false;
    puffs->duration = 1.2f;
    puffs->emissionRate = 80;
    puffs->startSize = 3.5f;
    puffs->startLifetime = 3;
    puffs->startSpeed = 4;
    puffs->spread = 60;
    puffs->startColor = Color{0.15f, 0.13f, 0.12f, 0.85f};
    Shape(root.transform(), "Fireball", PrimitiveMesh::Sphere, {0, 1, 0}, {4, 3, 5},
          Color{1, 0.45f, 0.05f, 1}, true);
    GameObject* flash = GameObject::Create("Flash", root.transform());
    flash->transform()->SetLocalPosition({0, 2, 0});
    auto* light = flash->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = Color{1, 0.6f, 0.2f, 1};
    light->intensity = 4;
    light->range = 25;
}

}  // namespace

void RegisterDuelPrefabs() {
    struct Kind {
        const char* name;
        Collectable::Type type;
        Color color;
        const char* icon;
    };
    for (const Kind& k :
         {Kind{kSpeedUpPrefab, Collectable::Type::SPEEDUP, {0.2f, 0.5f, 1, 1}, "speedup"},
          Kind{kSlowDownPrefab, Collectable::Type::SLOWDOWN, {0.9f, 0.2f, 0.8f, 1}, "slowdown"},
          Kind{kRepairPrefab, Collectable::Type::REPAIR, {0.2f, 0.9f, 0.3f, 1}, "repair"}}) {
        // The check is per name instead of one flag for all, so repeated calls are harmless and a
        // template already registered under a name is kept.
        if (Prefabs::Find(k.name)) continue;
        // Captures k by value because the builder runs long after the loop's temporary list is
        // gone; a reference would dangle. The name and icon pointers stay valid, as they point to
        // string constants.
        Prefabs::Register(
            Prefab{k.name, [k](GameObject& root) { BuildPickUp(root, k.type, k.color, k.icon); }});
    }
    if (!Prefabs::Find(kBombExplosionPrefab)) Prefabs::Register(Prefab{kBombExplosionPrefab, BuildExplosion});
}

DuelCourse BuildDuelCourse() {
    RegisterDuelPrefabs();
    RegisterPlayerCarPrefabs();
    DuelCourse course{};

    GameObject* root = GameObject::Create("Duel");
    auto* modes = root->AddComponent<GameModeHandler>();
    course.modes = modes;

    // The finish line carries the progress bars' points and the opponents' target, so the floating
    // origin moves them all with it.
    GameObject* line = GameObject::Create("PVPFinishLine", root->transform());
    // World z is 150 + 2500 = 2650.
    line->transform()->SetPosition({0, 0, kDuelStartZ + kDuelLength});
    auto* trigger = line->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    // Reaches 12 m to either side, 2 m beyond the posts, so a car passing just outside a post
    // still enters it.
    trigger->size = {24, 6, 4};
    trigger->center = {0, 3, 0};
    line->AddComponent<PVPFinishLine>();
    Shape(line->transform(), "Banner", PrimitiveMesh::Box, {0, 6.5f, 0}, {20, 1.2f, 0.3f},
          Color{0.95f, 0.1f, 0.1f, 1}, true);
    for (float side : {-1.0f, 1.0f})
        Shape(line->transform(), "Post", PrimitiveMesh::Box, {side * 10, 3.2f, 0}, {0.4f, 6.4f, 0.4f},
              Color{0.9f, 0.9f, 0.9f, 1});
    Shape(line->transform(), "Stripe", PrimitiveMesh::Box, {0, 0.02f, 0}, {18, 0.02f, 1.5f},
          Color{1, 1, 1, 1});
    GameObject* start = GameObject::Create("DuelStart", line->transform());
    // Local to the line, so it lands at 2650 - 2500 = 150, which is kDuelStartZ. DuelFinish keeps
    // the line's own position, making the two points exactly kDuelLength apart.
    start->transform()->SetLocalPosition({0, 0, -kDuelLength});
    GameObject* finish = GameObject::Create("DuelFinish", line->transform());
    GameObject* target = GameObject::Create("DuelAITarget", line->transform());
    // Beyond the line, so that an opponent is still at speed when it crosses.
    target->transform()->SetLocalPosition({kOpponentLaneX, 0, 400});
    course.start = start->transform();
    course.finish = finish->transform();
    modes->pvpFinishLine = line;

    GameObject* cars = GameObject::Create("AI Cars", root->transform());
    for (int i = 0; i < kPlayerCarCount; ++i) {
        GameObject* car = GameObject::Create("AICar_" + std::to_string(i + 1), cars->transform());
        // All opponents share this one spot, which works because each is switched off below;
        // activating more than one would make them overlap.
        car->transform()->SetPosition({kOpponentLaneX, 0.6f, kDuelStartZ});
        // Must come before the VehicleAI lookup, since the car is an empty object until this adds
        // its driver. The result is used without a null check.
        BuildOpponentCar(*car, i);
        auto* ai = car->GetComponent<VehicleAI>();
        ai->SetTarget(target->transform());
        ai->stopFollowDistance = 5;
        car->SetActive(false);
        // Added in index order, so aiCars[i] is the counterpart of player car i, although the
        // object names count from 1.
        modes->aiCars.emplace_back(ai);
    }

    // Created without a parent, unlike the line and the cars, so it moves independently of the
    // "Duel" object.
    GameObject* spawnerObject = GameObject::Create("CollectableSpawner");
    auto* spawner = spawnerObject->AddComponent<CollectableSpawner>();
    for (const char* name : {kSpeedUpPrefab, kSlowDownPrefab, kRepairPrefab})
        spawner->collectablePrefabs.push_back(name);
    // Drops land well ahead of the car: the spawner rides zOffset ahead and the points 60 m further.
    for (int lane = 0; lane < 4; ++lane) {
        // One point per lane, so kLaneX needs at least four entries. The points are children of
        // the spawner and keep their lane and their 60 m lead as it moves.
        GameObject* point =
            GameObject::Create("SpawnPoint" + std::to_string(lane), spawnerObject->transform());
        point->transform()->SetLocalPosition({kLaneX[lane], 0, 60});
        spawner->spawnPoints.emplace_back(point->transform());
    }
    course.spawner = spawner;
    return course;
}

}  // namespace scenes
