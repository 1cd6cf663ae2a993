/*
 * Turns a built race scene into its night or rain variant in two passes. ApplyRaceLook changes the
 * cameras, the directional lights and the race controller during the build, then leaves behind a
 * "Race Look" object whose Start dresses the road, lamps and opponents once play begins. At night
 * a second object listens for the player's spawn event. Both night paths end in LightCar, which
 * skips a car that already has its beam. BuildRaceScene has to run first, because the look
 * searches for the objects it made.
 */
#include "scenes/race/RaceLooks.h"

#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/race/AICar.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_PlayerHandler.h"
#include "scenes/race/RaceScene.h"

using namespace engine;

namespace {

// Walks down from the roots of the given scene, so objects outside it are not touched.
template <class T>
std::vector<T*> InScene(Scene& scene) {
    // The list is a snapshot: ApplyRaceLook creates the "Rain" object under a camera while looping
    // over it.
    std::vector<T*> found;
    for (GameObject* root : scene.GetRootGameObjects())
        for (T* c : root->GetComponentsInChildren<T>(true))
            found.push_back(c);
    return found;
}

// Changes each material slot in place. The keyword goes with the colour, since emission is a
// shader feature that has to be switched on.
void Glow(MeshRenderer* r, Color c) {
    for (Material& m : r->materials) {
        m.EnableKeyword("_EMISSION");
        m.SetColor("_EmissionColor", c);
    }
}

// Headlights and tail lights on: the lamp shapes glow and a light shines ahead of the car.
void LightCar(GameObject& car) {
    // The beam child doubles as the mark of a finished car: a second spawn event for the same car
    // returns here instead of stacking another light.
    if (car.transform()->Find("Headlight Beam")) return;
    for (MeshRenderer* r : car.GetComponentsInChildren<MeshRenderer>(true)) {
        if (r->gameObject()->name() == "HeadLamp") Glow(r, {1, 1, 0.85f, 1});
        if (r->gameObject()->name() == "TailLamp") Glow(r, {1, 0.08f, 0.05f, 1});
    }
    GameObject* beam = GameObject::Create("Headlight Beam", car.transform());
    // Local to the car, so the beam turns with it. Tilted 8 degrees, its axis drops 0.6 units
    // about 4.3 units ahead of the lamp (0.6 / tan 8°).
    beam->transform()->SetLocalPosition({0, 0.6f, 2.5f});
    beam->transform()->SetLocalEulerAngles({8, 0, 0});
    auto* light = beam->AddComponent<Light>();
    light->type = LightType::Spot;
    light->color = {1, 0.95f, 0.8f, 1};
    light->intensity = 2.5f;
    light->range = 45;
    light->spotAngle = 60;
}

// Lights the player car whenever it is enabled (a duel enables it twice).
class NightCarLights : public Behaviour {
public:
    void OnEnable() override {
        // The event is static and outlives this object, so the token is kept for OnDisable to take
        // this one handler off again. The handler captures nothing of the object.
        token_ = KX_PlayerHandler::OnPlayerSpawned.Add([](KX_PlayerHandler* car) {
            if (car) LightCar(*car->gameObject());
        });
    }
    void OnDisable() override { KX_PlayerHandler::OnPlayerSpawned.Remove(token_); }

private:
    EventToken token_{};
};

// Dresses what the scene holds at its first frame: a wet road in the rain; brighter lamp posts and
// lit opponents at night.
class RaceLookDresser : public Behaviour {
public:
    // Start only tests for Night, so Day here would wet the road like Rain; ApplyRaceLook returns
    // before creating a dresser for Day.
    RaceLook look = RaceLook::Day;
    void Start() override {
        const bool night = look == RaceLook::Night;
        for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>(true)) {
            const std::string& name = r->gameObject()->name();
            if (night || (name != "Asphalt" && name != "Verge")) continue;
            // Wet: darker and glossy, so the lights shine off it.
            for (Material& m : r->materials) {
                const Color c = m.color();
                // Blue is cut least, which gives a cold tint: a 0.20 grey becomes 0.11, 0.116,
                // 0.13. The factors apply to the current colour, so a second run would darken it
                // again.
                m.SetColor("_BaseColor", {c.r * 0.55f, c.g * 0.58f, c.b * 0.65f, c.a});
                m.SetFloat("_Smoothness", name == "Asphalt" ? 0.95f : 0.6f);
            }
        }
        if (!night) return;
        // The name test matters: headlight beams are spot lights too and must keep their own
        // intensity.
        for (Light* l : FindObjectsOfType<Light>(true))
            if (l->type == LightType::Spot && l->gameObject()->name() == "Lamp") l->intensity *= 2.5f;
        for (AICar* ai : FindObjectsOfType<AICar>(true))
            LightCar(*ai->gameObject());
    }
};

// The look comes second because it edits what the first call creates.
void BuildLookScene(Scene& scene, RaceLook look) {
    BuildRaceScene(scene);
    ApplyRaceLook(scene, look);
}

}  // namespace

void RegisterRaceLookScenes() {
    SceneManager::RegisterScene(kNightRaceSceneIndex, kNightRaceSceneName,
                                [](Scene& s) { BuildLookScene(s, RaceLook::Night); });
    SceneManager::RegisterScene(kRainRaceSceneIndex, kRainRaceSceneName,
                                [](Scene& s) { BuildLookScene(s, RaceLook::Rain); });
}

void ApplyRaceLook(Scene& scene, RaceLook look) {
    if (look == RaceLook::Day) return;
    const bool night = look == RaceLook::Night;
    for (Camera* cam : InScene<Camera>(scene)) {
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = night ? Color{0.02f, 0.03f, 0.07f, 1} : Color{0.42f, 0.45f, 0.5f, 1};
        // The renderer's fog starts at 45% of the far plane: a near far plane is a thick fog.
        if (!night) cam->farClipPlane = 320;
        // Only the main camera carries the rain, as a child, so that the streaks follow the view.
        // With the far plane at 320, fog begins at 144 units.
        if (!night && cam->CompareTag("MainCamera")) {
            GameObject* rain = GameObject::Create("Rain", cam->transform());
            rain->transform()->SetLocalPosition({0, 6, 9});
            auto* streaks = rain->AddComponent<ParticleSystem>();
            streaks->playOnAwake = true;
            streaks->loop = true;
            // At 900 a second and half a second of life, about 450 streaks are alive at once; each
            // falls about 13 units (26 x 0.5), from 6 above the camera to well below it.
            streaks->emissionRate = 900;
            streaks->startSize = 0.09f;
            streaks->startLifetime = 0.5f;
            streaks->startSpeed = 26;
            streaks->direction = {0.05f, -1, -0.2f};
            streaks->spread = 40;
            streaks->trailRatio = 1;
            streaks->startColor = {0.85f, 0.9f, 1, 0.85f};
        }
    }
    for (Light* l : InScene<Light>(scene)) {
        // Spot lights are left to the dresser.
        if (l->type != LightType::Directional) continue;
        l->intensity = night ? 0.12f : 0.45f;
        l->color = night ? Color{0.55f, 0.65f, 1, 1} : Color{0.8f, 0.85f, 0.95f, 1};
    }
    // Takes the first controller found and skips the step if there is none. Rain counts as Day for
    // the race logic.
    if (KX_GamePlayHandler* race = [&]() -> KX_GamePlayHandler* {
            auto all = InScene<KX_GamePlayHandler>(scene);
            return all.empty() ? nullptr : all.front();
        }())
        race->dayOrNight =
            night ? KX_GamePlayHandler::DayOrNight::Night : KX_GamePlayHandler::DayOrNight::Day;
    // The road pieces, lamps and opponents the pools and builders clone are dressed once they exist.
    GameObject::Create("Race Look")->AddComponent<RaceLookDresser>()->look = look;
    // A car that spawned before this object was enabled would get no lights from it.
    if (night) {
        GameObject::Create("Night Car Lights")->AddComponent<NightCarLights>();
    }
}
