#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/CarRig.h"

namespace physicstest {
namespace {

// A 1000 kg box on four wheels; returns the wheels, front left first.
std::vector<WheelCollider*> Cart(GameObject*& root, float target = 0.5f, float y = 0.6f) {
    root = GameObject::Create("Cart");
    root->transform()->SetPosition({0, y, 0});
    testsupport::CarRigSpec spec;
    spec.mass = 1000;
    spec.bodyName = "Shell";
    spec.bodyCenter = {0, 0.5f, 0};
    spec.bodySize = {1.8f, 0.6f, 4};
    spec.wheelNames = {"Wheel", "Wheel", "Wheel", "Wheel"};
    spec.wheelAt = {Vector3{-0.8f, 0, 1.3f}, Vector3{0.8f, 0, 1.3f}, Vector3{-0.8f, 0, -1.3f},
                    Vector3{0.8f, 0, -1.3f}};
    spec.wheelRadius = 0.35f;
    spec.suspensionDistance = 0.2f;
    spec.suspensionTarget = target;
    testsupport::CarRig rig = testsupport::BuildCarRig(*root, spec);
    return {rig.wheels.begin(), rig.wheels.end()};
}

TEST_F(PhysicsTest, SuspensionSettlesAtItsTargetPosition) {
    for (float target : {0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(target);
        Restart();
        Ground();
        GameObject* cart = nullptr;
        auto wheels = Cart(cart, target);
        Steps(150);
        for (auto* w : wheels) {
            EXPECT_TRUE(w->isGrounded());
            EXPECT_NEAR(w->compression(), target * w->suspensionDistance, 0.01f);
            EXPECT_NEAR(w->sprungMass(), 250.0f, 1e-3f);
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            EXPECT_NEAR(hit.force, 250.0f * 9.81f, 50.0f);
            EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
            // The wheel mesh goes where the tyre meets the ground.
            Vector3 pos;
            Quaternion rot;
            w->GetWorldPose(pos, rot);
            EXPECT_NEAR(pos.y, w->radius, 0.01f);
        }
        // The mount rides (travel - compression) + radius above the ground.
        float expected = 0.2f - target * 0.2f + 0.35f;
        EXPECT_NEAR(cart->transform()->position().y, expected, 0.01f);
        EXPECT_NEAR(cart->GetComponent<Rigidbody>()->velocity.magnitude(), 0.0f, 0.01f);
    }
}

TEST_F(PhysicsTest, WheelsRestOnlyOnWhatTheyMayTouch) {
    LayerMask::SetLayerName(10, "TestGhost");
    Ground();
    // A trigger and a non-colliding layer just under the wheels: neither carries the cart.
    StaticBox("Trigger", {0, 0.2f, 0}, {10, 0.2f, 10}, true);
    GameObject* ghost = StaticBox("Ghost", {0, 0.2f, 0}, {10, 0.2f, 10});
    ghost->layer = 10;
    GameObject* cart = nullptr;
    auto wheels = Cart(cart);
    for (auto* w : wheels)
        w->gameObject()->layer = 11;
    Physics::IgnoreLayerCollision(10, 11);
    Physics::IgnoreLayerCollision(10, 0);  // the shell passes the ghost too
    Steps(100);
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");

    // Lifted clear of the ground: no contact, fully extended.
    cart->GetComponent<Rigidbody>()->useGravity = false;
    cart->GetComponent<Rigidbody>()->velocity = Vector3::zero();
    cart->transform()->SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_FALSE(wheels[0]->isGrounded());
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
    Vector3 pos;
    Quaternion rot;
    wheels[0]->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 5.0f - 0.2f, 1e-3f);
}

// The four suspension rays are looked up together: each must still find what lies under its own wheel.
TEST_F(PhysicsTest, EachWheelRestsOnWhatIsUnderIt) {
    Ground();
    StaticBox("Kerb", {-0.8f, 0.05f, -1.3f}, {0.5f, 0.1f, 0.8f});  // under the rear left wheel only
    GameObject* cart = nullptr;
    auto wheels = Cart(cart);
    Steps(100);
    const char* expected[] = {"Ground", "Ground", "Kerb", "Ground"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        WheelHit hit;
        ASSERT_TRUE(wheels[i]->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject()->name(), expected[i]);
    }
}

TEST_F(PhysicsTest, MotorAndBrakeTorqueDriveTheBody) {
    Ground();
    GameObject* cart = nullptr;
    auto wheels = Cart(cart);
    auto* rb = cart->GetComponent<Rigidbody>();
    Steps(50);
    for (auto* w : {wheels[2], wheels[3]})
        w->motorTorque = 500;
    Steps(100);
    float driven = rb->velocity.z;
    EXPECT_GT(driven, 3.0f);  // about 1.4 m/s^2 for two seconds
    EXPECT_NEAR(rb->velocity.x, 0.0f, 0.05f);
    EXPECT_NEAR(wheels[2]->rpm(), driven / 0.35f * 60.0f / (2.0f * Mathf::PI), 2.0f);  // rolling
    // Steering the front wheels turns the path right.
    for (auto* w : {wheels[0], wheels[1]})
        w->steerAngle = 15;
    Steps(50);
    EXPECT_GT(cart->transform()->eulerAngles().y, 5.0f);
    for (auto* w : wheels) {
        w->motorTorque = 0;
        w->steerAngle = 0;
        w->brakeTorque = 3000;
    }
    Steps(150);
    EXPECT_LT(rb->velocity.magnitude(), 0.05f);
}

}  // namespace
}  // namespace physicstest
