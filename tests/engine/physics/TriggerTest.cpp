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
    auto* carRec = car->AddComponent<Recorder>();
    GameObject* shell = GameObject::Create("Shell", car->transform());
    shell->AddComponent<BoxCollider>();
    rb->velocity = {0, 0, 5};  // 0.1 m per step: inside the gate for about 20 steps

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
    kin->transform()->SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(rec->count("TriggerEnter:Kinematic"), 1);
    kin->GetComponent<Rigidbody>()->MovePosition({10, 0, 0});
    Steps(2);
    EXPECT_EQ(rec->count("TriggerExit:Kinematic"), 1);

    // The zone itself is carried away (a road piece moved ahead): its overlaps follow it.
    kin->transform()->SetPosition({30, 0, 0});
    Steps(1);
    zone->transform()->SetPosition({30, 0, 0.5f});
    Steps(1);
    EXPECT_EQ(rec->count("TriggerEnter:Kinematic"), 2);
}

TEST_F(PhysicsTest, DisabledTriggerReportsNothingMore) {
    GameObject* pickup = StaticBox("Pickup", {0, 0, 0}, {1, 1, 1}, true);
    auto* rec = pickup->AddComponent<Recorder>();
    GameObject* car = Body("Car", {0, 0, -2});
    auto* rb = car->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {0, 0, 5};
    Steps(20);
    ASSERT_EQ(rec->count("TriggerEnter:Car"), 1);
    pickup->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(rec->count("TriggerExit:Car"), 1);  // ended at once
    car->transform()->SetPosition({0, 0, -2});
    Steps(30);
    EXPECT_EQ(rec->count("TriggerEnter:Car"), 1);
}

}  // namespace
}  // namespace physicstest
