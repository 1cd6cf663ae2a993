/*
 * Checks how a Rigidbody reacts to gravity, forces, teleports, kinematic targets, constraints,
 * drag, a chosen centre of mass and sleep. Each test builds its own objects, sets properties on
 * the body, advances the world with Steps or Seconds, then reads poses from the Transform and
 * velocities from the Rigidbody. The expected numbers rest on a fixed step of 0.02 s, so a
 * different step or integration formula shifts them. Two tests look at the stepping itself: how
 * many steps game time yields, and whether a repeated run is identical.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

// Gravity and angular drag are off so that a velocity changes only through what the test does
// next: a spin of 1 rad/s must still read 1 after ten steps.
GameObject* Floating(const std::string& name, float mass = 2.0f) {
    GameObject* g = GameObject::Create(name);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->useGravity = false;
    rb->angularDrag = 0;
    g->AddComponent<BoxCollider>();
    return g;
}

TEST_F(PhysicsTest, BodiesFallAndRestOnTheGround) {
    Ground();
    GameObject* box = Body("Box", {0, 3, 0});
    GameObject* floating = Body("Floating", {5, 3, 0});
    floating->GetComponent<Rigidbody>()->useGravity = false;
    // 100 steps are 2 s, while the fall from 3 m to the resting height of 0.5 m takes about sqrt(2
    // * 2.5 / 9.81) = 0.71 s, so the box has over a second to settle.
    Steps(100);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->GetComponent<Rigidbody>()->velocity.magnitude(), 0.0f, 0.05f);
    EXPECT_EQ(floating->transform()->position(), (Vector3{5, 3, 0}));
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirRules) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity change from 10 N (or its kin) on 2 kg in one 0.02 s step
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* g = Floating("Box");
        auto* rb = g->GetComponent<Rigidbody>();
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->velocity, Vector3::zero());  // added forces act at the next step
        Steps(1);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-4f);
        Steps(1);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-4f);  // consumed by that step
        // Every case puts its box at the same spot; one left behind would overlap the next, and
        // the contact would disturb the measured velocity.
        DestroyImmediate(g);
    }
    // Torque and force at a point spin the body; setting a velocity wins over nothing.
    GameObject* g = Floating("Spinner");
    auto* rb = g->GetComponent<Rigidbody>();
    // The lever (1, 0, 0) crossed with the push (0, 0, 10) gives (0, -10, 0), hence the negative y
    // spin. The linear part is 10 / 2 kg = 5 m/s wherever the push lands.
    rb->AddForceAtPosition({0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->velocity.z, 5.0f, 1e-3f);
    EXPECT_LT(rb->angularVelocity.y, -1.0f);  // pushed forward on its right side: turns left
    rb->angularVelocity = Vector3::zero();
    rb->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity.y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsAndKeepsVelocity) {
    GameObject* g = Floating("Car");
    auto* rb = g->GetComponent<Rigidbody>();
    rb->velocity = {0, 0, 20};
    // Ten steps at 20 m/s cover 10 * 0.02 * 20 = 4 m. The five steps after the jump add 2 m, from
    // -1000 to -998.
    Steps(10);
    EXPECT_NEAR(g->transform()->position().z, 4.0f, 1e-3f);
    g->transform()->SetPosition({0, 0, -1000});  // the floating origin moves the world back
    Steps(5);
    EXPECT_NEAR(g->transform()->position().z, -998.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity.z, 20.0f, 1e-4f);

    // Moving a parent moves a body below it the same way.
    GameObject* parent = GameObject::Create("Parent");
    g->transform()->SetParent(parent->transform());
    // The body is at z = -998 when it gets its parent, so carrying the parent 500 m takes it to
    // -498, and the step's own 0.4 m makes -497.6.
    parent->transform()->SetPosition({0, 0, 500});
    Steps(1);
    EXPECT_NEAR(g->transform()->position().z, 500.0f - 998.0f + 0.4f, 1e-2f);
    EXPECT_NEAR(rb->velocity.z, 20.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTargetAndPushDynamicOnes) {
    Ground();
    GameObject* pusher = Body("Pusher", {-3, 0.5f, 0}, {1, 1, 3}, 1000);
    auto* kin = pusher->GetComponent<Rigidbody>();
    kin->isKinematic = true;
    GameObject* box = Body("Box", {0, 0.5f, 0});
    Steps(5);
    EXPECT_EQ(pusher->transform()->position(), (Vector3{-3, 0.5f, 0}));  // no gravity on kinematic
    for (int i = 0; i < 100; ++i) {
        // Each target lies 0.04 m beyond the current pose, which over a 0.02 s step is the 2 m/s
        // checked below; 100 such moves take the pusher from -3 to 1.
        kin->MovePosition(pusher->transform()->position() + Vector3{0.04f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(kin->velocity.x, 2.0f, 1e-3f);
    EXPECT_GT(box->transform()->position().x, 1.5f);  // shoved ahead

    // Made dynamic again, the pusher falls under gravity.
    kin->isKinematic = false;
    // Height clears the ground and x = -10 clears the shoved box, so nothing holds the pusher up.
    // Ten steps of free fall drop it about 0.2 m, past the 4.9 limit.
    pusher->transform()->SetPosition({-10, 5, 0});
    Steps(10);
    EXPECT_LT(pusher->transform()->position().y, 4.9f);
}

TEST_F(PhysicsTest, ConstraintsLockWorldAxes) {
    // Traffic's locks: height, roll and pitch.
    GameObject* g = Floating("Traffic", 1300);
    auto* rb = g->GetComponent<Rigidbody>();
    rb->constraints = static_cast<RigidbodyConstraints>(84);
    ASSERT_TRUE(HasConstraint(rb->constraints, RigidbodyConstraints::FreezePositionY));
    rb->useGravity = true;
    // Gravity and the upward 5 m/s both act on the locked axis and must leave no trace in y, while
    // the free x axis still covers 1 * 0.2 = 0.2 m.
    rb->velocity = {1, 5, 0};
    rb->angularVelocity = {1, 1, 1};
    Steps(10);
    EXPECT_NEAR(g->transform()->position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(g->transform()->position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity.x, 0.0f, 1e-6f);
    EXPECT_NEAR(rb->angularVelocity.z, 0.0f, 1e-6f);
    EXPECT_NEAR(rb->angularVelocity.y, 1.0f, 1e-4f);
    Vector3 up = g->transform()->up();
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, DragAndAngularLimitsSlowBodies) {
    GameObject* g = Floating("Box");
    auto* rb = g->GetComponent<Rigidbody>();
    rb->drag = 1;
    rb->velocity = {10, 0, 0};
    Steps(50);
    // Drag divides the velocity by 1 + drag * dt each step, giving about 3.72 after 50 steps.
    // Multiplying by 1 - drag * dt would give 3.64, which the tolerance rejects.
    EXPECT_NEAR(rb->velocity.x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 1e-2f);

    rb->maxAngularVelocity = 2.5f;
    rb->angularVelocity = {0, 10, 0};
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity.magnitude(), 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, CentreOfMassFollowsTheCollidersUnlessSet) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({10, 0, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // A big box at the front and a small one at the back: the centroid leans forward.
    GameObject* front = GameObject::Create("Front", car->transform());
    front->transform()->SetLocalPosition({0, 0, 1});
    front->AddComponent<BoxCollider>()->size = {1, 1, 3};
    GameObject* back = GameObject::Create("Back", car->transform());
    back->transform()->SetLocalPosition({0, 0, -1});
    back->AddComponent<BoxCollider>()->size = {1, 1, 1};
    Steps(1);
    // The boxes weigh in by volume: 3 at z = 1 and 1 at z = -1 give (3 - 1) / 4 = 0.5.
    EXPECT_NEAR(rb->centerOfMass().z, 0.5f, 1e-4f);
    EXPECT_EQ(rb->worldCenterOfMass(), (Vector3{10, 0, 0.5f}));
    rb->SetCenterOfMass({0, -0.3f, 0});
    Steps(1);
    EXPECT_EQ(rb->worldCenterOfMass(), (Vector3{10, -0.3f, 0}));
    // A push through the new centre does not spin the body, and the pose stays where it was.
    rb->AddForceAtPosition({0, 0, 100}, rb->worldCenterOfMass(), ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity.magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(car->transform()->position().x, 10.0f, 1e-4f);
    rb->ResetCenterOfMass();
    Steps(1);
    EXPECT_NEAR(rb->centerOfMass().z, 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, StepsFollowScaledGameTime) {
    auto& world = engine->GetSystem<PhysicsWorld>();
    Time::SetTimeScale(0);
    // At time scale 0 no game time accumulates, so a whole second passes without one step.
    Seconds(1.0f);
    EXPECT_EQ(world.stepCount(), 0u);
    Time::SetTimeScale(1);
    uint64_t before = world.stepCount();
    Seconds(1.0f, 0.01f);
    uint64_t normal = world.stepCount() - before;
    EXPECT_EQ(normal, 50u);
    Time::SetFixedDeltaTime(0.004f);  // slow motion's step
    before = world.stepCount();
    // A second holds 1 / 0.004 = 250 steps, five times the 50 steps of 0.02 s counted above.
    Seconds(1.0f, 0.01f);
    EXPECT_EQ(world.stepCount() - before, 5 * normal);
}

TEST_F(PhysicsTest, SameInputsGiveTheSameRun) {
    // Restart comes first so that both runs begin from the same state. Columns 0.7 m apart and
    // growing tilts make the falling boxes hit each other, which exposes any dependence on contact
    // order.
    auto run = [&] {
        Restart();
        Ground();
        std::vector<GameObject*> boxes;
        for (int i = 0; i < 6; ++i) {
            GameObject* b =
                Body("B" + std::to_string(i), {static_cast<float>(i % 3) * 0.7f, 1.0f + i * 1.1f, 0.3f * i});
            b->transform()->SetRotation(Quaternion::Euler(10.0f * i, 20.0f * i, 0));
            boxes.push_back(b);
        }
        Steps(150);
        std::vector<float> out;
        for (auto* b : boxes) {
            Vector3 p = b->transform()->position();
            Quaternion q = b->transform()->rotation();
            // Seven floats per box, so a failing index i below means box i / 7, component i % 7:
            // index 16 is p.z of box 2.
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    auto a = run();
    auto b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << i;  // bit for bit
}

TEST_F(PhysicsTest, SleepAndWakeUp) {
    GameObject* g = Body("Box", {0, 5, 0});
    auto* rb = g->GetComponent<Rigidbody>();
    rb->Sleep();
    // Gravity stays on for this body, so an exactly unchanged position shows that a sleeping body
    // is not integrated at all.
    Steps(10);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(g->transform()->position(), (Vector3{0, 5, 0}));
    rb->WakeUp();
    Steps(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(g->transform()->position().y, 5.0f);
}

}  // namespace
}  // namespace physicstest
