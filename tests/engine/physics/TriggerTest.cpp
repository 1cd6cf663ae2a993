/*
 * Checks when trigger colliders report Enter, Stay and Exit, and to whom. Each test gives a
 * trigger object a Recorder, brings another collider into or near it by velocity, teleport or
 * MovePosition, and advances the world with Steps. It then counts log entries made of the event
 * and the other object's name. Tests that loop over cases call Restart before each one, so that
 * objects and logs of one case cannot affect the next.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

TEST_F(PhysicsTest, TriggerEnterStayExitReachBothObjects) {
    // A gate (static trigger) and a car whose collider sits on a child of its body.
    GameObject* gate = StaticBox("Gate", {0, 0, 5}, {4, 4, 1}, true);
    auto* gateRec = gate->AddComponent<Recorder>();
    GameObject* car = GameObject::Create("Car");
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // The recorder sits on the body's object, not on the child with the collider, so its entries
    // prove that events climb from a collider to its body. The gate's entries name the collider's
    // object, Shell.
    auto* carRec = car->AddComponent<Recorder>();
    GameObject* shell = GameObject::Create("Shell", car->transform());
    shell->AddComponent<BoxCollider>();
    rb->velocity = {0, 0, 5};  // 0.1 m per step: inside the gate for about 20 steps

    // The shell overlaps the gate while its centre is between z = 4 and z = 6, which is 2 m or 20
    // steps; 100 steps carry it 10 m, well out the far side. The bounds on stays leave room for
    // how the first and last steps are counted.
    Steps(100);
    EXPECT_EQ(gateRec->count("TriggerEnter:Shell"), 1);
    EXPECT_EQ(gateRec->count("TriggerExit:Shell"), 1);
    int stays = gateRec->count("TriggerStay:Shell");
    EXPECT_GE(stays, 15);
    EXPECT_LE(stays, 22);
    // The body's object hears the same, about the gate.
    EXPECT_EQ(carRec->count("TriggerEnter:Gate"), 1);
    EXPECT_EQ(carRec->count("TriggerStay:Gate"), stays);
    EXPECT_EQ(carRec->count("TriggerExit:Gate"), 1);
    EXPECT_EQ(carRec->log.front(), "TriggerEnter:Gate");
    EXPECT_EQ(carRec->log.back(), "TriggerExit:Gate");
    // A trigger pushes nothing.
    EXPECT_NEAR(rb->velocity.z, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, TriggersNeedABodyAndNeverPairWithTriggers) {
    struct Case {
        const char* name;
        // In the loop, firstHasBody gives B its Rigidbody, and secondTrigger makes B a trigger and
        // adds a body to A as well.
        bool firstHasBody, secondTrigger, expectEvents;
    };
    const Case cases[] = {
        {"static trigger, static box", false, false, false},
        {"body trigger, body trigger", true, true, false},
        {"static trigger, body box", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        GameObject* a = StaticBox("A", {0, 0, 0}, {2, 2, 2}, true);
        auto* rec = a->AddComponent<Recorder>();
        GameObject* b;
        if (c.firstHasBody) {
            // B spans x from 0 to 1, inside A's -1 to 1, so the shapes overlap in every case and a
            // missing event can only come from the pairing rule.
            b = Body("B", {0.5f, 0, 0});
            b->GetComponent<Rigidbody>()->useGravity = false;
            if (c.secondTrigger) {
                // Both sides triggers, each on its own body.
                a->AddComponent<Rigidbody>()->useGravity = false;
                b->GetComponent<BoxCollider>()->isTrigger = true;
            }
        } else {
            b = StaticBox("B", {0.5f, 0, 0}, {1, 1, 1});
        }
        Steps(5);
        EXPECT_EQ(rec->count("TriggerEnter:B") > 0, c.expectEvents);
    }
}

TEST_F(PhysicsTest, TriggersSeeKinematicBodiesAndMovedStaticColliders) {
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* rec = zone->AddComponent<Recorder>();
    GameObject* kin = Body("Kinematic", {10, 0, 0});
    kin->GetComponent<Rigidbody>()->isKinematic = true;
    Steps(2);
    EXPECT_TRUE(rec->log.empty());
    // A teleport into the zone must count as an entry, just as the MovePosition below must count
    // as leaving.
    kin->transform()->SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(rec->count("TriggerEnter:Kinematic"), 1);
    kin->GetComponent<Rigidbody>()->MovePosition({10, 0, 0});
    Steps(2);
    EXPECT_EQ(rec->count("TriggerExit:Kinematic"), 1);

    // The zone itself is carried away (a road piece moved ahead): its overlaps follow it.
    kin->transform()->SetPosition({30, 0, 0});
    // This step settles the body at its new place while the zone is still far off, so the second
    // Enter can come only from the zone's own move.
    Steps(1);
    zone->transform()->SetPosition({30, 0, 0.5f});
    Steps(1);
    EXPECT_EQ(rec->count("TriggerEnter:Kinematic"), 2);
}

TEST_F(PhysicsTest, TriggerOverlapFollowsTheShapes) {
    enum class S { Box, TurnedBox, Sphere, Capsule };
    struct Case {
        S trigger, body;
        float gap;  // distance between the surfaces along x (negative: overlapping)
        bool overlap;
    };
    const Case cases[] = {
        {S::Box, S::Box, -0.05f, true},       {S::Box, S::Box, 0.05f, false},
        {S::TurnedBox, S::Box, -0.05f, true}, {S::TurnedBox, S::Box, 0.05f, false},
        {S::Sphere, S::Box, -0.05f, true},    {S::Sphere, S::Box, 0.05f, false},
        {S::Box, S::Sphere, -0.05f, true},    {S::Sphere, S::Sphere, 0.05f, false},
        {S::Sphere, S::Sphere, -0.05f, true}, {S::Box, S::Capsule, -0.05f, true},
        {S::Box, S::Capsule, 0.05f, false},
    };
    // Every shape reaches 1 m to the right of its centre (the turned box: with its corner).
    auto add = [](GameObject* go, S shape, bool trigger) {
        Collider* c = nullptr;
        switch (shape) {
            case S::Box:
                c = go->AddComponent<BoxCollider>();
                static_cast<BoxCollider*>(c)->size = {2, 2, 2};
                break;
            case S::TurnedBox: {
                auto* b = go->AddComponent<BoxCollider>();
                // The half diagonal of a square with side sqrt(2) is sqrt(2) * sqrt(2) / 2 = 1, so
                // after the 45 degree turn a corner points along x at 1 m.
                b->size = {std::sqrt(2.0f), 1, std::sqrt(2.0f)};
                go->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
                c = b;
                break;
            }
            case S::Sphere:
                c = go->AddComponent<SphereCollider>();
                static_cast<SphereCollider*>(c)->radius = 1;
                break;
            case S::Capsule: {
                auto* k = go->AddComponent<CapsuleCollider>();
                k->radius = 1;
                k->height = 4;
                c = k;
                break;
            }
        }
        c->isTrigger = trigger;
    };
    for (const Case& c : cases) {
        // The trace packs both shapes into one number, trigger in the tens and body in the units:
        // 10 is a turned box against a box, 22 two spheres.
        SCOPED_TRACE(static_cast<int>(c.trigger) * 10 + static_cast<int>(c.body));
        SCOPED_TRACE(c.gap);
        Restart();
        GameObject* zone = GameObject::Create("Zone");
        add(zone, c.trigger, true);
        auto* rec = zone->AddComponent<Recorder>();
        GameObject* body = GameObject::Create("Body");
        // Both shapes reach 1 m towards each other, so centres 2 m apart just touch: a gap of
        // -0.05 puts the body at 1.95, overlapping by 5 cm.
        body->transform()->SetPosition({2.0f + c.gap, 0, 0});
        // Gravity would let the body sink during the two steps and change the gap under test.
        body->AddComponent<Rigidbody>()->useGravity = false;
        add(body, c.body, false);
        Steps(2);
        EXPECT_EQ(rec->count("TriggerEnter:Body") == 1, c.overlap);
    }
    // Two cubes meeting edge to edge, crossed: only the edges' common normal tells them apart.
    for (float gap : {-0.05f, 0.05f}) {
        SCOPED_TRACE(gap);
        Restart();
        GameObject* zone = StaticBox("Zone", {0, 0, 0}, {1, 1, 1}, true);
        zone->transform()->SetRotation(Quaternion::Euler(0, 0, 45));
        auto* rec = zone->AddComponent<Recorder>();
        // Each turned cube reaches sqrt(2) / 2 = 0.707 along y, so at a gap of 0.05 the centres
        // are 1.464 apart against a reach of 1.414. Along a face normal of the zone the distance
        // is only 1.035 against 0.5 + 0.854, so a test of face normals alone would report an
        // overlap.
        GameObject* body = Body("Body", {0, std::sqrt(2.0f) + gap, 0});
        body->GetComponent<Rigidbody>()->useGravity = false;
        body->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
        Steps(2);
        EXPECT_EQ(rec->count("TriggerEnter:Body"), gap < 0 ? 1 : 0);
    }
}

TEST_F(PhysicsTest, DisabledTriggerReportsNothingMore) {
    GameObject* pickup = StaticBox("Pickup", {0, 0, 0}, {1, 1, 1}, true);
    auto* rec = pickup->AddComponent<Recorder>();
    GameObject* car = Body("Car", {0, 0, -2});
    auto* rb = car->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {0, 0, 5};
    // 20 steps at 5 m/s cover 2 m, which leaves the car centred in the pickup, so the trigger is
    // switched off in mid-overlap.
    Steps(20);
    ASSERT_EQ(rec->count("TriggerEnter:Car"), 1);
    pickup->GetComponent<BoxCollider>()->SetEnabled(false);
    // No step runs between the switch and this check, so SetEnabled itself must deliver the Exit.
    EXPECT_EQ(rec->count("TriggerExit:Car"), 1);  // ended at once
    car->transform()->SetPosition({0, 0, -2});
    // The car still has its 5 m/s and travels 3 m, from z = -2 to 1, right through the disabled
    // pickup; the count stays at the first Enter.
    Steps(30);
    EXPECT_EQ(rec->count("TriggerEnter:Car"), 1);
}

}  // namespace
}  // namespace physicstest
