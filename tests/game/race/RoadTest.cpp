// The endless road: the chain the pool builds, how a piece is measured, when a piece moves to the
// front, and a long drive that never finds the road open ahead.
#include <algorithm>

#include "engine/render/MeshRenderer.h"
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
    } cases[] = {{0, 0}, {2 * L, 0}, {2 * L + 0.01f, 5 * L}};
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

// The race scene's road of two piece lengths, driven for 10 km: from behind the camera to far
// ahead, every piece begins exactly where the one before it ends.
TEST_F(RoadTest, TheRoadNeverShowsAGapAfterTenKilometres) {
    LoadRoadScene();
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
    EXPECT_GE(leastAhead, 400) << "the traffic band reaches 400 m ahead";
}

}  // namespace
