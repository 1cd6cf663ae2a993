/*
 * Awake creates one floating-point cube map and finds the child camera and probe; each frame the
 * camera redraws that same texture and the probe is pointed at it. Either child may be absent.
 */
#include "game/race/CubemapRender.h"

#include "engine/render/Camera.h"
#include "engine/render/ReflectionProbe.h"

void CubemapRender::Awake() {
    probe = engine::Ref<engine::ReflectionProbe>(GetComponentInChildren<engine::ReflectionProbe>(true));
    cam = engine::Ref<engine::Camera>(GetComponentInChildren<engine::Camera>(true));
    cubemap = std::make_shared<engine::Cubemap>();
    // cubeRes is read only here, so later changes to it have no effect.
    cubemap->size = cubeRes;
    cubemap->format = engine::TextureFormat::RGBAFloat;
    cubemap->mipmaps = true;
    if (cam) cam->allowHDR = true;
}

void CubemapRender::Update() {
    if (cam) cam->RenderToCubemap(*cubemap);
    if (probe) probe->customBakedTexture = cubemap;
}
