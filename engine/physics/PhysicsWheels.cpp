// Wheel colliders: suspension, tyre forces and the wheel state the car reads.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// A wheel off the ground spins on under its motor and brake, slowed by its damping.
void PhysicsWorld::Impl::SpinInTheAir(WheelCollider& wheel, float dt) {
    WheelCollider* w = &wheel;
    w->grounded_ = false;
    w->compression_ = 0;
    // A solid disc, half of m r squared: mass 20 and radius 0.35 give 1.225. The floor of 0.1
    // keeps a massless wheel from dividing by zero below.
    float inertia = 0.5f * std::max(w->mass, 0.1f) * w->radius * w->radius;
    float brake = w->brakeTorque * (w->omega_ > 0 ? -1.0f : 1.0f);
    // At zero spin the choice above yields a positive brake torque, which would start a resting
    // wheel turning.
    if (std::fabs(w->omega_) < 1e-3f) brake = 0;
    w->omega_ += (w->motorTorque + brake) / inertia * dt;
    // Clamped at zero, so that a large damping rate or step stops the wheel instead of reversing
    // it.
    w->omega_ *= std::max(0.0f, 1.0f - w->wheelDampingRate * dt);
    w->spinAngle_ = std::fmod(w->spinAngle_ + w->omega_ * dt * Mathf::Rad2Deg, 360.0f);
}

// Works in two passes because the grounded wheels share the body's effective mass: their number
// must be known before the first force is worked out. Forces on this body are only summed into
// out, so no wheel sees a velocity already changed by another.
void PhysicsWorld::Impl::SimulateWheels(Actor& a, float dt, StepForces& out) {
    Rigidbody* rb = a.rb;
    btRigidBody* body = a.body();
    std::vector<WheelProbe>& probes = wheelProbes;
    probes.clear();
    for (auto* w : a.wheels)
        if (w->isActiveAndEnabled()) probes.push_back({w, w->transform()->rotation(), {}, {}, {}});
    // Also guards the division by the probe count below.
    if (probes.empty()) return;
    float g = Physics::gravity().magnitude();
    float sprung = rb->mass / static_cast<float>(probes.size());
    // Pass 1: suspension rays. They lie close together under the body, so one look into the
    // broadphase serves them all.
    btDbvtVolume reach;
    // reach holds nothing usable until the first valid ray has set it.
    bool reaching = false;
    for (WheelProbe& p : probes) {
        WheelCollider* w = p.w;
        w->sprungMass_ = sprung;
        p.up = p.rotation * Vector3::up();
        p.mount = w->transform()->TransformPoint(w->center);
        p.ray = MakeRay(p.mount, -p.up, w->suspensionDistance + w->radius);
        // The probe stays in the list. Its ray hits nothing in the second pass, so the wheel spins
        // in the air.
        if (!p.ray.valid) continue;
        btDbvtVolume own = Reach(p.ray);
        if (reaching)
            Merge(reach, own, reach);
        else
            reach = own;
        reaching = true;
    }
    if (reaching) LeavesWithin(reach, rayLeaves);
    std::vector<WheelContact>& grounded = wheelContacts;
    grounded.clear();
    Vector3 comWorld = Ev(body->getCenterOfMassPosition());
    for (const WheelProbe& p : probes) {
        RayFilter f;
        f.hitTriggers = false;
        f.ignoreBody = &a;
        f.wheel = p.w;
        auto& hits = rayHits;
        Cast(p.ray, rayLeaves, f, true, hits);
        if (hits.empty()) {
            SpinInTheAir(*p.w, dt);
            continue;
        }
        // The hit is copied, since the next Cast clears the shared buffer.
        grounded.push_back({p.w, hits[0], p.rotation, p.up, p.mount});
    }
    const int n = static_cast<int>(grounded.size());
    for (auto& gc : grounded)
        GroundedWheel(gc, body, comWorld, sprung, g, n, dt, out);
}

// A wheel on the ground: its suspension, its tyre forces within the grip, its spin and the hit it
// reports. n is the count of wheels on the ground, which share the body's mass.
void PhysicsWorld::Impl::GroundedWheel(const WheelContact& gc, btRigidBody* body, const Vector3& comWorld,
                                       float sprung, float g, int n, float dt, StepForces& out) {
    WheelCollider* w = gc.w;
    const RaycastHit& hit = gc.hit;
    float rayLen = w->suspensionDistance + w->radius;
    // How far the ground pushes the wheel up from full droop: travel 0.3, radius 0.35 and a hit at
    // 0.5 give 0.15.
    float c = rayLen - hit.distance;
    // A wheel that has just landed has no earlier compression, so it takes the current one and the
    // damper adds no jolt. Must be read before compression_ and grounded_ are overwritten.
    float prev = w->grounded_ ? w->compression_ : c;
    float target = Mathf::Clamp01(w->suspensionSpring.targetPosition) * w->suspensionDistance;
    // The last term carries the wheel's share of the weight, so a resting spring settles at
    // target: 300 kg at 9.81 gives 2943 N there.
    float fz =
        w->suspensionSpring.spring * (c - target) + w->suspensionSpring.damper * (c - prev) / dt + sprung * g;
    // The hit is nearer than the radius, so the travel is used up and a much stiffer spring acts
    // as the bump stop.
    if (c > w->suspensionDistance) fz += 10.0f * w->suspensionSpring.spring * (c - w->suspensionDistance);
    // The suspension can push the body up but not pull it to the ground.
    fz = std::max(0.0f, fz);
    w->compression_ = std::min(c, w->suspensionDistance);
    w->grounded_ = true;

    Vector3 nrm = hit.normal;
    Quaternion steer = Quaternion::AngleAxis(w->steerAngle, gc.up);
    Vector3 fwd = steer * (gc.rotation * Vector3::forward());
    // Drops the part along the normal, so that drive and brake act in the ground plane on slopes
    // too.
    fwd = (fwd - nrm * Vector3::Dot(fwd, nrm)).normalized();
    Vector3 side = Vector3::Cross(nrm, fwd).normalized();
    Vector3 contact = hit.point;
    btVector3 rel = Bt(contact) - Bt(comWorld);
    Vector3 v = Ev(body->getVelocityInLocalPoint(rel));
    // Slip is measured against the ground's own motion, so a car parked on a moving body isn't
    // dragged off it.
    if (hit.rigidbody) v -= hit.rigidbody->GetPointVelocity(contact);
    float vLong = Vector3::Dot(v, fwd), vLat = Vector3::Dot(v, side);
    float denomLong = body->computeImpulseDenominator(Bt(contact), Bt(fwd));
    float denomLat = body->computeImpulseDenominator(Bt(contact), Bt(side));
    // The inverse of the denominator is the mass felt at the contact in that direction. Split over
    // n, so that the wheels together don't overcorrect: 0.001 with four wheels gives 250 kg each.
    float mLong = denomLong > 0 ? 1.0f / denomLong / static_cast<float>(n) : 0;
    float mLat = denomLat > 0 ? 1.0f / denomLat / static_cast<float>(n) : 0;

    // Longitudinal: drive, brake, rolling resistance, within the grip.
    float r = std::max(w->radius, 0.05f);
    float drive = w->motorTorque / r;
    float stopForce = std::fabs(vLong) * mLong / dt;  // what stops the wheel in one step
    float brake = std::max(0.0f, w->brakeTorque) / r;
    float roll = 0.012f * fz;
    // Capped at what stops the wheel, or resistance would push the car backwards. With the brake
    // on, the cap grows by the drive so that the brake can also hold against the motor.
    float resist = std::min(brake + roll, stopForce + std::fabs(drive) * (brake > 0 ? 1.0f : 0.0f));
    float fx = drive - (vLong >= 0 ? 1.0f : -1.0f) * resist;
    // Near standstill a brake that beats the drive just cancels the remaining speed, which avoids
    // jitter from the sign flipping.
    if (std::fabs(vLong) < 0.05f && brake > 0 && std::fabs(drive) <= brake) fx = -vLong * mLong / dt;
    float muLong = w->forwardFriction.extremumValue * w->forwardFriction.stiffness;
    float gripLong = muLong * fz;
    float forwardSlip = 0;
    if (std::fabs(fx) > gripLong) {
        // The excess relative to the grip: 4000 N wanted with 3000 N of grip gives 0.33. It
        // selects the spin branch below and isn't the slip reported in the hit.
        forwardSlip = (std::fabs(fx) - gripLong) / std::max(gripLong, 1.0f);
        fx = fx > 0 ? gripLong : -gripLong;
    }
    // Lateral: slip-angle friction, never more than stops the slide this step.
    float slipLat = vLat / std::max(std::fabs(vLong), 1.0f);
    float fy = -(vLat >= 0 ? 1.0f : -1.0f) * w->sidewaysFriction.Evaluate(slipLat) * fz;
    float latCap = std::fabs(vLat) * mLat / dt;
    if (std::fabs(fy) > latCap) fy = fy > 0 ? latCap : -latCap;
    // Friction circle.
    float muMax = std::max(muLong, w->sidewaysFriction.extremumValue * w->sidewaysFriction.stiffness);
    float total = std::sqrt(fx * fx + fy * fy), limit = muMax * fz;
    // Both parts shrink by one factor, which keeps the direction: 3000 and 4000 against a limit of
    // 4000 become 2400 and 3200.
    if (total > limit && total > 0) {
        fx *= limit / total;
        fy *= limit / total;
    }

    Vector3 app = contact + gc.up * w->forceAppPointDistance;
    Vector3 tyre = fwd * fx + side * fy;
    Vector3 susp = gc.up * fz;
    out.force += tyre + susp;
    // Only the tyre force uses the raised point, which changes its lever arm about the centre of
    // mass; the suspension acts at the contact.
    out.torque += Vector3::Cross(app - comWorld, tyre) + Vector3::Cross(contact - comWorld, susp);
    if (hit.rigidbody && !hit.rigidbody->isKinematic) {
        hit.rigidbody->AddForceAtPosition(-(tyre + susp), contact);
    }

    // Wheel spin: rolling, or spinning up when the drive overcomes the grip.
    float rollOmega = vLong / r;
    if (forwardSlip > 0 && std::fabs(drive) > std::fabs(fx) && brake < std::fabs(drive)) {
        float inertia = 0.5f * std::max(w->mass, 0.1f) * r * r;
        w->omega_ += (w->motorTorque - fx * r) / inertia * dt;
        float maxOmega = std::fabs(rollOmega) + 60.0f;
        // Limits wheelspin to 60 rad/s beyond the rolling speed.
        w->omega_ = std::clamp(w->omega_, -maxOmega, maxOmega);
    } else if (forwardSlip > 0 && brake > std::fabs(drive)) {
        w->omega_ = Mathf::MoveTowards(w->omega_, 0, 200.0f * dt);  // locked
    } else {
        w->omega_ = rollOmega;
    }
    w->spinAngle_ = std::fmod(w->spinAngle_ + w->omega_ * dt * Mathf::Rad2Deg, 360.0f);

    // SpinInTheAir leaves this untouched, so after take-off it still describes the last contact.
    WheelHit& wh = w->hit_;
    wh.point = contact;
    wh.normal = nrm;
    wh.forwardDir = fwd;
    wh.sidewaysDir = side;
    wh.force = fz;
    // Positive when the tyre outruns the ground, negative under braking: a locked wheel at 10 m/s
    // gives -1.
    wh.forwardSlip = (w->omega_ * r - vLong) / std::max(std::fabs(vLong), 1.0f);
    wh.sidewaysSlip = slipLat;
    wh.collider = hit.collider;
}

}  // namespace engine
