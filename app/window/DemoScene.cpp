/*
 * Builds a self-contained driving scene in code and registers it with the scene manager. Small
 * helpers create one object with its component each, and the build functions compose them into
 * road, cars, camera and canvas. The cars come before the camera and the UI, because both need the
 * driver that BuildDemoCars returns. At run time the driver's speed is the shared value: it moves
 * the car, sets the pitch of the engine sound and feeds the gauge.
 */
#include "app/window/DemoScene.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/UI.h"

namespace window {

namespace {

using namespace engine;

// Darkens the colour channels only; alpha is kept, so a shaded part does not turn see-through.
Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

MeshRenderer* Shape(const char* name, Transform* parent, PrimitiveMesh mesh, Vector3 pos, Vector3 size,
                    Color color) {
    // The position is local to the parent, and the size goes to the renderer instead of the
    // transform's scale. The renderer is returned so that callers can adjust the material or the
    // rotation.
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = mesh;
    mr->size = size;
    mr->materials = {Material::Colored(name, color)};
    return mr;
}

Light* PointLight(const char* name, Transform* parent, Vector3 pos, Color color, float intensity,
                  float range) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    auto* l = go->AddComponent<Light>();
    l->type = LightType::Point;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    return l;
}

// A car of boxes: body, cabin, windscreen, wheels, head and tail lights.
Transform* Car(const char* name, Vector3 pos, Color paint, bool lights) {
    // The root sits at ground level and every part is placed relative to it, so moving the root
    // moves the whole car.
    Transform* root = GameObject::Create(name)->transform();
    root->SetPosition(pos);
    Shape("Body", root, PrimitiveMesh::Box, {0, 0.55f, 0}, {1.8f, 0.6f, 4.2f}, paint)
        ->material()
        .SetFloat("_Smoothness", 0.8f);
    // The cabin spans heights 0.8 to 1.3 and the body 0.25 to 0.85, so they overlap slightly and
    // leave no gap.
    Shape("Cabin", root, PrimitiveMesh::Box, {0, 1.05f, -0.4f}, {1.5f, 0.5f, 2.0f}, Shade(paint, 0.85f));
    Shape("Windscreen", root, PrimitiveMesh::Wedge, {0, 1.05f, 0.85f}, {1.45f, 0.5f, 0.6f},
          {0.15f, 0.2f, 0.3f, 1});
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f}) {
            // With a diameter of 0.7 and its centre at 0.35, the wheel just touches the ground.
            auto* w = Shape("Wheel", root, PrimitiveMesh::Cylinder, {x, 0.35f, z}, {0.7f, 0.3f, 0.7f},
                            {0.08f, 0.08f, 0.08f, 1});
            // The cylinder stands along y by default; a quarter turn about z lays its axle across
            // the car.
            w->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
        }
    for (float x : {-0.6f, 0.6f}) {
        // The body ends at z 2.1. The lamp spans 2.085 to 2.135, so its face stands out instead of
        // being buried or lying in the same plane.
        auto* head = Shape("Headlight", root, PrimitiveMesh::Box, {x, 0.6f, 2.11f}, {0.4f, 0.15f, 0.05f},
                           Color::white());
        head->material().SetColor("_EmissionColor", {1, 0.95f, 0.8f, 1});
        auto* tail = Shape("Taillight", root, PrimitiveMesh::Box, {x, 0.65f, -2.11f}, {0.4f, 0.15f, 0.05f},
                           {0.5f, 0, 0, 1});
        tail->material().SetColor("_EmissionColor", {1, 0.05f, 0.05f, 1});
    }
    // Without this flag a car still has its emissive lamp boxes but adds no light sources to the
    // scene.
    if (lights) {
        auto* beam = GameObject::Create("Beam", root)->AddComponent<Light>();
        beam->transform()->SetLocalPosition({0, 0.8f, 2.4f});
        beam->transform()->SetLocalRotation(Quaternion::Euler(8, 0, 0));
        beam->type = LightType::Spot;
        beam->spotAngle = 70;
        beam->range = 35;
        beam->intensity = 2.2f;
        beam->color = {1, 0.95f, 0.85f, 1};
        // Sits 1.3 behind the rear face and low down, so the red falls on the road behind the car.
        PointLight("Tail glow", root, {0, 0.25f, -3.4f}, {1, 0.1f, 0.05f, 1}, 0.8f, 4);
    }
    return root;
}

// Drives the demo car with the published buttons and axes; traffic rolls ahead.
class DemoDriver : public Behaviour {
public:
    float speed = 14;
    Ref<AudioSource> engineSound;
    // Speed is in units per second. The order matters: input changes the speed first, then the
    // same frame's movement and engine pitch use the clamped result.
    void Update() override {
        const float dt = Time::deltaTime();
        if (Input::GetButton("Gas")) speed += 12 * dt;
        if (Input::GetButton("Brake")) speed -= 20 * dt;
        // The drag of 1.5 applies even under power, so gas gains a net 10.5 per second and braking
        // loses 21.5. Coasting from 14 takes about 9.3 seconds to stop.
        speed = Mathf::Clamp(speed - 1.5f * dt, 0.0f, 60.0f);
        Vector3 p = transform()->position();
        // The limit of 5 keeps the car, 0.9 wide on each side, short of the barriers, whose inner
        // faces are at 7.05.
        p.x = Mathf::Clamp(p.x + Input::GetAxis("Horizontal") * 6 * dt, -5.0f, 5.0f);
        p.z += speed * dt;
        // Subtracting instead of resetting keeps the overshoot: 400.3 becomes 0.3.
        if (p.z > 400) p.z -= 400;
        transform()->SetPosition(p);
        // The turn is only for show: the movement above runs along the world axes whatever way the
        // car faces.
        transform()->SetRotation(Quaternion::Euler(0, Input::GetAxis("Horizontal") * 6, 0));
        // The pitch is 0.7 at a standstill, 1.05 at the starting speed of 14 and 2.2 at the top
        // speed of 60.
        if (auto* s = engineSound.get()) s->pitch = 0.7f + speed / 40.0f;
        if (Input::GetButtonDown("Horn")) AudioManager::Play("Horn");
    }
};

class TrafficCar : public Behaviour {
public:
    float speed = 10;
    // Moves at constant speed without looking at other cars, so cars of different speeds can pass
    // through each other in the same lane.
    void Update() override {
        Vector3 p = transform()->position();
        p.z += speed * Time::deltaTime();
        // Traffic reappears behind the player's starting point: 421 becomes -19. Its lap of 440 is
        // longer than the player's 400, so the two do not wrap together.
        if (p.z > 420) p.z -= 440;
        transform()->SetPosition(p);
    }
};

class Gauge : public Behaviour {
public:
    Ref<Image> fill;
    Ref<Text> label;
    Ref<DemoDriver> car;
    // Each reference is tested on its own, so the gauge works with only a ring or only a label,
    // and without a car it keeps showing its last values.
    void Update() override {
        if (!car) return;
        // Taking units as metres, 14 becomes 50.4, shown as 50 with the ring at 0.229. The
        // driver's top speed of 60 gives 216, so the ring stays just short of full.
        const float kmh = car->speed * 3.6f;
        if (fill) fill->SetFillAmount(kmh / 220.0f);
        if (label) label->text = std::to_string(static_cast<int>(kmh)) + "\nkm/h";
    }
};

// Both anchors are the same point and the pivot is the middle, so pos runs from that point to the
// centre of the element and size is its real size. Anchor {1, 0} with pos {-200, 200} puts the
// centre 200 in from the lower right corner.
RectTransform* Ui(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

Image* Panel(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
             const char* sprite, Color c) {
    auto* img = Ui(name, parent, anchor, pos, size)->gameObject()->AddComponent<Image>();
    img->sprite = sprite;
    img->color = c;
    return img;
}

Text* Label(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            const std::string& text, float fontSize, TextAnchor align, Color c = Color::white()) {
    auto* t = Ui(name, parent, anchor, pos, size)->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = c;
    // Labels do not take pointer hits, so the one lying over the horn button does not block it.
    t->raycastTarget = false;
    return t;
}

// The road: asphalt, lane lines, verges, lamps.
void BuildDemoRoad() {
    Transform* road = GameObject::Create("All Roads")->transform();
    // Centred at 200 and 500 long, the road runs from -50 to 450, which covers both the player's
    // range up to 400 and the traffic's from -20 to 420.
    Shape("Asphalt", road, PrimitiveMesh::Plane, {0, 0, 200}, {14, 1, 500}, {0.16f, 0.16f, 0.18f, 1});
    // The verges start at 7, where the asphalt ends, and lie 0.02 lower so that the surfaces do
    // not share a plane.
    Shape("Grass L", road, PrimitiveMesh::Plane, {-57, -0.02f, 200}, {100, 1, 500}, {0.18f, 0.32f, 0.14f, 1});
    Shape("Grass R", road, PrimitiveMesh::Plane, {57, -0.02f, 200}, {100, 1, 500}, {0.18f, 0.32f, 0.14f, 1});
    for (int i = 0; i < 50; ++i) {
        const float z = -40 + i * 10.0f;
        // Lines at 2.33 on both sides divide the 14 wide road into three lanes of about 4.66, the
        // spacing BuildDemoCars uses for the traffic.
        for (float x : {-2.33f, 2.33f})
            Shape("Lane line", road, PrimitiveMesh::Box, {x, 0.01f, z}, {0.15f, 0.02f, 3},
                  {0.9f, 0.9f, 0.85f, 1});
    }
    for (float x : {-7.2f, 7.2f})
        Shape("Barrier", road, PrimitiveMesh::Box, {x, 0.4f, 200}, {0.3f, 0.8f, 500}, {0.7f, 0.7f, 0.72f, 1});
    for (int i = 0; i < 12; ++i) {
        const float z = i * 35.0f;
        // Poles alternate between the sides. The factors below pull lamp and light inwards: from
        // 8.5 the lamp hangs at about 7.2 and its light at 6.8, half a unit lower and so outside
        // the sphere.
        const float x = (i % 2 == 0) ? -8.5f : 8.5f;
        Shape("Pole", road, PrimitiveMesh::Cylinder, {x, 3, z}, {0.2f, 6, 0.2f}, {0.3f, 0.3f, 0.32f, 1});
        auto* lamp = Shape("Lamp", road, PrimitiveMesh::Sphere, {x * 0.85f, 6, z}, {0.6f, 0.35f, 0.6f},
                           Color::white());
        lamp->material().SetColor("_EmissionColor", {1, 0.8f, 0.45f, 1});
        PointLight("Street light", road, {x * 0.8f, 5.5f, z}, {1, 0.75f, 0.45f, 1}, 1.6f, 16);
    }
    for (int i = 0; i < 8; ++i) {
        // Even hills go left from -30 to -48 and odd ones right from 32 to 56. Their centres are
        // at ground level, so only the upper 7 units show.
        const float x = i % 2 == 0 ? -30.0f - i * 3 : 28.0f + i * 4;
        Shape("Hill", road, PrimitiveMesh::Sphere, {x, 0, 80.0f + i * 45}, {30, 14, 30},
              {0.16f, 0.28f, 0.13f, 1});
    }
}

// The player's car, traffic and exhaust.
DemoDriver* BuildDemoCars() {
    Transform* player = Car("Player", {0, 0, 0}, {0.85f, 0.08f, 0.06f, 1}, true);
    auto* driver = player->gameObject()->AddComponent<DemoDriver>();
    auto* smoke = GameObject::Create("Exhaust", player)->AddComponent<ParticleSystem>();
    smoke->transform()->SetLocalPosition({0.5f, 0.35f, -2.2f});
    smoke->direction = {0, 0.4f, -1};
    smoke->startColor = {0.75f, 0.75f, 0.78f, 0.45f};
    smoke->startSize = 0.7f;
    smoke->startLifetime = 1.2f;
    smoke->emissionRate = 25;
    smoke->playOnAwake = true;
    auto* engineSound = GameObject::Create("Engine Sound", player)->AddComponent<AudioSource>();
    // Find needs the clip to be registered already, which BuildDemo does before it calls this
    // function.
    engineSound->clip = AudioClip::Find("Demo Engine Sound");
    engineSound->loop = true;
    engineSound->spatialBlend = 1;
    // At the chase camera's offset, 3.2 up and 8.5 back, the distance is about 9.1, so
    // DistanceGain gives 5 / 9.1, about 0.55, before the volume.
    engineSound->minDistance = 5;
    engineSound->maxDistance = 50;
    engineSound->volume = 0.6f;
    engineSound->Play();
    driver->engineSound = engineSound;

    // The loop below indexes this array, so it needs at least one paint for each traffic car.
    const Color paints[] = {{0.1f, 0.3f, 0.8f, 1},
                            {0.9f, 0.75f, 0.1f, 1},
                            {0.9f, 0.9f, 0.92f, 1},
                            {0.1f, 0.6f, 0.3f, 1},
                            {0.2f, 0.2f, 0.22f, 1}};
    for (int i = 0; i < 5; ++i) {
        // The lane factor runs -1, 0, 1, -1, 0 and the cars start 22 apart, from z 25 to 113. Only
        // the first two carry real lights.
        Transform* t = Car("Traffic", {(i % 3 - 1) * 4.66f, 0, 25.0f + i * 22}, paints[i], i < 2);
        t->gameObject()->AddComponent<TrafficCar>()->speed = 8 + i * 1.5f;
    }
    return driver;
}

// The camera: a brain driven by a chase virtual camera, a listener, a colour look; the music.
void BuildDemoCamera(Transform* player) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 55;
    cam->farClipPlane = 350;
    cam->backgroundColor = {0.32f, 0.36f, 0.55f, 1};
    // The brain sits on the real camera, while the chase camera is a separate object that only
    // describes the wanted view.
    camGo->AddComponent<CameraBrain>();
    // The listener shares the camera's object, so FindEar places the ear where the picture is seen
    // from.
    camGo->AddComponent<AudioListener>();
    auto* chase = GameObject::Create("Chase Camera")->AddComponent<VirtualCamera>();
    chase->follow = player;
    chase->lookAt = player;
    chase->followOffset = {0, 3.2f, -8.5f};
    chase->lookAtOffset = {0, 1.2f, 4};
    chase->followDamping = 0.3f;
    // Repeats the real camera's field of view, so there is no zoom when the chase view takes over.
    chase->lens.fieldOfView = 55;
    chase->lens.dutch = -2;
    auto* look = GameObject::Create("Look")->AddComponent<PostProcessVolume>();
    look->profile.saturation = 15;
    look->profile.vignette = 0.35f;

    auto* music = GameObject::Create("GamePlay Soundtrack")->AddComponent<AudioSource>();
    music->clip = AudioClip::Find("Demo Soundtrack");
    music->loop = true;
    music->volume = 0.35f;
    music->ignoreListenerPause = true;
    music->Play();
}

// The UI: top bar, speed gauge, steering arrows and a button.
void BuildDemoUi(DemoDriver* driver) {
    Canvas* canvas = Canvas::Create("Canvas");
    Transform* root = canvas->transform();
    auto* barGroup =
        Ui("Top Bar", root, {0.5f, 1}, {0, -70}, {1800, 110})->gameObject()->AddComponent<CanvasGroup>();
    barGroup->alpha = 0.9f;
    Transform* bar = barGroup->transform();
    auto* barBg = bar->gameObject()->AddComponent<Image>();
    barBg->sprite = "panel";
    barBg->color = {0.05f, 0.07f, 0.12f, 0.75f};
    Label("Title", bar, {0, 0.5f}, {330, 0}, {600, 90}, "LANEWEAVER", 64, TextAnchor::MiddleLeft,
          {1, 0.85f, 0.2f, 1})
        ->fontStyle = FontStyle::Bold;
    Panel("Star", bar, {1, 0.5f}, {-420, 0}, {70, 70}, "icon_star", {1, 0.8f, 0.1f, 1});
    Label("Cash", bar, {1, 0.5f}, {-220, 0}, {300, 90}, "12,450", 52, TextAnchor::MiddleLeft);
    Panel("Coin", bar, {1, 0.5f}, {-90, 0}, {60, 60}, "coin_circle", {0.95f, 0.75f, 0.15f, 1});

    auto* gaugeBg =
        Panel("Gauge", root, {1, 0}, {-200, 200}, {280, 280}, "circle", {0.05f, 0.07f, 0.12f, 0.7f});
    auto* ring = Panel("Gauge Fill", gaugeBg->transform(), {0.5f, 0.5f}, {0, 0}, {250, 250}, "ring",
                       {0.2f, 0.9f, 1, 1});
    // The filled radial type goes with the fill amount that Gauge sets every frame.
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = 0;
    auto* speedText = Label("Speed", gaugeBg->transform(), {0.5f, 0.5f}, {0, 0}, {240, 160}, "0", 50,
                            TextAnchor::MiddleCenter);
    auto* gauge = gaugeBg->gameObject()->AddComponent<Gauge>();
    // All three references are set right after the component is added; Gauge does not search for
    // them itself.
    gauge->fill = ring;
    gauge->label = speedText;
    gauge->car = driver;

    // The arrows are pictures only: no button or handler is attached to them here.
    Panel("Left", root, {0, 0}, {150, 150}, {170, 170}, "arrow_left", {1, 1, 1, 0.85f});
    Panel("Right", root, {0, 0}, {360, 150}, {170, 170}, "arrow_right", {1, 1, 1, 0.85f});

    auto* btnImg =
        Panel("Horn Button", root, {0.5f, 0}, {0, 120}, {360, 110}, "button", {0.95f, 0.45f, 0.1f, 1});
    auto* btn = btnImg->gameObject()->AddComponent<Button>();
    Label("Horn Label", btnImg->transform(), {0.5f, 0.5f}, {0, 0}, {340, 100}, "HORN", 48,
          TextAnchor::MiddleCenter)
        ->fontStyle = FontStyle::Bold;
    btn->onClick.AddListener(btn, [] {
        AudioManager::Play("ButtonClick-demo");
        AudioManager::Play("Horn");
    });
    btnImg->gameObject()->AddComponent<Outline>()->effectDistance = {3, -3};

    Label("Hint", root, {0.5f, 0}, {0, 30}, {1400, 50},
          "Arrows or WASD drive, H sounds the horn, <color=#ffcc33>Escape</color> quits", 30,
          TextAnchor::MiddleCenter, {1, 1, 1, 0.8f});
}

void BuildDemo(Scene&) {
    // Only names and lengths are given here. For a clip without samples, ClipCache::Get
    // synthesises the sound from these two. Registration comes first because the builders below
    // look clips up by name.
    AudioClip::Register("Demo Engine Sound", 2.0f);
    AudioClip::Register("Demo Soundtrack", 16.0f);
    AudioClip::Register("ButtonClick", 0.06f);
    AudioClip::Register("Horn", 0.6f);

    // Light: a low evening sun and a dusky sky.
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    // A directional light is defined by its rotation alone, so no position is set.
    sun->transform()->SetRotation(Quaternion::Euler(35, -30, 0));
    sun->color = {1, 0.85f, 0.7f, 1};
    sun->intensity = 0.75f;

    BuildDemoRoad();
    DemoDriver* driver = BuildDemoCars();
    BuildDemoCamera(driver->transform());
    BuildDemoUi(driver);
}

class QuitOnCancel : public Behaviour {
public:
    void Update() override {
        if (Input::GetButtonDown("Cancel")) Application::Quit();
    }
};

}  // namespace

void RegisterDemoScene(int buildIndex) {
    int index = buildIndex;
    // If the wanted index is taken, the search starts at 90: with 0 and 90 in use, the demo gets
    // 91.
    if (SceneManager::HasScene(index))
        for (index = 90; SceneManager::HasScene(index); ++index) {
        }
    // The objects are created inside the callback, so registering the scene does not itself build
    // the road or the cars.
    SceneManager::RegisterScene(index, kDemoSceneName, [](Scene& s) {
        BuildDemo(s);
        GameObject::Create("Demo Controls")->AddComponent<QuitOnCancel>();
    });
}

}  // namespace window
