/*
 * Turns a level's distance objective into gates on the road. PlanCourse works out the positions
 * without touching the scene; BuildCourse registers the templates, places one gate per position
 * under the level and writes the gate list and counters back to it. The templates share BuildGate
 * for posts, banner and trigger, then put CheckPoint or FinishLine on the same root object that
 * carries the trigger. A level without a distance objective gets an empty plan and is left
 * untouched.
 */
#include "scenes/race/CheckPointCourse.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/CheckPoint.h"
#include "game/race/FinishLine.h"
#include "game/race/TheLevel.h"
#include "scenes/race/RoadPrefabs.h"
#include "scenes/race/TrafficPrefabs.h"

using namespace engine;

namespace scenes {

namespace {

// Deep enough along the road that no step of a fast car, nor the 10 m hop of the stuck recovery,
// jumps over it.
constexpr float kTriggerDepth = 24;
constexpr float kGateHeight = 6;

GameObject* Mesh(Transform* parent, const char* name, Vector3 pos, Vector3 size, Color color) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->size = size;
    r->castShadows = false;
    r->materials = {Material::Colored(name, color)};
    return go;
}

// A gate across the road: two posts, a banner, and the trigger volume.
void BuildGate(GameObject& root, Color banner, bool chequered) {
    root.layer = kRoadLayer;
    // The posts stand 0.9 m outside the road edge on either side, and the banner spans exactly
    // from post to post.
    const float half = kRoadHalfWidth + 0.9f;
    for (float s : {-1.0f, 1.0f})
        Mesh(root.transform(), "Gate Post", {s * half, kGateHeight * 0.5f, 0}, {0.4f, kGateHeight, 0.4f},
             banner);
    GameObject* top =
        Mesh(root.transform(), "Banner", {0, kGateHeight - 0.5f, 0}, {half * 2, 1, 0.2f}, banner);
    if (chequered) {
        // Sixteen squares of half / 8 fill the banner's width of 2 * half. Odd ones sit in the
        // upper half and even ones in the lower, and the background shows between them. The
        // banner's face is at z = -0.1, so -0.11 puts the squares just in front of it.
        for (int i = 0; i < 16; ++i)
            Mesh(top->transform(), "Square", {-half + (i + 0.5f) * half / 8, (i % 2) * 0.5f - 0.25f, -0.11f},
                 {half / 8, 0.5f, 0.01f}, Color::black());
        // Each step covers one column of the road but only one of two rows: even columns are white
        // at z = 0, odd ones black at z = 0.5. The slight height keeps the tiles above y = 0.
        for (int i = 0; i < 16; ++i)
            Mesh(root.transform(), "Line",
                 {-kRoadHalfWidth + (i + 0.5f) * kRoadHalfWidth / 8, 0.012f, (i % 2) * 0.5f},
                 {kRoadHalfWidth / 8, 0.01f, 0.5f}, i % 2 ? Color::black() : Color::white());
    }
    auto* trigger = root.AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = {0, kGateHeight * 0.5f, 0};
    // Centred on the gate, so it reaches 12 m before and 12 m past the banner; a car touches it
    // before it is under the gate.
    trigger->size = {kRoadHalfWidth * 2, kGateHeight, kTriggerDepth};
}

void BuildCheckPoint(GameObject& root, bool isFinal) {
    BuildGate(root, isFinal ? Color{0.95f, 0.75f, 0.1f, 1} : Color{0.1f, 0.75f, 0.3f, 1}, isFinal);
    GameObject* icon =
        Mesh(root.transform(), "Checkpoint Icon", {0, kGateHeight + 0.8f, 0}, {1, 1, 0.1f}, Color::white());
    auto* cp = root.AddComponent<CheckPoint>();
    cp->checkpointIcon = icon;
    cp->addTime = kCheckPointTime;
    cp->isFinal = isFinal;
}

GameObject* Place(const char* prefab, float z, Transform* parent) {
    const Prefab* p = Prefabs::Find(prefab);
    if (!p) {
        Log::Error("The course has no template \"{0}\"", prefab);
        return nullptr;
    }
    return Instantiate(*p, {0, 0, z}, Quaternion::identity(), parent);
}

}  // namespace

CoursePlan PlanCourse(const TheLevel& level) {
    CoursePlan plan;
    // Written as !(x > 0) so that zero, negative and NaN distances all give the empty plan, whose
    // end is None.
    if (!level.countDistance || !(level.distanceToCover > 0)) return plan;
    // Kilometres to metres: 2 gives endZ = 2000. The loop below then stops short of 1700, leaving
    // checkpoints at 600 and 1200 and dropping the one at 1800.
    plan.endZ = level.distanceToCover * 1000;
    plan.end = level.isTwoWay ? CoursePlan::End::FinishLine : CoursePlan::End::FinalCheckPoint;
    // Keep a checkpoint clear of the end so the two gates never stand on top of each other.
    for (float z = kCheckPointSpacing; z < plan.endZ - kCheckPointSpacing * 0.5f; z += kCheckPointSpacing)
        plan.checkpoints.push_back(z);
    return plan;
}

void RegisterCheckPointPrefabs() {
    static bool done = false;
    if (done) return;
    done = true;
    Prefabs::Register(Prefab{kCheckPointPrefab, [](GameObject& root) { BuildCheckPoint(root, false); }});
    Prefabs::Register(Prefab{kFinalCheckPointPrefab, [](GameObject& root) { BuildCheckPoint(root, true); }});
    Prefabs::Register(Prefab{kFinishLinePrefab, [](GameObject& root) {
                                 BuildGate(root, {0.9f, 0.9f, 0.9f, 1}, true);
                                 root.AddComponent<FinishLine>();
                             }});
}

void BuildCourse(TheLevel& level) {
    RegisterCheckPointPrefabs();
    CoursePlan plan = PlanCourse(level);
    // Leaves before the list is cleared, so a level without a course keeps its CheckPoints and
    // counters.
    if (plan.end == CoursePlan::End::None) return;
    Transform* parent = level.transform();
    level.CheckPoints.clear();
    for (float z : plan.checkpoints)
        if (GameObject* cp = Place(kCheckPointPrefab, z, parent)) level.CheckPoints.emplace_back(cp);
    const char* end =
        plan.end == CoursePlan::End::FinalCheckPoint ? kFinalCheckPointPrefab : kFinishLinePrefab;
    if (GameObject* last = Place(end, plan.endZ, parent)) level.CheckPoints.emplace_back(last);
    // The comparison adds 1 for a final checkpoint and 0 for a finish line, so a finish line is in
    // CheckPoints but not in this count. The count comes from the plan, not from the gates that
    // were placed.
    level.levelCheckpoints =
        static_cast<int>(plan.checkpoints.size()) + (plan.end == CoursePlan::End::FinalCheckPoint);
    level.checkPointIndex = 0;
    level.countCheckpointDistance = true;
}

}  // namespace scenes
