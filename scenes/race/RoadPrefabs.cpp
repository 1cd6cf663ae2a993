/*
 * Defines the two road pieces as templates and registers them under their names. Each template's
 * function fills a root through BuildPiece, which lays asphalt, verges, markings, barriers and,
 * for one kind, lamp posts. The parts share one frame: the piece runs from z = 0 to z = `length`
 * with the driving surface at y = 0, so a full-length box is centred at half the length. Pieces
 * set end to end therefore continue one another.
 */
#include "scenes/race/RoadPrefabs.h"

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/KX_BarrierCollisionProtector.h"
#include "game/race/KX_LightBox.h"
#include "scenes/race/TrafficPrefabs.h"

using namespace engine;

namespace scenes {

namespace {

const Color kAsphalt{0.18f, 0.18f, 0.2f, 1};
const Color kPaint{0.92f, 0.92f, 0.88f, 1};
const Color kSteel{0.62f, 0.64f, 0.66f, 1};
const Color kVerge{0.28f, 0.45f, 0.2f, 1};

// `pos` is the box's centre, not its corner. The mesh is only a picture: what should collide gets
// its own BoxCollider.
GameObject* Mesh(Transform* parent, const char* name, Vector3 pos, Vector3 size, Color color,
                 PrimitiveMesh mesh = PrimitiveMesh::Box) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->castShadows = false;
    r->materials = {Material::Colored(name, color)};
    return go;
}

void Barrier(GameObject& root, float length, KX_BarrierCollisionProtector::CollisionSide side) {
    const bool left = side == KX_BarrierCollisionProtector::CollisionSide::Left;
    const float s = left ? -1.0f : 1.0f;
    GameObject* barrier = GameObject::Create(left ? "Barrier Left" : "Barrier Right", root.transform());
    barrier->layer = kRoadLayer;
    barrier->transform()->SetLocalPosition({s * (kRoadHalfWidth + 0.4f), 0, 0});
    Mesh(barrier->transform(), "Barrier Wall", {0, 0.45f, length * 0.5f}, {0.4f, 0.9f, length}, kSteel);
    // The trigger reaches from the asphalt edge outwards; a car touching it is pushed back in.
    auto* trigger = barrier->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    // The barrier stands 0.4 outside the asphalt edge. A centre 0.6 further out and a width of 2
    // put the trigger's inner face at 0.4 + 0.6 - 1 = 0, exactly on the edge.
    trigger->center = {s * 0.6f, 1.5f, length * 0.5f};
    trigger->size = {2.0f, 3.0f, length};
    barrier->AddComponent<KX_BarrierCollisionProtector>()->collisionSide = side;
}

void LaneMarkings(GameObject& root, float length) {
    GameObject* marks = GameObject::Create("Lane Markings", root.transform());
    for (float x : {-kRoadHalfWidth + 0.4f, kRoadHalfWidth - 0.4f})
        Mesh(marks->transform(), "Edge Line", {x, 0.01f, length * 0.5f}, {0.15f, 0.01f, length}, kPaint);
    // Dashes between the lanes, 4 m painted and 6 m free: the piece lengths are whole periods, so
    // the pattern runs on across the seams.
    for (int lane = 0; lane < 3; ++lane) {
        float x = (kLaneX[lane] + kLaneX[lane + 1]) * 0.5f;
        bool divider = lane == 1;  // the middle line parts the two directions of a two-way race
        // A dash is centred at z + 2, so the first covers 3 to 7 and the next 13 to 17. On a piece
        // 20 long, 3 stay free at the end and join the 3 at the next piece's start to make the
        // usual gap of 6.
        for (float z = 3; z < length; z += 10)
            Mesh(marks->transform(), divider ? "Divider" : "Dash", {x, 0.01f, z + 2},
                 {divider ? 0.25f : 0.15f, 0.01f, 4}, divider ? Color{0.95f, 0.8f, 0.2f, 1} : kPaint);
    }
}

void LampPost(GameObject& root, float z, float side) {
    GameObject* post = GameObject::Create("Lamp Post", root.transform());
    post->transform()->SetLocalPosition({side * (kRoadHalfWidth + 1.5f), 0, z});
    Mesh(post->transform(), "Pole", {0, 4, 0}, {0.2f, 8, 0.2f}, kSteel, PrimitiveMesh::Cylinder);
    Mesh(post->transform(), "Arm", {-side * 1.2f, 7.9f, 0}, {2.4f, 0.15f, 0.15f}, kSteel);
    GameObject* head = GameObject::Create("Lamp", post->transform());
    // The arm reaches back over the road: the lamp ends up at 1.5 - 2.3 = -0.8 from the asphalt
    // edge, that is 0.8 inside it.
    head->transform()->SetLocalPosition({-side * 2.3f, 7.7f, 0});
    auto* light = head->AddComponent<Light>();
    light->type = LightType::Spot;
    light->color = {1, 0.85f, 0.6f, 1};
    light->intensity = 1.2f;
    light->range = 25;
    light->spotAngle = 100;
    // Turned to shine straight down; the lamp box hangs under this turned object, so its 0.2 along
    // z becomes its height.
    head->transform()->SetLocalEulerAngles({90, 0, 0});
    Mesh(head->transform(), "Lamp Box", {}, {0.6f, 0.6f, 0.2f}, {1, 0.85f, 0.6f, 1});
    head->AddComponent<KX_LightBox>();
}

void BuildPiece(GameObject& root, float length, bool lamps) {
    // The asphalt alone decides the piece's length; verges and rails only dress it.
    GameObject* asphalt = Mesh(root.transform(), "Asphalt", {0, -0.15f, length * 0.5f},
                               {kRoadHalfWidth * 2, 0.3f, length}, kAsphalt);
    asphalt->layer = kRoadLayer;
    auto* ground = asphalt->AddComponent<BoxCollider>();
    ground->size = {kRoadHalfWidth * 2, 0.3f, length};
    for (float s : {-1.0f, 1.0f})
        Mesh(root.transform(), "Verge", {s * (kRoadHalfWidth + 6), -0.2f, length * 0.5f}, {12, 0.2f, length},
             kVerge);
    LaneMarkings(root, length);
    Barrier(root, length, KX_BarrierCollisionProtector::CollisionSide::Left);
    Barrier(root, length, KX_BarrierCollisionProtector::CollisionSide::Right);
    if (lamps) {
        // Posts at a quarter and three quarters, on opposite sides, keep the spacing at half a
        // length across the seam between two lamp pieces too.
        LampPost(root, length * 0.25f, -1);
        LampPost(root, length * 0.75f, 1);
    }
}

}  // namespace

void RegisterRoadPrefabs() {
    // RegisterRoadAndTraffic runs at start-up and again with each scene build, so later calls must
    // do nothing.
    static bool done = false;
    if (done) return;
    done = true;
    Prefabs::Register(
        Prefab{kRoadPlainPrefab, [](GameObject& root) { BuildPiece(root, kRoadPlainLength, false); }});
    Prefabs::Register(
        Prefab{kRoadLampsPrefab, [](GameObject& root) { BuildPiece(root, kRoadLampsLength, true); }});
}

}  // namespace scenes
