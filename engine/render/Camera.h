// A camera. The main camera is the first enabled camera whose object is tagged "MainCamera".
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

struct Cubemap;

enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2 };
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    static Camera* main();
    // The main camera through a cache: the cached camera while it still is a main camera (alive,
    // active and enabled, tagged "MainCamera"), else main() again, cached.
    static Camera* main(Ref<Camera>& cache);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.45f, 0.62f, 0.85f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    float depth = 0;
    // Roll of the view in degrees (the virtual-camera rig's dutch angle ends up here).
    float dutch = 0;
    // Layers this camera draws (bit per layer).
    int cullingMask = -1;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    bool allowHDR = false;

    // World point to screen pixels (origin bottom-left) for a screen of the given size; z is the
    // distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world, float screenWidth, float screenHeight) const;

    // World to camera space (camera looks down +z, dutch roll included).
    Matrix4x4 worldToCameraMatrix() const;
    // Camera space to clip space for the given aspect (width / height).
    Matrix4x4 projectionMatrix(float aspect) const;

    // Draws the scene into the six faces of `target`. The window build fills the faces; headless
    // only the render count of the cubemap goes up. False when the camera cannot render.
    bool RenderToCubemap(Cubemap& target);
};

}  // namespace engine
