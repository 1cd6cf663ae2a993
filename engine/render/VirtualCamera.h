// The virtual-camera rig: virtual cameras say where a view would be (follow and look-at targets,
// lens, dutch roll, priority); a CameraBrain on a real camera takes the live one (highest priority,
// the most recently enabled among equals) and blends to a new one with its default blend.
// The rig runs after LateUpdate, before drawing, so it sees where everything ended up this frame.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

class Camera;

struct LensSettings {
    float fieldOfView = 60.0f;  // vertical, degrees
    float dutch = 0.0f;         // roll, degrees
};

enum class BindingMode {
    WorldSpace,               // the offset is in world axes
    LockToTargetWithWorldUp,  // the offset turns with the target's heading only
    LockToTarget,             // the offset turns with the target's whole rotation
};

class VirtualCamera : public Behaviour {
public:
    int priority = 10;
    LensSettings lens;
    // When set, the camera sits at the target plus `followOffset` (in the binding's axes).
    Ref<Transform> follow;
    Vector3 followOffset{0, 2.5f, -6.0f};
    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
    // Seconds to close most of the gap to the follow position; 0 follows hard.
    float followDamping = 0;
    // When set, the camera turns to look at the target plus `lookAtOffset`.
    Ref<Transform> lookAt;
    Vector3 lookAtOffset;
    float lookAtDamping = 0;
    // A follow gap wider than this (a teleport) is closed at once instead of damped.
    float snapDistance = 50.0f;

    // True while a brain shows this camera (blending in counts).
    bool isLive() const;
    // Makes this the most recent among cameras of equal priority.
    void MoveToTopOfPrioritySubqueue();
    // A target jumped by `delta` (a floating-origin shift): move the damped state with it.
    void OnTargetObjectWarped(Transform* target, Vector3 delta);
    // The same for every virtual camera of the engine.
    static void TargetObjectWarped(Transform* target, Vector3 delta);

    // The pose the camera computed this frame (also written to its transform).
    Vector3 statePosition() const { return statePosition_; }
    Quaternion stateRotation() const { return stateRotation_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraRig;
    void UpdateState(float dt);

    Vector3 statePosition_;
    Quaternion stateRotation_;
    bool hasState_ = false;
    uint64_t activation_ = 0;
};

enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };

struct CameraBlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;  // seconds
    // Blend weight 0..1 at fraction t of the blend.
    float Evaluate(float t) const;
};

class CameraBrain : public Behaviour {
public:
    CameraBlendDefinition defaultBlend;
    // Blends and damping on real time instead of game time.
    bool ignoreTimeScale = false;

    VirtualCamera* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraRig;
    void UpdateBrain(VirtualCamera* top, float dt);

    Ref<VirtualCamera> active_;
    // The camera on this object, as GetComponent found it at that components version.
    Ref<Camera> camera_;
    uint32_t cameraFoundAt_ = 0;
    bool blending_ = false;
    float blendElapsed_ = 0;
    CameraBlendDefinition blend_;
    // Where the view was when the current blend began.
    Vector3 fromPosition_;
    Quaternion fromRotation_;
    LensSettings fromLens_;
};

// The engine module that runs the rig once a frame (render phase, before drawing).
class CameraRig : public System {
public:
    void OnRender() override;
    int order() const override { return -100; }

    void Add(VirtualCamera& vcam);
    void Remove(VirtualCamera& vcam);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);
    // The camera a brain would take now: highest priority, most recently enabled among equals.
    VirtualCamera* Top() const;
    const std::vector<Ref<VirtualCamera>>& cameras() const { return cameras_; }
    const std::vector<Ref<CameraBrain>>& brains() const { return brains_; }
    uint64_t NextActivation() { return ++activationCounter_; }

private:
    std::vector<Ref<VirtualCamera>> cameras_;
    std::vector<Ref<CameraBrain>> brains_;
    std::vector<Ref<VirtualCamera>> cameraRoom_;  // for OnRender's copies
    std::vector<Ref<CameraBrain>> brainRoom_;
    uint64_t activationCounter_ = 0;
};

}  // namespace engine
