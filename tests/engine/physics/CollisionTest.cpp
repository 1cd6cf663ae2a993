#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

// The hard-hit threshold proposed for the template settings: 4 in impulse/1000 units.
constexpr float kHardHitImpulse = 4000.0f;

// A car-sized body and a traffic-sized body (locked like traffic: y, and roll and pitch) flying
// into each other without gravity; returns the impulse the car's enter callback saw.
float HeadOnImpulse(float closingKmh) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 1, 0});
    auto* carBody = car->AddComponent<Rigidbody>();
    carBody->mass = 1400;
    carBody->useGravity = false;
    car->AddComponent<BoxCollider>()->size = {1.9f, 1.2f, 4.4f};
    auto* rec = car->AddComponent<Recorder>();

    GameObject* traffic = GameObject::Create("Traffic");
    traffic->transform()->SetPosition({0, 1, 4.6f});
    auto* trafficBody = traffic->AddComponent<Rigidbody>();
    trafficBody->mass = 1300;
    trafficBody->useGravity = false;
    trafficBody->constraints = static_cast<RigidbodyConstraints>(84);
    traffic->AddComponent<BoxCollider>()->size = {2.0f, 1.5f, 4.5f};

    carBody->velocity = {0, 0, closingKmh / 3.6f};
    for (int i = 0; i < 50 && rec->enterImpulses.empty(); ++i)
        Engine::Current().Step(0.02f);
    float impulse = rec->enterImpulses.empty() ? -1.0f : rec->enterImpulses[0];
    DestroyImmediate(car);
    DestroyImmediate(traffic);
    return impulse;
}

TEST_F(PhysicsTest, ContactImpulseGrowsWithClosingSpeedAndCrossesTheHardHitThreshold) {
    struct Case {
        float kmh;
        bool hard;
    };
    const Case cases[] = {{3, false}, {10, false}, {25, true}, {50, true}, {90, true}};
    float previous = 0;
    for (const Case& c : cases) {
        float impulse = HeadOnImpulse(c.kmh);
        SCOPED_TRACE(c.kmh);
        ASSERT_GT(impulse, 0) << "no contact";
        EXPECT_GT(impulse, previous);
        // The two bodies end the contact together: the impulse is the reduced mass times the speed.
        float expected = 1400.0f * 1300.0f / 2700.0f * c.kmh / 3.6f;
        EXPECT_NEAR(impulse, expected, 0.15f * expected);
        EXPECT_EQ(impulse >= kHardHitImpulse, c.hard);
        previous = impulse;
    }
    EXPECT_GT(HeadOnImpulse(50), 2.0f * kHardHitImpulse);
}

TEST_F(PhysicsTest, CollisionEnterStayExitFollowTheContact) {
    Ground();
    GameObject* box = Body("Box", {0, 1.0f, 0});
    auto* rec = box->AddComponent<Recorder>();
    auto* groundRec = GameObject::Find("Ground")->AddComponent<Recorder>();
    Steps(60);
    EXPECT_EQ(rec->count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(groundRec->count("CollisionEnter:Box"), 1);
    EXPECT_GT(rec->count("CollisionStay:Ground"), 30);  // resting: a stay every step
    EXPECT_EQ(rec->count("CollisionExit"), 0);
    // The enter came first, and exactly once per side.
    ASSERT_FALSE(rec->log.empty());
    EXPECT_EQ(rec->log.front(), "CollisionEnter:Ground");

    // Lifted away from outside: the contact ends at the next step, the fall starts again.
    box->transform()->SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(rec->count("CollisionExit:Ground"), 1);
    EXPECT_EQ(groundRec->count("CollisionExit:Box"), 1);
}

TEST_F(PhysicsTest, ExitFiresWhenTheOtherSideLeavesTheWorld) {
    enum class How { Deactivate, Destroy, DisableCollider, DisableBody };
    for (How how : {How::Deactivate, How::Destroy, How::DisableCollider, How::DisableBody}) {
        SCOPED_TRACE(static_cast<int>(how));
        Restart();
        Ground();
        GameObject* box = Body("Box", {0, 0.6f, 0});
        auto* rec = GameObject::Find("Ground")->AddComponent<Recorder>();
        Steps(20);
        ASSERT_EQ(rec->count("CollisionEnter:Box"), 1);
        switch (how) {
            case How::Deactivate:
                box->SetActive(false);
                break;
            case How::Destroy:
                Destroy(box);
                break;
            case How::DisableCollider:
                box->GetComponent<BoxCollider>()->SetEnabled(false);
                break;
            case How::DisableBody:
                box->GetComponent<Rigidbody>()->SetEnabled(false);
                break;
        }
        Steps(2);
        EXPECT_EQ(rec->count("CollisionExit:Box"), 1);
        // Nothing about the box afterwards.
        size_t after = rec->log.size();
        Steps(5);
        EXPECT_EQ(rec->log.size(), after);
    }
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverTouchEachOther) {
    Ground();
    // Two overlapping boxes and a trigger around both, all on one body.
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 1, 0});
    car->AddComponent<Rigidbody>()->mass = 100;
    auto* rec = car->AddComponent<Recorder>();
    GameObject* lower = GameObject::Create("Lower", car->transform());
    lower->transform()->SetLocalPosition({0, -0.25f, 0});
    lower->AddComponent<BoxCollider>()->size = {2, 0.5f, 4};
    GameObject* upper = GameObject::Create("Upper", car->transform());
    upper->transform()->SetLocalPosition({0, 0.1f, 0});
    upper->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 3};
    GameObject* look = GameObject::Create("LookAhead", car->transform());
    auto* trigger = look->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {3, 2, 8};
    auto* lowerRec = lower->AddComponent<Recorder>();

    Steps(60);
    for (auto& line : rec->log) {
        EXPECT_EQ(line.find("Lower"), std::string::npos) << line;
        EXPECT_EQ(line.find("Upper"), std::string::npos) << line;
        EXPECT_EQ(line.find("LookAhead"), std::string::npos) << line;
    }
    // The compound rests on its lower box, which hears about the ground itself.
    EXPECT_EQ(lowerRec->count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(lowerRec->count("CollisionEnter:Upper"), 0);
    EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(rec->count("TriggerEnter:Ground"), 1);  // the look-ahead trigger does see other things
}

TEST_F(PhysicsTest, CollisionMatrixDecidesWhichLayersTouch) {
    LayerMask::SetLayerName(8, "TestCar");
    LayerMask::SetLayerName(9, "TestRoad");
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        Restart();
        Physics::ResetCollisionMatrix();
        Physics::IgnoreLayerCollision(8, 9, ignore);
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), ignore);
        Ground("Road", 9);
        GameObject* box = Body("Box", {0, 1, 0});
        box->layer = 8;
        auto* rec = box->AddComponent<Recorder>();
        Steps(50);
        if (ignore) {
            EXPECT_LT(box->transform()->position().y, -1.0f);  // fell through
            EXPECT_TRUE(rec->log.empty());
        } else {
            EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
            EXPECT_EQ(rec->count("CollisionEnter:Road"), 1);
        }
    }
}

TEST_F(PhysicsTest, CallbacksComeInTheSameOrderOnEveryRun) {
    auto run = [&] {
        Restart();
        Ground();
        std::vector<std::string> order;
        struct Tap : Behaviour {
            std::vector<std::string>* out = nullptr;
            void OnCollisionEnter(const Collision& c) override {
                out->push_back(gameObject()->name() + ">" + c.gameObject->name());
            }
        };
        // Five boxes landing in the same step.
        for (int i = 0; i < 5; ++i) {
            GameObject* b = Body("B" + std::to_string(i), {static_cast<float>(i) * 2.0f - 4.0f, 0.52f, 0});
            b->AddComponent<Tap>()->out = &order;
        }
        Steps(10);
        return order;
    };
    auto first = run();
    auto second = run();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first, second);
    // Pairs come sorted by the colliders' creation (instance ids), not by memory addresses.
    EXPECT_EQ(first,
              (std::vector<std::string>{"B0>Ground", "B1>Ground", "B2>Ground", "B3>Ground", "B4>Ground"}));
}

TEST_F(PhysicsTest, CollisionCarriesTheOtherSideAndItsContacts) {
    Ground();
    GameObject* box = Body("Box", {0, 0.7f, 0});
    Collision seen;
    bool got = false;
    struct Keep : Behaviour {
        Collision* out = nullptr;
        bool* got = nullptr;
        void OnCollisionEnter(const Collision& c) override {
            *out = c;
            *got = true;
        }
    };
    auto* keep = box->AddComponent<Keep>();
    keep->out = &seen;
    keep->got = &got;
    Steps(30);
    ASSERT_TRUE(got);
    EXPECT_EQ(seen.gameObject, GameObject::Find("Ground"));
    EXPECT_EQ(seen.rigidbody, nullptr);
    EXPECT_EQ(seen.transform, seen.gameObject->transform());
    EXPECT_EQ(seen.thisCollider, box->GetComponent<BoxCollider>());
    ASSERT_GE(seen.contactCount(), 1);
    for (auto& p : seen.contacts) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_GT(p.normal.y, 0.9f);  // towards the receiver
    }
    EXPECT_LT(seen.relativeVelocity.y, -0.5f);  // it was falling onto the ground
    EXPECT_GT(seen.impulse.y, 0.0f);            // and was pushed up
}

}  // namespace
}  // namespace physicstest
