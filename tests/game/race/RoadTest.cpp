// The endless road: the chain the pool builds, how a piece is measured, when a piece moves to the
// front, and a long drive that never finds the road open ahead.
#include <algorithm>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/KX_LightBox.h"
#include "game/race/KX_SetLightmapsManually.h"
#include "tests/game/race/TrafficTestRig.h"

using namespace engine;
using traffic_test::TrafficTest;

namespace {

struct Piece {
    float start, end;
};

// The copies of the chain, front to back, as z ranges.
std::vector<Piece> Pieces(const KX_RoadPooling& road) {
    std::vector<Piece> out;
    for (size_t i = 0; i < road.roads.size(); ++i) {
        if (!road.roads[i]) continue;
        float z = road.roads[i]->transform()->position().z;
        out.push_back({z, z + road.roadLength[i % road.roadLength.size()]});
    }
    std::sort(out.begin(), out.end(), [](const Piece& a, const Piece& b) { return a.start < b.start; });
    return out;
}

// A template made of boxes: {z size, layer} per renderer, the first on the root itself when
// `ownRenderer`.
void RegisterBoxes(const std::string& name, std::vector<std::pair<float, int>> boxes, bool ownRenderer) {
    Prefabs::Register(Prefab{name, [boxes, ownRenderer](GameObject& root) {
                                 for (size_t i = 0; i < boxes.size(); ++i) {
                                     GameObject* go = i == 0 && ownRenderer
                                                          ? &root
                                                          : GameObject::Create("Box", root.transform());
                                     go->layer = boxes[i].second;
                                     auto* r = go->AddComponent<MeshRenderer>();
                                     r->size = {10, 0.2f, boxes[i].first};
                                     r->offset = {0, 0, boxes[i].first * 0.5f};
                                 }
                             }});
}

class RoadTest : public TrafficTest {};

TEST_F(RoadTest, ChainsTheCopiesOfEveryTemplateAndHidesTheTemplates) {
    MakeRoad({scenes::kRoadPlainPrefab, scenes::kRoadLampsPrefab}, -120);
    ASSERT_EQ(road->roadLength, (std::vector<float>{scenes::kRoadPlainLength, scenes::kRoadLampsLength}));
    ASSERT_TRUE(road->allRoads);
    EXPECT_EQ(road->allRoads->name(), "All Roads");
    ASSERT_EQ(road->roads.size(), 10u);
    float z = -120;
    for (size_t i = 0; i < road->roads.size(); ++i) {
        GameObject* copy = road->roads[i].get();
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->name(),
                  std::string(i % 2 ? scenes::kRoadLampsPrefab : scenes::kRoadPlainPrefab) + "(Clone)");
        EXPECT_EQ(copy->transform()->parent(), road->allRoads->transform());
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_NEAR(copy->transform()->position().z, z, 1e-3) << "copy " << i;
        z += road->roadLength[i % 2];
    }
    for (auto& t : road->roadObjects)
        EXPECT_FALSE(t.roadObject->activeSelf());
    EXPECT_EQ(road->index, 0);
}

TEST_F(RoadTest, MeasuresAPieceByItsAsphalt) {
    const int asphalt = scenes::kRoadLayer, other = 0;
    RegisterBoxes("Test Road Union", {{30, other}, {50, asphalt}, {70, asphalt}, {200, other}}, false);
    RegisterBoxes("Test Road Own", {{20, other}, {50, asphalt}}, true);
    RegisterBoxes("Test Road No Asphalt", {{30, other}, {200, other}}, false);
    RegisterBoxes("Test Road Empty", {}, false);
    struct Case {
        const char* prefab;
        float length;
        bool error;
    } cases[] = {
        {"Test Road Union", 70, false},       // the first renderer grown by the asphalt, not the verge
        {"Test Road Own", 50, false},         // the root's own renderer is the start, never grown by
        {"Test Road No Asphalt", 30, false},  // nothing on the asphalt layer: the first renderer
        {"Test Road Empty", 60, true},        // nothing to measure: the manual length
    };
    GameObject* go = GameObject::Create("Road");
    go->SetActive(false);
    road = go->AddComponent<KX_RoadPooling>();
    road->asphaltLayer = LayerMask(1 << asphalt);
    for (const Case& c : cases) {
        LogCapture log;
        GameObject* tmpl = Instantiate(*Prefabs::Find(c.prefab), {0, 0, 500}, Quaternion::identity());
        EXPECT_FLOAT_EQ(road->GetRoadLength(*tmpl), c.length) << c.prefab;
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.error) << c.prefab;
        EXPECT_EQ(tmpl->transform()->position().z, 500);  // the template is left as it stood
    }
    Frames(1);
    // Every measuring clone is gone at once: only the four templates carry the names.
    int clones = 0;
    engine->VisitInHierarchyOrder(true,
                                  [&](GameObject& obj) { clones += obj.name().rfind("Test Road", 0) == 0; });
    EXPECT_EQ(clones, 4);
}

TEST_F(RoadTest, APieceMovesToTheFrontOnceTheCameraIsTwoLengthsPastIt) {
    MakeRoad({scenes::kRoadPlainPrefab}, 0);
    const float L = scenes::kRoadPlainLength;
    GameObject* first = road->roads[0].get();
    struct Case {
        float camZ;
        float firstZ;
    } cases[] = {{0, 0}, {2 * L, 0}, {2 * L + 0.01f, road->roads.size() * L}};  // to the chain's front
    for (const Case& c : cases) {
        SetCameraZ(c.camZ);
        Frames(1);
        EXPECT_NEAR(first->transform()->position().z, c.firstZ, 1e-3) << "camera at " << c.camZ;
    }
}

TEST_F(RoadTest, WithoutACameraTheRoadStays) {
    MakeRoad({scenes::kRoadPlainPrefab}, 0);
    DestroyImmediate(camera->gameObject());
    auto before = Pieces(*road);
    Frames(3);
    auto after = Pieces(*road);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].start, after[i].start);
}

// The race scene's road of two piece lengths, driven for 10 km at each reach the settings give it:
// from behind the camera to far ahead, every piece begins exactly where the one before it ends, and
// the road never ends nearer than its reach.
TEST_F(RoadTest, TheRoadNeverShowsAGapAfterTenKilometres) {
    for (float reach : {400.0f, 1200.0f}) {
        KX_RoadPooling::keepAhead = reach;
        LoadRoadScene();
        KX_RoadPooling::keepAhead = 400;
        ASSERT_TRUE(road);
        ASSERT_GT(road->roadLength.size(), 1u);
        EXPECT_NE(road->roadLength[0], road->roadLength[1]);
        const float speed = 70, dt = 1.0f / 30;
        float z = 0, leastAhead = 1e9f;
        while (z < 10000) {
            z += speed * dt;
            SetCameraZ(z);
            engine->Step(dt);
            auto pieces = Pieces(*road);
            ASSERT_LE(pieces.front().start, z - 20) << "at " << z;
            for (size_t i = 1; i < pieces.size(); ++i)
                ASSERT_NEAR(pieces[i].start, pieces[i - 1].end, 1e-2) << "at " << z << ", piece " << i;
            leastAhead = std::min(leastAhead, pieces.back().end - z);
        }
        EXPECT_GE(leastAhead, reach) << "the road reaches " << reach << " m ahead";
        EXPECT_LT(leastAhead, reach + 2 * scenes::kRoadPlainLength) << "and not much further";
    }
}

// A car grinding along a barrier of the race road: at every physics step its sideways speed and yaw
// rate are taken away and it is pushed back towards the road; a body without a vehicle controller
// is left alone.
TEST_F(RoadTest, BarriersPushCarsBackOntoTheRoad) {
    Instantiate(*Prefabs::Find(scenes::kRoadPlainPrefab), {0, 0, 0}, Quaternion::identity());
    struct Case {
        float x;         // where the car rubs the barrier
        float sideways;  // its sideways speed into the barrier
        float push;      // the direction it is pushed in
    } cases[] = {{scenes::kRoadHalfWidth, 3, -1}, {-scenes::kRoadHalfWidth, -3, 1}};
    for (const Case& c : cases) {
        MakeCar({c.x, 1, 40});
        body->velocity = {c.sideways, 0, 20};
        body->angularVelocity = {0.2f, 0.5f, 0.5f};
        Step();  // the car enters the barrier's trigger; it is pushed from the next step on
        for (int i = 0; i < 15; ++i) {
            Step();
            EXPECT_EQ(body->velocity.x, 0) << "step " << i;
            EXPECT_EQ(body->angularVelocity.y, 0);
            EXPECT_EQ(body->angularVelocity.z, 0);
            EXPECT_NE(body->angularVelocity.x, 0);
            EXPECT_GT(body->velocity.z, 19);
        }
        EXPECT_GT((car->transform()->position().x - c.x) * c.push, 0.05f) << "pushed back onto the road";
        Destroy(car->gameObject());
        Frames(1);
    }

    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({scenes::kRoadHalfWidth, 1, 40});
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->useGravity = false;
    crate->AddComponent<BoxCollider>();
    rb->velocity = {3, 0, 0};
    Step();
    Step();
    EXPECT_NEAR(rb->velocity.x, 3, 0.1f);
}

TEST_F(RoadTest, ALampBoxGlowsWithItsLight) {
    struct Case {
        bool light, box;
    } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const Case& c : cases) {
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->SetActive(false);
        if (c.light) {
            auto* light = lamp->AddComponent<Light>();
            light->color = {1, 0.5f, 0.25f, 1};
            light->intensity = 2;
        }
        MeshRenderer* box = nullptr;
        if (c.box) box = GameObject::Create("Box", lamp->transform())->AddComponent<MeshRenderer>();
        lamp->AddComponent<KX_LightBox>();
        lamp->SetActive(true);
        Frames(1);
        if (box) {
            Color want = c.light ? Color{2, 1, 0.5f, 2} : Color::white();
            EXPECT_EQ(box->material().GetColor("_BaseColor"), want);
            EXPECT_EQ(box->material().GetColor("_EmissionColor"), want) << c.light;
        }
    }
}

TEST_F(RoadTest, CopiesOfAPieceTakeItsLightmapSlots) {
    GameObject* piece =
        Instantiate(*Prefabs::Find(scenes::kRoadLampsPrefab), {0, 0, 0}, Quaternion::identity());
    auto renderers = piece->GetComponentsInChildren<Renderer>(true);
    for (size_t i = 0; i < renderers.size(); ++i) {
        renderers[i]->lightmapIndex = static_cast<int>(i % 3);
        renderers[i]->lightmapScaleOffset = {0.5f, 0.5f, 0.1f * static_cast<float>(i), 0};
    }
    GameObject* copy = Instantiate(*piece);
    KX_SetLightmapsManually::AlignLightmaps(*piece, *copy);
    auto copied = copy->GetComponentsInChildren<Renderer>(true);
    ASSERT_EQ(copied.size(), renderers.size());
    for (size_t i = 0; i < copied.size(); ++i) {
        EXPECT_EQ(copied[i]->lightmapIndex, renderers[i]->lightmapIndex);
        EXPECT_EQ(copied[i]->lightmapScaleOffset.z, renderers[i]->lightmapScaleOffset.z);
    }
    // A target with more renderers than its reference keeps the rest as they are (and says so).
    LogCapture log;
    KX_SetLightmapsManually::AlignLightmaps(*GameObject::Create("Empty"), *copy);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "renderers"));
    EXPECT_EQ(copied.back()->lightmapIndex, renderers.back()->lightmapIndex);
}

}  // namespace
