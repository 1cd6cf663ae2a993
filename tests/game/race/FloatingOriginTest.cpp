// The floating origin: when the player car reaches zLimit, the car, the road, the traffic, the
// camera and the level's course move back together, and nothing that follows them notices.
#include <algorithm>
#include <cmath>

#include "engine/vehicle/VehicleSpawner.h"
#include "game/race/CheckPoint.h"
#include "game/race/FinishLine.h"
#include "game/race/KX_CarCamera.h"
#include "game/race/KX_FixFloatingOrigin.h"
#include "tests/game/race/TrafficTestRig.h"

using namespace engine;
using traffic_test::TrafficTest;

namespace {

class FloatingOriginTest : public TrafficTest {
protected:
    // The race stage on the race scene's road: controller, a player car registered as the player
    // vehicle, the camera behind it. No traffic unless asked for.
    void Stage(bool traffic, std::function<const TheLevel*()> extra = {}, float height = 1) {
        LoadRoadScene(extra);
        if (!traffic) pool->trafficCars.clear();
        origin = FindObjectOfType<KX_FixFloatingOrigin>();
        ASSERT_TRUE(origin);
        MakeController();
        MakeCar({1.75f, height, 0});
        car->gameObject()->tag = "Player";
        VehicleSpawner::RegisterPlayerVehicle(vc);
        Follow();
    }
    void Follow() { camera->transform()->SetPosition(car->transform()->position() + Vector3{0, 3, -6}); }
    // Frames with the camera behind the car; counts the shifts (the car jumping back).
    int Drive(float seconds, const std::function<void()>& each = {}) {
        int shifts = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            float before = car->transform()->position().z;
            Follow();
            engine->Step(1.0f / 60);
            if (car->transform()->position().z < before - 500) ++shifts;
            if (each) each();
        }
        return shifts;
    }
    // Position of everything that must keep its place relative to the car.
    std::vector<Vector3> Relative() const {
        std::vector<Vector3> out;
        Vector3 at = car->transform()->position();
        for (auto& c : pool->_trafficCars)
            if (c && c->gameObject()->activeInHierarchy()) out.push_back(c->transform()->position() - at);
        for (auto& r : road->roads)
            out.push_back(r->transform()->position() - at);
        out.push_back(camera->transform()->position() - at);
        for (CheckPoint* cp : FindObjectsOfType<CheckPoint>(true))
            out.push_back(cp->transform()->position() - at);
        for (FinishLine* fl : FindObjectsOfType<FinishLine>(true))
            out.push_back(fl->transform()->position() - at);
        return out;
    }
    void ExpectRoadClosedAroundTheCar() {
        std::vector<std::pair<float, float>> pieces;
        for (size_t i = 0; i < road->roads.size(); ++i) {
            float z = road->roads[i]->transform()->position().z;
            pieces.push_back({z, z + road->roadLength[i % road->roadLength.size()]});
        }
        std::sort(pieces.begin(), pieces.end());
        float z = car->transform()->position().z;
        EXPECT_LT(pieces.front().first, z - 10);
        EXPECT_GT(pieces.back().second, z + 400);
        for (size_t i = 1; i < pieces.size(); ++i)
            EXPECT_NEAR(pieces[i].first, pieces[i - 1].second, 1e-2);
    }

    KX_FixFloatingOrigin* origin = nullptr;
};

const TheLevel* CourseLevel(float km) {
    auto* level = GameObject::Create("Course Level")->AddComponent<TheLevel>();
    level->countDistance = true;
    level->distanceToCover = km;
    level->isTwoWay = true;  // its course ends at a finish line
    return level;
}

TEST_F(FloatingOriginTest, ShiftsWhenThePlayerCarReachesTheLimit) {
    Stage(false);  // the race need not run (nor the car move) for the shift
    struct Case {
        float z;
        bool registered;
        bool shifts;
    } cases[] = {{999.9f, true, false}, {1000, true, true}, {1500, false, false}, {1000.5f, true, true}};
    for (const Case& c : cases) {
        if (c.registered)
            VehicleSpawner::RegisterPlayerVehicle(vc);
        else
            VehicleSpawner::DeRegisterPlayerVehicle();
        body->velocity = Vector3::zero();
        car->transform()->SetPosition({1.75f, 1, c.z});
        Follow();
        Frames(1);
        EXPECT_NEAR(car->transform()->position().z, c.shifts ? c.z - 1000 : c.z, 1e-3) << c.z;
    }
}

TEST_F(FloatingOriginTest, CourseObjectsKeepTheirOrderAmongTheirSiblingsThroughAShift) {
    Stage(false);
    // Made in one order, standing in another: the shift takes them in the order they stand.
    GameObject* course = GameObject::Create("Course");
    std::vector<std::string> made;
    for (const char* name : {"a", "b", "c"}) {
        GameObject* go = GameObject::Create(name, course->transform());
        go->AddComponent<CheckPoint>();
        go->transform()->SetPosition({0, 0, 1200});
    }
    GameObject::Create("line", course->transform())->AddComponent<FinishLine>();
    course->transform()->Find("a")->SetSiblingIndex(2);  // b, c, a, line
    auto order = [&] {
        std::vector<std::string> names;
        for (Transform* t : course->transform()->children())
            names.push_back(t->gameObject()->name());
        return names;
    };
    const std::vector<std::string> before = order();
    ASSERT_EQ(before, (std::vector<std::string>{"b", "c", "a", "line"}));
    car->transform()->SetPosition({1.75f, 1, 1000});
    Follow();
    Frames(1);
    EXPECT_EQ(order(), before);
    EXPECT_NEAR(course->transform()->Find("a")->position().z, 200, 1e-3);
}

TEST_F(FloatingOriginTest, CarTrafficRoadAndCameraKeepTheirPlacesThroughAShift) {
    Stage(true, {}, 6);  // above the traffic: no hit ends this race early
    StartRace();
    SetSpeed(180);
    Drive(18);  // about 900 m: traffic placed ahead, road pieces moved on
    ASSERT_GT(ActiveCars().size(), 5u);
    ASSERT_LT(car->transform()->position().z, 1000);

    ASSERT_FALSE(car->gameOver);
    auto before = Relative();
    Vector3 at = car->transform()->position(), velocity = body->velocity;
    std::vector<Vector3> trafficVelocity;
    for (KX_TrafficCar* c : ActiveCars())
        trafficVelocity.push_back(c->rigid->velocity);
    float distance = car->distance;

    origin->ResetBack();
    EXPECT_NEAR(car->transform()->position().z, at.z - 1000, 1e-3);
    EXPECT_EQ(body->velocity, velocity);
    auto after = Relative();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR((after[i] - before[i]).magnitude(), 0, 2e-3) << i;
    auto active = ActiveCars();
    for (size_t i = 0; i < active.size(); ++i)
        EXPECT_EQ(active[i]->rigid->velocity, trafficVelocity[i]);

    // The frames after it count the metres driven in them, not the shift.
    float shiftedZ = car->transform()->position().z;
    Frames(6);
    float moved = car->transform()->position().z - shiftedZ;
    EXPECT_NEAR(moved, 5, 0.1f);
    EXPECT_NEAR(car->distance - distance, moved / 1000, 1e-5);

    // The temporary parent is gone and every target hangs where it hung before.
    EXPECT_EQ(GameObject::Find("Parent"), nullptr);
    EXPECT_EQ(pool->container->transform()->parent(), nullptr);
    EXPECT_EQ(road->allRoads->transform()->parent(), nullptr);
    EXPECT_EQ(car->transform()->parent(), nullptr);
    EXPECT_EQ(camera->transform()->parent(), nullptr);
}

// The chase camera's object rides along with the car, also once it has switched itself off.
TEST_F(FloatingOriginTest, TheChaseCamerasObjectShiftsToo) {
    Stage(false);
    Ref<GameObject> chase = GameObject::Create("Chase Camera");
    chase->transform()->SetPosition({0, 4, 990});
    Ref<KX_CarCamera> camera(chase->AddComponent<KX_CarCamera>());
    car->transform()->SetPosition({1.75f, 1, 1000});
    origin->ResetBack();
    EXPECT_NEAR(chase->transform()->position().z, -10, 1e-3);
    camera->SetEnabled(false);
    car->transform()->SetPosition({1.75f, 1, 1000});
    origin->ResetBack();
    EXPECT_NEAR(chase->transform()->position().z, -1010, 1e-3);
    Destroy(chase.get());
    Frames(1);
    origin->ResetBack();  // without a chase camera the rest moves all the same
    EXPECT_NEAR(car->transform()->position().z, -1000, 1e-3);
}

TEST_F(FloatingOriginTest, AThreeKilometreDriveCountsThreeKilometresOnAClosedRoad) {
    Stage(false);
    StartRace();
    SetSpeed(180);
    Frames(1);
    float startZ = car->transform()->position().z, startDistance = car->distance;
    int shifts = Drive(60, [&] { ExpectRoadClosedAroundTheCar(); });
    EXPECT_EQ(shifts, 3);
    float driven = car->transform()->position().z + 1000.0f * shifts - startZ;
    EXPECT_NEAR(car->distance - startDistance, driven / 1000, 2e-3);
    EXPECT_NEAR(driven, 3000, 10);
}

TEST_F(FloatingOriginTest, ADuelWithoutTrafficStillShiftsTheRestTogether) {
    GameData::SetSelectedGameMode(GameData::GameMode::PVP);
    Stage(true);
    StartRace();
    Frames(1);
    ASSERT_FALSE(pool->container);
    auto before = Relative();
    origin->ResetBack();
    auto after = Relative();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR((after[i] - before[i]).magnitude(), 0, 2e-3) << i;
    EXPECT_NEAR(car->transform()->position().z, -1000, 1e-3);
}

// A two-kilometre course: its checkpoints and its finish line lie beyond the first shift and are
// moved with the road, so the car passes them all and the finish line ends the race.
TEST_F(FloatingOriginTest, CheckpointsAndTheFinishLineBeyondTheLimitStayReachable) {
    Prefs::SetInt("gametype", 1);  // free play: no objective can end the race first
    const TheLevel* level = nullptr;
    Stage(false, [&] { return level = CourseLevel(2.0f); });
    ASSERT_TRUE(level);
    ASSERT_EQ(level->CheckPoints.size(), 3u);
    gph->theLevel = const_cast<TheLevel*>(level);
    std::vector<float> added;
    std::vector<int> indexAtPass;
    auto t1 = CheckPoint::OnTimerAddRequest.Add([&](float s) { added.push_back(s); });
    auto t2 = CheckPoint::OnCheckPointPassed.Add([&] { indexAtPass.push_back(level->checkPointIndex); });
    race_test::RaceEvents events;

    StartRace();
    SetSpeed(216);
    int shifts = Drive(45);
    CheckPoint::OnTimerAddRequest.Remove(t1);
    CheckPoint::OnCheckPointPassed.Remove(t2);

    EXPECT_GE(shifts, 1);
    EXPECT_EQ(added, (std::vector<float>{10, 10}));
    EXPECT_EQ(indexAtPass, (std::vector<int>{1, 2}));
    ASSERT_EQ(events.deaths.size(), 1u);
    EXPECT_FALSE(events.deaths[0].failed);
}

}  // namespace
