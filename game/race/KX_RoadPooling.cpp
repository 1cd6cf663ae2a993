/*
 * Builds an endless road once and then recycles it as the camera advances. On creation it measures
 * each template, works out how many rounds of copies are needed, clones them and lines the clones
 * up along z, and from then on each frame only moves pieces from the back to the front. The copies
 * and the measured lengths are tied together by order alone: copy i belongs to template i modulo
 * the template count. A copy that could not be made therefore keeps an empty place in the list.
 */
#include "game/race/KX_RoadPooling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FindCached.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/race/KX_SetLightmapsManually.h"

using namespace engine;

namespace {

// Grows b to the smallest box holding both. Spans of 0 to 10 and 8 to 30 on one axis give centre
// 15 and extent 15, since extents are half sizes.
void Encapsulate(Bounds& b, const Bounds& o) {
    Vector3 lo = b.min(), hi = b.max(), olo = o.min(), ohi = o.max();
    lo = {std::min(lo.x, olo.x), std::min(lo.y, olo.y), std::min(lo.z, olo.z)};
    hi = {std::max(hi.x, ohi.x), std::max(hi.y, ohi.y), std::max(hi.z, ohi.z)};
    b.center = (lo + hi) * 0.5f;
    b.extents = (hi - lo) * 0.5f;
}

}  // namespace

KX_RoadPooling* KX_RoadPooling::Instance() {
    return engine::FindCached(_instance);
}

void KX_RoadPooling::Awake() {
    CreateRoads();
}

void KX_RoadPooling::Update() {
    AnimateRoads();
}

// The cache is dropped only if it still points here, so a pool destroyed late does not clear the
// entry of another one.
void KX_RoadPooling::OnDestroy() {
    if (_instance == this) _instance.reset();
}

float KX_RoadPooling::GetRoadLength(GameObject& roadTemplate) {
    GameObject* clone = Instantiate(roadTemplate);
    if (!clone) {
        Log::Error("Road piece {0} cannot be measured; using {1} m", roadTemplate.name(), manualRoadLength);
        return manualRoadLength;
    }
    // The measured size is read along the world's z axis, so the clone must stand unrotated; a
    // turned piece would report a wrong length.
    clone->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    std::vector<Renderer*> renderers;
    for (Renderer* r : clone->GetComponentsInChildren<Renderer>(true))
        if (!r->isParticleOrTrail()) renderers.push_back(r);
    float length = manualRoadLength;
    if (renderers.empty()) {
        Log::Error("Road piece {0} has no renderer; using {1} m", roadTemplate.name(), manualRoadLength);
    } else {
        Renderer* own = clone->GetComponent<Renderer>();
        // The first renderer starts the box whatever its layer is, so some length results even
        // when no mesh is on the asphalt layer.
        Bounds bounds = renderers.front()->bounds();
        for (Renderer* r : renderers) {
            if (r == own) continue;
            int layer = r->gameObject()->layer;
            // The mask must equal this one layer's bit. The range test keeps the shift defined.
            if (layer >= 0 && layer < 32 && asphaltLayer.value == (1 << layer))
                Encapsulate(bounds, r->bounds());
        }
        length = bounds.size().z;
    }
    DestroyImmediate(clone);
    return length;
}

void KX_RoadPooling::CreateRoads() {
    roadLength.clear();
    for (auto& entry : roadObjects) {
        GameObject* tmpl = entry.roadObject.get();
        float length = manualRoadLength;
        if (automaticRoadLength && tmpl) length = GetRoadLength(*tmpl);
        // Written as a negation so that NaN is caught along with zero and negative lengths.
        if (!(length > 0)) {
            Log::Error("Road piece {0} measures {1} m; using {2} m",
                       tmpl ? tmpl->name() : std::string("(none)"), length, manualRoadLength);
            length = manualRoadLength;
        }
        roadLength.push_back(length);
    }

    allRoads = GameObject::Create("All Roads");
    roads.clear();
    // A piece is moved on once the camera is two of its lengths past its start, so the chain keeps
    // its whole length less two pieces ahead of the camera.
    float round = 0, longest = 0;
    for (float l : roadLength) {
        round += l;
        longest = std::max(longest, l);
    }
    int copies = roadAmountInPool;
    // One 60 m template with keepAhead 400 needs (400 + 120) / 60 = 8.67, so 9 copies, even if the
    // pool asks for 5. The finite test matters because converting an infinite value to int is
    // undefined.
    if (round > 0 && std::isfinite(keepAhead))
        copies = std::max(copies, static_cast<int>(std::ceil((keepAhead + 2 * longest) / round)));
    for (int copy = 0; copy < copies; ++copy) {
        for (size_t t = 0; t < roadObjects.size(); ++t) {
            GameObject* tmpl = roadObjects[t].roadObject.get();
            GameObject* clone = tmpl ? Instantiate(*tmpl) : nullptr;
            if (!clone) {
                // Keep the list aligned with the templates so that copy i still has template i % n.
                Log::Error("Road piece template {0} is missing; its copy is left out", t);
                roads.emplace_back();
                continue;
            }
            clone->transform()->SetPositionAndRotation(tmpl->transform()->position(),
                                                       tmpl->transform()->rotation());
            roads.emplace_back(clone);
            KX_SetLightmapsManually::AlignLightmaps(*tmpl, *clone);
            clone->transform()->SetParent(allRoads->transform(), true);
        }
    }

    // Chain the copies: each one starts where the one before it ends.
    for (size_t i = 1; i < roads.size(); ++i) {
        GameObject* road = roads[i].get();
        GameObject* prev = roads[i - 1].get();
        if (!road || !prev) continue;
        Vector3 p = road->transform()->position();
        road->transform()->SetPosition({0, p.y, prev->transform()->position().z + LengthOfCopy(i - 1)});
    }

    // The first copy stays exactly where its template stands, so the template must be switched off
    // or both would occupy the same place.
    for (auto& entry : roadObjects)
        if (GameObject* tmpl = entry.roadObject.get(); tmpl && tmpl->activeSelf()) tmpl->SetActive(false);
    index = 0;
}

float KX_RoadPooling::LengthOfCopy(size_t i) const {
    if (roadLength.empty()) return manualRoadLength;
    return roadLength[i % roadLength.size()];
}

// Gives minus infinity when no copy is alive; AnimateRoads asks only while it holds a live piece.
float KX_RoadPooling::FrontZ() const {
    float front = -Mathf::Infinity;
    for (size_t i = 0; i < roads.size(); ++i)
        if (GameObject* road = roads[i].get())
            front = std::max(front, road->transform()->position().z + LengthOfCopy(i));
    return front;
}

void KX_RoadPooling::AnimateRoads() {
    Camera* cam = MainCamera();
    if (!cam || roads.empty()) return;
    float camZ = cam->transform()->position().z;
    for (size_t i = 0; i < roads.size(); ++i) {
        // index runs in step with i and is advanced before the empty-place test, so a hole cannot
        // shift the lengths of later pieces. The list holds whole rounds, so index is back at its
        // starting value after each pass.
        float length = LengthOfCopy(index);
        index = roadLength.empty() ? 0 : (index + 1) % static_cast<int>(roadLength.size());
        GameObject* road = roads[i].get();
        if (!road) continue;
        Vector3 p = road->transform()->position();
        // A 60 m piece starting at z = 0 moves once the camera is past 120, when its end is
        // already 60 m behind. FrontZ is worked out anew for each move, so two pieces moved in one
        // pass line up instead of overlapping.
        if (camZ > p.z + 2 * length) {
            // Appending at the chain's front keeps it closed also when the pieces differ in length.
            road->transform()->SetPosition({0, p.y, FrontZ()});
        }
    }
}

Camera* KX_RoadPooling::MainCamera() {
    return Camera::main(camera_);
}
