// The endless road: clones the road piece templates of the scene into a chain along +z when the
// race scene is created and, every frame, moves each piece the camera has left far enough behind
// to the front of the chain. The chain has at least roadAmountInPool copies of each template, and
// as many more as it takes to keep `keepAhead` metres of road ahead of the camera.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class KX_RoadPooling : public engine::Behaviour {
public:
    struct RoadObjects {
        engine::Ref<engine::GameObject> roadObject;  // a road piece template placed in the scene
    };

    // The cached pool; when none is cached (or it was destroyed), the first one in the scene.
    static KX_RoadPooling* Instance();

    // Metres of road kept ahead of the camera (the settings' draw distance, and at least the
    // traffic band); read when the chain is made.
    static inline float keepAhead = 400.0f;

    int roadAmountInPool = 5;
    std::vector<float> roadLength;  // metres, one per template, measured on creation
    bool automaticRoadLength = true;
    float manualRoadLength = 60;
    engine::LayerMask asphaltLayer;  // the layer of the meshes that define a piece's length
    std::vector<RoadObjects> roadObjects;
    std::vector<engine::Ref<engine::GameObject>> roads;  // every copy, in creation order
    engine::Ref<engine::GameObject> allRoads;
    int index = 0;

    // Length along z of one piece: the bounds of its first renderer grown by every renderer on the
    // asphalt layer. A template without any renderer gets manualRoadLength.
    float GetRoadLength(engine::GameObject& roadTemplate);
    void CreateRoads();
    void AnimateRoads();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Length of the template of copy i (copies cycle through the templates).
    float LengthOfCopy(size_t i) const;
    // The z where the chain currently ends: the farthest end of any copy.
    float FrontZ() const;

    // The engine's main camera, looked up again only when the one found last is gone or no longer
    // the main camera (the lookup walks the whole scene).
    engine::Camera* MainCamera();

    engine::Ref<engine::Camera> camera_;
    static inline engine::Ref<KX_RoadPooling> _instance;
};
