/*
 * Hangs the effect objects under a car and hands them to the components that drive them:
 * BoostEffects, BurnOutVFX and KX_Bomb. Positions are derived from the body size, with the car's
 * centre as origin and its nose towards positive z. The car's VehicleController must already be on
 * the root. The wind particles are made by the caller and only tuned here.
 */
#include "scenes/prefabs/CarEffects.h"

#include <string>

#include "engine/core/Core.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/race/BoostEffects.h"
#include "game/race/BurnOutVFX.h"
#include "game/race/KX_Bomb.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

namespace {

// Makes a child object with a particle system that stays silent until something plays it; a caller
// that wants it running sets playOnAwake afterwards, as the tyre smoke does.
ParticleSystem* Emitter(GameObject& root, const std::string& name, Vector3 at, Vector3 direction, Color color,
                        float rate, float size, float lifetime, float speed, float spread) {
    GameObject* go = GameObject::Create(name, root.transform());
    go->transform()->SetLocalPosition(at);
    auto* p = go->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->direction = direction;
    p->startColor = color;
    p->emissionRate = rate;
    p->startSize = size;
    p->startLifetime = lifetime;
    p->startSpeed = speed;
    p->spread = spread;
    return p;
}

}  // namespace

void AddCarEffects(GameObject& root, const Vector3& body, ParticleSystem* wind) {
    // The back end of the body: a car 4.1 long gives -2.05.
    const float rear = -body.z * 0.5f;

    auto* boost = root.AddComponent<BoostEffects>();
    // Looked up once, so a controller added after this call would not be found.
    boost->controller = root.GetComponent<engine::VehicleController>();
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "L" : "R";
        // Speed times lifetime gives the reach: this outer flame gets about 2 units (9 x 0.22),
        // the core below about 1 (7 x 0.14), so the core stays inside it.
        boost->nosflame.push_back(Emitter(root, "NosFlame" + s, {side * body.x * 0.25f, -0.05f, rear - 0.1f},
                                          {0, 0.05f, -1}, Color{0.35f, 0.7f, 1, 0.95f}, 90, 0.45f, 0.22f, 9,
                                          6));
        boost->tireflame.push_back(Emitter(root, "NosCore" + s, {side * body.x * 0.25f, -0.05f, rear - 0.15f},
                                           {0, 0.05f, -1}, Color{1, 0.55f, 0.15f, 0.9f}, 70, 0.28f, 0.14f, 7,
                                           4));
        // A light trail behind each tail lamp, on while boosting.
        GameObject* trail = GameObject::Create("Trail" + s, root.transform());
        // The streak is 3 long and centred 1.6 behind the body, so it runs from 0.1 to 3.1 behind
        // the car.
        trail->transform()->SetLocalPosition({side * body.x * 0.35f, 0.25f, rear - 1.6f});
        auto* streak = trail->AddComponent<engine::MeshRenderer>();
        streak->mesh = engine::PrimitiveMesh::Box;
        streak->size = {0.12f, 0.05f, 3.0f};
        engine::Material glow = engine::Material::Colored("BoostTrail", Color{1, 0.25f, 0.2f, 0.55f});
        glow.SetColor("_EmissionColor", Color{0.9f, 0.2f, 0.15f, 1});
        streak->materials = {glow};
        // Starts off, so a car that is not boosting shows no trail.
        trail->SetActive(false);
        boost->trails.push_back(trail);
    }

    auto* burnout = root.AddComponent<BurnOutVFX>();
    ParticleSystem* smoke[2];
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        // The same offsets as the rear wheel mounts in PlayerCars.cpp: half the width less 0.1,
        // and 0.75 ahead of the rear end. Move the wheels and the smoke has to move with them.
        smoke[i] = Emitter(root, i == 0 ? "BurnOutL" : "BurnOutR",
                           {side * (body.x * 0.5f - 0.1f), -0.45f, rear + 0.75f}, {side * 0.3f, 1, -0.6f},
                           Color{0.85f, 0.85f, 0.85f, 0.6f}, 40, 1.1f, 1.2f, 2.5f, 30);
        // Unlike the flames, the smoke system plays from the start with its emission off, so
        // emissionEnabled alone controls whether new puffs appear.
        smoke[i]->playOnAwake = true;
        smoke[i]->emissionEnabled = false;
    }
    burnout->particleSystem1 = smoke[0];
    burnout->particleSystem2 = smoke[1];

    // The bomb rides on the roof; it switches itself off outside the bomb mode.
    GameObject* bomb = GameObject::Create("Bomb", root.transform());
    bomb->transform()->SetLocalPosition({0, body.y * 0.5f + 0.75f, -0.6f});
    auto* casing = bomb->AddComponent<engine::MeshRenderer>();
    casing->mesh = engine::PrimitiveMesh::Cylinder;
    casing->size = {0.35f, 0.3f, 0.35f};
    casing->materials = {engine::Material::Colored("Bomb", Color{0.1f, 0.1f, 0.1f, 1})};
    // A child of the bomb, so the light moves with it and goes dark when the bomb object is
    // switched off.
    GameObject* lamp = GameObject::Create("BombLight", bomb->transform());
    lamp->transform()->SetLocalPosition({0, 0.25f, 0});
    auto* light = lamp->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = Color{1, 0.1f, 0.05f, 1};
    light->range = 4;
    bomb->AddComponent<KX_Bomb>();

    // Wind streaks rush past the car; the race camera lengthens them with speed.
    if (wind) {
        // Replaces the playOnAwake = false the caller set. Streaks travel about 16 units back (45
        // x 0.35), well past the car's tail, and about 14 are alive at once (40 x 0.35).
        wind->playOnAwake = true;
        wind->direction = {0, 0, -1};
        wind->spread = 35;
        wind->startSpeed = 45;
        wind->startLifetime = 0.35f;
        wind->startSize = 0.12f;
        wind->emissionRate = 40;
    }
}
