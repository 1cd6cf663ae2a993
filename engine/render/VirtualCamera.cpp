/*
 * Computes a pose for each enabled virtual camera, picks one winner and moves the real cameras to
 * it. Components add themselves to the rig when enabled and leave it when disabled. Once a frame
 * the rig updates all the virtual camera states first, then chooses the top camera, then lets each
 * brain copy or blend towards that state. The brains read states computed in the same pass, so
 * this order must be kept.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/PassCopy.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// Share of the gap closed in `dt` when `damping` seconds close 99% of it.
float DampFactor(float damping, float dt) {
    // Zero damping wins over a zero time step, so an undamped camera still follows while time
    // stands still. With damping 1 and dt 1 the result is 1 - e^-4.6, about 0.99. The exponential
    // form makes two half steps close the same share as one full step, whatever the frame rate.
    if (damping <= 0) return 1.0f;
    if (dt <= 0) return 0.0f;
    return 1.0f - std::exp(-4.6f * dt / damping);
}

Quaternion Heading(Quaternion q) {
    Vector3 f = q * Vector3::forward();
    f.y = 0;
    // A target facing straight up or down has no heading, and a zero vector cannot give a
    // rotation, so the world axes are used.
    if (f.sqrMagnitude() < 1e-8f) return Quaternion::identity();
    return Quaternion::LookRotation(f, Vector3::up());
}

CameraRig* FindRig() {
    // Null when there is no engine or no rig, for example during shutdown; callers must check.
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<CameraRig>() : nullptr;
}

template <class T>
void EraseRef(std::vector<Ref<T>>& list, T* item) {
    // Dead references are dropped in the same sweep as the item.
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == item; });
}

}  // namespace

// ---- VirtualCamera ----------------------------------------------------------------------------

void VirtualCamera::OnEnable() {
    auto& rig = Engine::Current().GetSystem<CameraRig>();
    activation_ = rig.NextActivation();
    // Forgets the old pose, so the first update jumps to the target instead of damping from where
    // the camera was when it was disabled.
    hasState_ = false;
    rig.Add(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* rig = FindRig()) rig->Remove(*this);
}

void VirtualCamera::MoveToTopOfPrioritySubqueue() {
    if (auto* rig = FindRig()) activation_ = rig->NextActivation();
}

bool VirtualCamera::isLive() const {
    auto* rig = FindRig();
    if (!rig) return false;
    for (auto& b : rig->brains())
        if (b && b->activeVirtualCamera() == this) return true;
    return false;
}

void VirtualCamera::OnTargetObjectWarped(Transform* target, Vector3 delta) {
    if (!target) return;
    if (follow.get() == target || lookAt.get() == target) {
        // Moving the state by the same delta keeps its gap to the target unchanged, so the jump is
        // neither damped nor taken for a teleport. The transform is written only once a state has
        // been computed; before that the stored position means nothing.
        statePosition_ += delta;
        if (hasState_) transform()->SetPosition(statePosition_);
    }
}

void VirtualCamera::TargetObjectWarped(Transform* target, Vector3 delta) {
    auto* rig = FindRig();
    if (!rig) return;
    // A copy of the list, so changes to the rig during the loop do not disturb it.
    auto cams = rig->cameras();
    for (auto& c : cams)
        if (c) c->OnTargetObjectWarped(target, delta);
}

void VirtualCamera::UpdateState(float dt) {
    Transform* self = transform();
    // Starts from the camera's own transform, so a part without a target keeps the pose set from
    // outside.
    Vector3 position = self->position();
    Quaternion rotation = self->rotation();

    if (Transform* target = follow.get()) {
        Quaternion frame = Quaternion::identity();
        if (bindingMode == BindingMode::LockToTargetWithWorldUp) frame = Heading(target->rotation());
        if (bindingMode == BindingMode::LockToTarget) frame = target->rotation();
        Vector3 desired = target->position() + frame * followOffset;
        // The first update and gaps above snapDistance go straight to the goal. Otherwise a gap of
        // 10 with damping 1 and dt 0.1 closes by 1 - e^-0.46, about 0.37, so the camera moves
        // about 3.7 units.
        if (!hasState_ || Vector3::Distance(desired, statePosition_) > snapDistance)
            position = desired;
        else
            position = Vector3::LerpUnclamped(statePosition_, desired, DampFactor(followDamping, dt));
    }
    if (Transform* target = lookAt.get()) {
        // Aims from the position just computed, not last frame's, so follow must come first. A
        // target at the camera itself gives no direction and leaves the rotation alone.
        Vector3 dir = target->position() + lookAtOffset - position;
        if (dir.sqrMagnitude() > 1e-8f) {
            Quaternion desired = Quaternion::LookRotation(dir, Vector3::up());
            rotation = hasState_ ? Quaternion::Slerp(stateRotation_, desired, DampFactor(lookAtDamping, dt))
                                 : desired;
        }
    }
    statePosition_ = position;
    stateRotation_ = rotation;
    hasState_ = true;
    if (follow.get() || lookAt.get()) self->SetPositionAndRotation(position, rotation);
}

// ---- blends -----------------------------------------------------------------------------------

float CameraBlendDefinition::Evaluate(float t) const {
    // Returns full weight before the curves are tried. At t = 0.25, EaseInOut gives 0.156, EaseIn
    // 0.0625, EaseOut 0.4375 and Linear 0.25.
    if (style == BlendStyle::Cut || time <= 0) return 1.0f;
    t = Mathf::Clamp01(t);
    switch (style) {
        case BlendStyle::EaseInOut:
            return t * t * (3 - 2 * t);
        case BlendStyle::EaseIn:
            return t * t;
        case BlendStyle::EaseOut:
            return 1 - (1 - t) * (1 - t);
        default:
            return t;
    }
}

// ---- CameraBrain ------------------------------------------------------------------------------

void CameraBrain::OnEnable() {
    Engine::Current().GetSystem<CameraRig>().Add(*this);
}

void CameraBrain::OnDisable() {
    if (auto* rig = FindRig()) rig->Remove(*this);
    // With no active camera remembered, the next one after re-enabling is cut to, not blended to.
    active_.reset();
    blending_ = false;
}

void CameraBrain::UpdateBrain(VirtualCamera* top, float dt) {
    // The camera lookup is repeated only when the object's components have changed.
    if (cameraFoundAt_ != gameObject()->componentsVersion()) {
        camera_ = Ref<Camera>(GetComponent<Camera>());
        cameraFoundAt_ = gameObject()->componentsVersion();
    }
    Camera* cam = camera_.get();
    Transform* self = transform();
    if (!top) {
        // Nobody is live: whoever else moves this camera has it.
        active_.reset();
        blending_ = false;
        return;
    }
    if (active_.get() != top) {
        const bool first = !active_;
        // The blend starts from the pose now on the real camera, so a switch in the middle of a
        // blend continues from the current view without a jump.
        fromPosition_ = self->position();
        fromRotation_ = self->rotation();
        fromLens_ = {cam ? cam->fieldOfView : top->lens.fieldOfView, cam ? cam->dutch : top->lens.dutch};
        active_ = top;
        blend_ = defaultBlend;
        // The first camera is cut to, as there is no earlier view to blend from. Requiring a
        // positive time also keeps the division below from dividing by zero.
        blending_ = !first && blend_.style != BlendStyle::Cut && blend_.time > 0;
        // Time is not added on the switching frame, so a blend begins at weight 0 with the old
        // view.
        blendElapsed_ = 0;
    } else if (blending_) {
        blendElapsed_ += dt;
    }

    // Read afresh each frame, so a blend heads for where the new camera is now, even if it moves.
    Vector3 pos = top->statePosition();
    Quaternion rot = top->stateRotation();
    LensSettings lens = top->lens;
    if (blending_) {
        const float t = blendElapsed_ / blend_.time;
        if (t >= 1.0f) {
            blending_ = false;
        } else {
            const float w = blend_.Evaluate(t);
            pos = Vector3::LerpUnclamped(fromPosition_, pos, w);
            rot = Quaternion::Slerp(fromRotation_, rot, w);
            lens.fieldOfView = Mathf::LerpUnclamped(fromLens_.fieldOfView, lens.fieldOfView, w);
            lens.dutch = Mathf::LerpUnclamped(fromLens_.dutch, lens.dutch, w);
        }
    }
    self->SetPositionAndRotation(pos, rot);
    if (cam) {
        cam->fieldOfView = lens.fieldOfView;
        cam->dutch = lens.dutch;
    }
}

// ---- CameraRig --------------------------------------------------------------------------------

void CameraRig::Add(VirtualCamera& vcam) {
    // Removing first keeps one entry per camera when it is added again.
    EraseRef(cameras_, &vcam);
    cameras_.emplace_back(&vcam);
}
void CameraRig::Remove(VirtualCamera& vcam) {
    EraseRef(cameras_, &vcam);
}
void CameraRig::Add(CameraBrain& brain) {
    EraseRef(brains_, &brain);
    brains_.emplace_back(&brain);
}
void CameraRig::Remove(CameraBrain& brain) {
    EraseRef(brains_, &brain);
}

VirtualCamera* CameraRig::Top() const {
    VirtualCamera* best = nullptr;
    for (auto& r : cameras_) {
        VirtualCamera* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Among equal priorities the larger activation number wins, since NextActivation only
        // counts up.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activation_ > best->activation_))
            best = c;
    }
    return best;
}

void CameraRig::OnRender() {
    std::erase_if(cameras_, [](const Ref<VirtualCamera>& r) { return !r; });
    std::erase_if(brains_, [](const Ref<CameraBrain>& r) { return !r; });
    // Without a brain the virtual cameras are not updated and keep their last state.
    if (brains_.empty()) return;
    // Copies: the updates may enable or disable cameras.
    for (auto& r : PassCopy(cameraRoom_, cameras_))
        if (r && r->isActiveAndEnabled()) r->UpdateState(Time::deltaTime());
    // Chosen after the updates, so a camera they disabled cannot win; every brain gets the same
    // choice.
    VirtualCamera* top = Top();
    for (auto& b : PassCopy(brainRoom_, brains_)) {
        if (!b || !b->isActiveAndEnabled()) continue;
        b->UpdateBrain(top, b->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

}  // namespace engine
