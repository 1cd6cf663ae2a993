/*
 * Copies the light's colour times its intensity into the box material each frame, so a flickering
 * or dimmed light shows on the box too.
 */
#include "game/race/KX_LightBox.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

void KX_LightBox::Awake() {
    _light = GetComponent<Light>();
    boxRenderer = GetComponentInChildren<MeshRenderer>();
}

void KX_LightBox::Update() {
    if (Application::nothingDraws()) return;  // the glow is only drawn
    Light* light = _light.get();
    MeshRenderer* box = boxRenderer.get();
    if (!light || !box) return;
    Color glow = light->color * light->intensity;
    Material& m = box->material();
    // Skips the writes while the light has not changed.
    if (m.GetColor("_EmissionColor") == glow && m.GetColor("_BaseColor") == glow) return;
    m.SetColor("_BaseColor", glow);
    m.SetColor("_EmissionColor", glow);
}
