// Checkpoints and finish lines: who passes them and what a pass does, a pass counting once however
// many colliders of the car enter, the end of a race, and where a level's course stands.
#include <ostream>
#include <string>
#include <vector>

#include "game/race/CheckPoint.h"
#include "game/race/FinishLine.h"
#include "game/race/GameSceneFacade.h"
#include "game/race/Tunnel.h"
#include "scenes/race/CheckPointCourse.h"
#include "tests/game/race/TrafficTestRig.h"

using namespace engine;
using traffic_test::TrafficTest;

namespace {

// Listens to both checkpoint events and tallies what they report, so a test can compare the
// seconds added, the number of passes and the order of the two. Tests call Race() first, because
// Place() hangs its checkpoint under the level that Race() picks.
class CheckPointTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        scenes::RegisterCheckPointPrefabs();
        // The events are static and the handlers capture this fixture, so the tokens are kept for
        // TearDown to remove them by. A handler left behind would write into a destroyed fixture
        // during the next test.
        timeToken_ = CheckPoint::OnTimerAddRequest.Add([this](float s) {
            added.push_back(s);
            order.push_back("time");
        });
        passToken_ = CheckPoint::OnCheckPointPassed.Add([this] {
            ++passes;
            order.push_back("passed");
        });
    }
    void TearDown() override {
        CheckPoint::OnTimerAddRequest.Remove(timeToken_);
        CheckPoint::OnCheckPointPassed.Remove(passToken_);
        TrafficTest::TearDown();
    }

    // A race controller whose level is the one the checkpoints belong to, and the player car.
    TheLevel* Race() {
        MakeController();
        // Place() uses this pointer as parent, and the assertions on checkPointIndex read the same
        // object that the controller now has as its current level.
        level = gph->levels[0].get();
        gph->theLevel = level;
        MakeCar({1.75f, 1, -50});
        car->gameObject()->tag = "Player";
        return level;
    }
    // The height comes from the y of 0 given here and whatever the prefab does with it. Level must
    // be set by then, since its transform is dereferenced.
    CheckPoint* Place(const char* prefab, float z) {
        GameObject* go =
            Instantiate(*Prefabs::Find(prefab), {0, 0, z}, Quaternion::identity(), level->transform());
        return go->GetComponent<CheckPoint>();
    }
    // A collider of an object with that tag, to enter checkpoints with.
    Collider& Visitor(const std::string& tag) {
        // The object is never moved to a checkpoint. Tests hand its collider straight to
        // OnTriggerEnter, so only the tag and the components decide the outcome, not the physics.
        GameObject* go = GameObject::Create("Visitor " + tag);
        go->tag = tag;
        return *go->AddComponent<BoxCollider>();
    }

    TheLevel* level = nullptr;
    std::vector<float> added;
    std::vector<std::string> order;
    int passes = 0;

private:
    EventToken timeToken_ = 0, passToken_ = 0;
};

// One row holds who enters which kind of checkpoint and all that must follow: seconds added, the
// level's checkpoint index, passes reported, whether the object is gone and whether the race ends
// as a lost duel.
struct PassCase {
    const char* tag;
    bool final;
    std::vector<float> added;
    int index;
    int passes;
    bool removed;
    bool failedDuel;
};

// GoogleTest finds this by argument-dependent lookup and prints the row in words when a case
// fails, so it has to stay in the namespace of PassCase.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.tag << (c.final ? " at the final" : " at a checkpoint");
}

class CheckPointPassTest : public CheckPointTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(CheckPointPassTest, WhatAPassDoesDependsOnWhoPassesAndOnTheCheckpoint) {
    const PassCase& c = GetParam();
    Race();
    race_test::RaceEvents events;
    LogCapture log;
    CheckPoint* cp = Place(c.final ? scenes::kFinalCheckPointPrefab : scenes::kCheckPointPrefab, 100);
    // A Ref can be asked after the pass whether the object still exists, which a plain pointer
    // could not tell. The frame after the entry gives a removal time to happen.
    Ref<GameObject> object = cp->gameObject();
    cp->OnTriggerEnter(Visitor(c.tag));
    Frames(1);
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(level->checkPointIndex, c.index);
    EXPECT_EQ(passes, c.passes);
    EXPECT_EQ(log.Count("OnCheckPointPassed"), c.passes);
    EXPECT_EQ(!object, c.removed);
    // Must be fatal, because the next lines index deaths[0]. A passing player expects no entry
    // here, even at the final, as no finish is set up in this test.
    ASSERT_EQ(events.deaths.size(), c.failedDuel ? 1u : 0u);
    if (c.failedDuel) {
        EXPECT_TRUE(events.deaths[0].failed);
        EXPECT_EQ(events.deaths[0].reason, KX_PlayerHandler::LevelFailedReason::PVPLOSE);
    }
}

// A player at a plain checkpoint gains 10 seconds, moves the index from 0 to 1 and removes the
// checkpoint. At the final the pass still counts, but adds no time, leaves the index at 0 and
// keeps the object. An AI car loses the duel for the player at either kind, and an untagged object
// changes nothing.
INSTANTIATE_TEST_SUITE_P(ByVisitor, CheckPointPassTest,
                         ::testing::Values(PassCase{"Player", false, {10}, 1, 1, true, false},
                                           PassCase{"Player", true, {}, 0, 1, false, false},
                                           PassCase{"AI", false, {}, 0, 0, false, true},
                                           PassCase{"AI", true, {}, 0, 0, false, true},
                                           PassCase{"Untagged", false, {}, 0, 0, false, false},
                                           PassCase{"Untagged", true, {}, 0, 0, false, false}),
                         [](const ::testing::TestParamInfo<PassCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so tag and kind are joined without spaces, as in
                             // PlayerAtTheFinal.
                             return std::string(info.param.tag) +
                                    (info.param.final ? "AtTheFinal" : "AtACheckpoint");
                         });

// A checkpoint a tunnel's collider enters drops to the tunnel floor, and the entry counts as no
// pass; any other collider leaves it where it is.
TEST_F(CheckPointTest, ACheckpointATunnelEntersDropsToTheTunnelFloor) {
    Race();
    // Both visitors carry the same tag, so the Tunnel component is the one difference that can
    // move the checkpoint.
    Collider& tunnel = Visitor("Untagged");
    tunnel.gameObject()->AddComponent<Tunnel>();
    Collider& other = Visitor("Untagged");
    CheckPoint* cp = Place(scenes::kCheckPointPrefab, 100);
    // Read from the placed object, so the test does not depend on the height the prefab stands at.
    const float y = cp->transform()->localPosition().y;
    cp->OnTriggerEnter(other);
    EXPECT_EQ(cp->transform()->localPosition().y, y);
    cp->OnTriggerEnter(tunnel);
    EXPECT_EQ(cp->transform()->localPosition().y, -2.0f);
    EXPECT_EQ(cp->transform()->localPosition().z, 100);
    EXPECT_EQ(passes, 0);
}

TEST_F(CheckPointTest, TheTimeRequestComesBeforeThePass) {
    Race();
    Place(scenes::kCheckPointPrefab, 100)->OnTriggerEnter(Visitor("Player"));
    EXPECT_EQ(order, (std::vector<std::string>{"time", "passed"}));
}

// The car carries two colliders tagged "Player" that enter in the same physics step: the time is
// added once and the level moves on by one checkpoint, not two.
TEST_F(CheckPointTest, ACarWithTwoTaggedCollidersPassesOnce) {
    Race();
    GameObject* bumper = GameObject::Create("Bumper", car->transform());
    bumper->tag = "Player";
    // The box is 0.6 long and centred 2.5 ahead, so it spans 2.2 to 2.8 in front of the car's
    // origin and moves with the car as its child.
    bumper->transform()->SetLocalPosition({0, 0, 2.5f});
    bumper->AddComponent<BoxCollider>()->size = {1.8f, 0.5f, 0.6f};
    Place(scenes::kCheckPointPrefab, 100);
    Place(scenes::kCheckPointPrefab, 700);
    StartRace();
    SetSpeed(180);
    // At 180 km/h the car covers 50 m a second, so from z -50 it gets to about 200, beyond the
    // checkpoint at 100 and well short of the one at 700.
    Seconds(5);  // 250 m: past the first checkpoint only
    EXPECT_EQ(added, std::vector<float>{10});
    EXPECT_EQ(level->checkPointIndex, 1);
    EXPECT_EQ(passes, 1);
}

TEST_F(CheckPointTest, TheFinalCheckpointEndsTheRaceOnceThroughTheFinish) {
    Race();
    auto* facade = GameObject::Create("GameSceneFacade")->AddComponent<GameSceneFacade>();
    Frames(1);
    facade->gamePlayHandler = gph;
    race_test::RaceEvents events;
    CheckPoint* cp = Place(scenes::kFinalCheckPointPrefab, 100);
    StartRace();
    Collider& player = Visitor("Player");
    // Two entries in a row stand for two colliders in one step, and the third, a second later, for
    // a late one. Neither repeat may report a pass or end the race again.
    cp->OnTriggerEnter(player);
    cp->OnTriggerEnter(player);
    Seconds(1);
    cp->OnTriggerEnter(player);
    Seconds(1);
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(added.empty());
    ASSERT_EQ(events.deaths.size(), 1u);
    EXPECT_FALSE(events.deaths[0].failed);
    EXPECT_TRUE(cp->gameObject()->activeSelf());
}

TEST_F(CheckPointTest, TheFinishLineEndsTheRaceOnceWhenThePlayerCrossesIt) {
    Race();
    race_test::RaceEvents events;
    GameObject* line =
        Instantiate(*Prefabs::Find(scenes::kFinishLinePrefab), {0, 0, 100}, Quaternion::identity());
    auto* finish = line->GetComponent<FinishLine>();
    StartRace();
    finish->OnTriggerEnter(Visitor("AI"));
    finish->OnTriggerEnter(Visitor("Untagged"));
    Frames(1);
    EXPECT_TRUE(events.deaths.empty());

    // The car drives through it: the race ends in success, once.
    SetSpeed(180);
    // Four seconds at 50 m a second take the car from about -50 to 150, past the line at 100, so
    // this entry comes from the physics and not from a direct call.
    Seconds(4);
    ASSERT_EQ(events.deaths.size(), 1u);
    EXPECT_FALSE(events.deaths[0].failed);
    finish->OnTriggerEnter(Visitor("Player"));
    Frames(2);
    EXPECT_EQ(events.deaths.size(), 1u);
    EXPECT_TRUE(line->activeSelf());
}

TEST_F(CheckPointTest, DistanceLevelsGetACourseAndOtherLevelsNone) {
    using End = scenes::CoursePlan::End;
    // Checkpoints stand every 600 m, but not at or close to the end: 1.8 km has none at 1800,
    // where the course ends, and 2.6 km none at 2400, only 200 m before it. A two-way level ends
    // in a finish line, a one-way level in a final checkpoint.
    struct Case {
        float km;
        bool twoWay;
        bool nearMisses;
        std::vector<float> checkpoints;
        End end;
    } cases[] = {
        {1.0f, false, false, {600}, End::FinalCheckPoint},
        {1.8f, true, false, {600, 1200}, End::FinishLine},
        {2.6f, false, false, {600, 1200, 1800}, End::FinalCheckPoint},
        {0.5f, true, false, {}, End::FinishLine},
        {0, false, true, {}, End::None},
    };
    Race();
    for (const Case& c : cases) {
        level->countDistance = c.km > 0;
        level->distanceToCover = c.km;
        level->isTwoWay = c.twoWay;
        level->nearMisses = c.nearMisses;
        scenes::CoursePlan plan = scenes::PlanCourse(*level);
        EXPECT_EQ(plan.checkpoints, c.checkpoints) << c.km;
        EXPECT_EQ(plan.end, c.end) << c.km;
        if (c.end != End::None) {
            // Kilometres become metres along z. The comparison is exact, so the plan must arrive
            // at the very same float.
            EXPECT_EQ(plan.endZ, c.km * 1000);
        }
    }

    // Built into the level: its list runs in road order and ends with the end of the course.
    level->countDistance = true;
    level->distanceToCover = 1.8f;
    level->isTwoWay = false;
    scenes::BuildCourse(*level);
    // A one-way 1.8 km gives checkpoints at 600 and 1200 and the final one at 1800.
    ASSERT_EQ(level->CheckPoints.size(), 3u);
    // Starting at 0 with a strict comparison also rules out an entry at the start and two entries
    // at one place.
    float lastZ = 0;
    for (auto& go : level->CheckPoints) {
        ASSERT_TRUE(go);
        EXPECT_EQ(go->transform()->parent(), level->transform());
        EXPECT_GT(go->transform()->position().z, lastZ);
        lastZ = go->transform()->position().z;
    }
    EXPECT_TRUE(level->CheckPoints.back()->GetComponent<CheckPoint>()->isFinal);
    EXPECT_TRUE(level->countCheckpointDistance);
}

}  // namespace
