// A car on four wheel colliders for the physics, vehicle and race tests: a rigidbody root, a box
// body, an optional centre-of-mass point and four wheels, front left first. What drives it (a
// VehicleController, or nothing) is up to the test.
#pragma once

#include <array>
#include <optional>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace testsupport {

struct CarRigSpec {
    float mass = 1000;
    std::optional<float> angularDrag;  // the rigidbody's default when unset
    const char* bodyName = "Body";
    engine::Vector3 bodyCenter;
    engine::Vector3 bodySize{1.8f, 0.6f, 4};
    std::optional<engine::Vector3> centerOfMass;  // a "COM" child at this local point
    std::array<const char*, 4> wheelNames{"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
    std::array<engine::Vector3, 4> wheelAt{};
    float wheelRadius = 0.35f;
    float suspensionDistance = 0.2f;
    std::optional<float> suspensionTarget;  // the spring's default when unset
};

struct CarRig {
    engine::Rigidbody* body = nullptr;
    engine::Transform* centerOfMass = nullptr;
    std::array<engine::WheelCollider*, 4> wheels{};
};

inline CarRig BuildCarRig(engine::GameObject& root, const CarRigSpec& spec) {
    CarRig rig;
    rig.body = root.AddComponent<engine::Rigidbody>();
    rig.body->mass = spec.mass;
    if (spec.angularDrag) rig.body->angularDrag = *spec.angularDrag;
    engine::GameObject* body = engine::GameObject::Create(spec.bodyName, root.transform());
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->center = spec.bodyCenter;
    box->size = spec.bodySize;
    if (spec.centerOfMass) {
        engine::GameObject* com = engine::GameObject::Create("COM", root.transform());
        com->transform()->SetLocalPosition(*spec.centerOfMass);
        rig.centerOfMass = com->transform();
    }
    for (size_t i = 0; i < rig.wheels.size(); ++i) {
        engine::GameObject* w = engine::GameObject::Create(spec.wheelNames[i], root.transform());
        w->transform()->SetLocalPosition(spec.wheelAt[i]);
        auto* wc = w->AddComponent<engine::WheelCollider>();
        wc->radius = spec.wheelRadius;
        wc->suspensionDistance = spec.suspensionDistance;
        if (spec.suspensionTarget) wc->suspensionSpring.targetPosition = *spec.suspensionTarget;
        rig.wheels[i] = wc;
    }
    return rig;
}

}  // namespace testsupport
