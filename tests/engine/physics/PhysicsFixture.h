// Small scenes for the physics tests: a static ground, boxes with or without bodies, and a behaviour
// that records the callbacks it receives.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "tests/support/EngineTest.h"

namespace physicstest {

using namespace engine;

// Every trigger and collision callback, as "TriggerEnter:Other" lines, plus the impulses of enters.
class Recorder : public Behaviour {
public:
    // Kept in order of arrival, so tests can check the first entry as well as counts.
    std::vector<std::string> log;
    // Holds one entry per collision enter; stays, exits and triggers add nothing, so its indices
    // do not match those of log.
    std::vector<float> enterImpulses;
    // Matches from the start of a line, so "CollisionExit" counts exits from everything, while
    // "CollisionExit:Box" would also count one from "Box1".
    int count(const std::string& prefix) const {
        int n = 0;
        for (auto& l : log)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    void OnTriggerEnter(Collider& c) override { log.push_back("TriggerEnter:" + c.gameObject()->name()); }
    void OnTriggerStay(Collider& c) override { log.push_back("TriggerStay:" + c.gameObject()->name()); }
    void OnTriggerExit(Collider& c) override { log.push_back("TriggerExit:" + c.gameObject()->name()); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("CollisionEnter:" + c.gameObject->name());
        // Only the size is kept, so the value does not depend on which way the impulse pointed.
        enterImpulses.push_back(c.impulse.magnitude());
    }
    void OnCollisionStay(const Collision& c) override {
        log.push_back("CollisionStay:" + c.gameObject->name());
    }
    void OnCollisionExit(const Collision& c) override {
        log.push_back("CollisionExit:" + c.gameObject->name());
    }
};

// The collision matrix is changed through static calls, so it is reset both before and after each
// test to keep one test's ignored layers out of the next.
class PhysicsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Physics::ResetCollisionMatrix();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Physics::ResetCollisionMatrix();
    }

    // One physics step per frame.
    void Steps(int n) { Frames(n, 0.02f); }

    // A static slab whose top is at y = 0.
    GameObject* Ground(const std::string& name = "Ground", int layer = 0) {
        GameObject* g = GameObject::Create(name);
        g->layer = layer;
        // The slab is 1 thick and centred at -0.5, so it spans y from -1 to 0. A unit box resting
        // on it has its centre at 0.5.
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {100, 1, 100};
        return g;
    }

    // Has no Rigidbody, so ray hits on it report a null one. The position is the centre: y = 1
    // with height 1 spans 0.5 to 1.5.
    GameObject* StaticBox(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        auto* b = g->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return g;
    }

    // The position is the centre here too: a unit body at y = 2 has its top at 2.5, so a ray down
    // from 10 travels 7.5. Gravity and kinematic settings are left for the caller to change on the
    // returned object before stepping.
    GameObject* Body(const std::string& name, Vector3 pos, Vector3 size = Vector3::one(), float mass = 1.0f) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        g->AddComponent<Rigidbody>()->mass = mass;
        g->AddComponent<BoxCollider>()->size = size;
        return g;
    }
};

}  // namespace physicstest
