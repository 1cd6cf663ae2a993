#include "app/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/window/Meshes.h"
#include "app/window/PostEffects.h"
#include "app/window/Shapes.h"
#include "app/window/UiRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SpriteRenderer.h"

namespace window {

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

constexpr int kMaxLights = 16;

const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uBase;
uniform vec3 uEmission;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uGloss;
uniform int uDirCount;
uniform vec3 uDirDir[2];
uniform vec3 uDirColor[2];
uniform int uLightCount;
uniform vec4 uLightPos[16];
uniform vec3 uLightColor[16];
uniform vec4 uLightSpot[16];
out vec4 oColor;
// Schlick's stand-in for pow(x, k): a few multiplies instead of an exp and a log per light.
float highlight(float x, float k) { return x / (k - k * x + x); }
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCamPos - vWorld);
    vec3 diffuse = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    float shininess = mix(8.0, 96.0, uGloss);
    for (int i = 0; i < 2; ++i) {
        if (i >= uDirCount) break;
        vec3 l = -uDirDir[i];
        float nl = max(dot(n, l), 0.0);
        diffuse += uDirColor[i] * nl;
        vec3 h = normalize(l + v);
        specular += uDirColor[i] * highlight(max(dot(n, h), 0.0), shininess) * uGloss * step(0.0, nl);
    }
    for (int i = 0; i < 16; ++i) {
        if (i >= uLightCount) break;
        vec3 toL = uLightPos[i].xyz - vWorld;
        float d2 = dot(toL, toL);
        float r = uLightPos[i].w;
        if (d2 >= r * r) continue;
        float dist = sqrt(d2);
        vec3 l = toL / max(dist, 1e-4);
        float att = 1.0 - dist / r;
        att *= att;
        if (uLightSpot[i].w > -1.5) {
            float c = dot(-l, uLightSpot[i].xyz);
            att *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.25), c);
        }
        float nl = max(dot(n, l), 0.0);
        diffuse += uLightColor[i] * nl * att;
        vec3 h = normalize(l + v);
        specular += uLightColor[i] * highlight(max(dot(n, h), 0.0), shininess) * uGloss * att * step(0.0, nl);
    }
    vec3 rgb = uBase.rgb * diffuse + specular + uEmission;
    float d = length(vWorld - uCamPos);
    float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, fog * fog);
    oColor = vec4(rgb, uBase.a);
}
)";

const char* kFullScreenVertex = R"(#version 300 es
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sky lies at the far plane and is drawn after the opaque world, only where nothing covers it.
const char* kSkyVertex = R"(#version 300 es
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vUV;
uniform mat3 uInvRot;
uniform vec2 uTanHalf;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
out vec4 oColor;
void main() {
    vec2 ndc = vUV * 2.0 - 1.0;
    vec3 dir = normalize(uInvRot * vec3(ndc.x * uTanHalf.x, ndc.y * uTanHalf.y, 1.0));
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, smoothstep(0.0, 0.6, dir.y))
                          : mix(uHorizon, uGround, smoothstep(0.0, 0.15, -dir.y));
    oColor = vec4(c, 1.0);
}
)";

// The picture pass; with RADIAL_BLUR defined it also blurs outward from the centre. The software
// rasteriser runs both sides of a branch, so the blur is a program of its own.
const char* kPictureFragment = R"(
precision highp float;
in vec2 vUV;
uniform sampler2D uScene;
uniform float uSaturation;
uniform float uContrast;
uniform float uExposure;
uniform vec3 uFilter;
uniform float uVignette;
uniform float uBlur;
uniform int uSamples;
uniform float uGray;
out vec4 oColor;
void main() {
#ifdef RADIAL_BLUR
    vec2 dir = vUV - 0.5;
    vec3 c = vec3(0.0);
    int n = clamp(uSamples, 2, 16);
    for (int i = 0; i < 16; ++i) {
        if (i >= n) break;
        float t = float(i) / float(n - 1);
        c += texture(uScene, 0.5 + dir * (1.0 - uBlur * t)).rgb;
    }
    c /= float(n);
#else
    vec3 c = texture(uScene, vUV).rgb;
#endif
    c *= exp2(uExposure) * uFilter;
    c = (c - 0.5) * uContrast + 0.5;
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(l), c, uSaturation);
    c = mix(c, vec3(l), clamp(uGray, 0.0, 1.0));
    c *= 1.0 - uVignette * smoothstep(0.35, 0.95, length(vUV - 0.5) * 1.41);
    oColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

Matrix4x4 WorldMatrix(const engine::Transform* t) {
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    for (const engine::Transform* p = t->parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

// Inverse transpose of the upper 3x3 (column-major out).
bool NormalMatrix(const Matrix4x4& m, float out[9]) {
    const float a = m.m[0][0], b = m.m[1][0], c = m.m[2][0];
    const float d = m.m[0][1], e = m.m[1][1], f = m.m[2][1];
    const float g = m.m[0][2], h = m.m[1][2], i = m.m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) return false;
    const float k = 1.0f / det;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    // The inverse's transpose is the cofactor matrix over the determinant; laid out by columns.
    const float colMajor[9] = {A, D, G, B, E, H, C, F, I};
    for (int n = 0; n < 9; ++n)
        out[n] = colMajor[n] * k;
    return true;
}

Vector3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float Rand01(uint32_t seed) {
    return (Hash(seed) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void PushQuad(std::vector<UiVertex>& out, const engine::Vector4 clip[4], Color c, ShapeKind kind, float sx,
              float sy) {
    static const int order[6] = {0, 3, 2, 0, 2, 1};
    static const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i : order) {
        UiVertex v{};
        v.x = clip[i].x;
        v.y = clip[i].y;
        v.z = clip[i].z;
        v.w = clip[i].w;
        v.u = uv[i][0];
        v.v = uv[i][1];
        v.r = c.r;
        v.g = c.g;
        v.b = c.b;
        v.a = c.a;
        v.kind = static_cast<float>(kind);
        v.sizeX = sx;
        v.sizeY = sy;
        v.radius = CornerRadius(sx, sy);
        v.fill = 1;
        v.fillClockwise = 1;
        out.push_back(v);
    }
}

// Corners lower-left, upper-left, upper-right, lower-right of a world quad.
void WorldQuad(std::vector<UiVertex>& out, const Matrix4x4& viewProj, Vector3 center, Vector3 right,
               Vector3 up, Color c, ShapeKind kind, float sx, float sy) {
    const Vector3 p[4] = {center - right - up, center - right + up, center + right + up, center + right - up};
    engine::Vector4 clip[4];
    for (int i = 0; i < 4; ++i)
        clip[i] = viewProj.Multiply({p[i].x, p[i].y, p[i].z, 1});
    PushQuad(out, clip, c, kind, sx, sy);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    for (auto& [k, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (GLuint p : {meshProgram_, skyProgram_, pictureProgram_, blurProgram_})
        if (p) glDeleteProgram(p);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::Init(UiRenderer* shapes) {
    shapes_ = shapes;
    meshProgram_ = MakeProgram("mesh", kMeshVertex, kMeshFragment);
    skyProgram_ = MakeProgram("sky", kSkyVertex, kSkyFragment);
    pictureProgram_ = MakeProgram("picture", kFullScreenVertex,
                                  (std::string("#version 300 es\n") + kPictureFragment).c_str());
    blurProgram_ =
        MakeProgram("picture-blur", kFullScreenVertex,
                    (std::string("#version 300 es\n#define RADIAL_BLUR 1\n") + kPictureFragment).c_str());
    if (!meshProgram_ || !skyProgram_ || !pictureProgram_ || !blurProgram_) return false;
    auto U = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    GLuint p = meshProgram_;
    mu_ = {U(p, "uModel"),      U(p, "uViewProj"),      U(p, "uNormalMat"), U(p, "uBase"),
           U(p, "uEmission"),   U(p, "uCamPos"),        U(p, "uFogColor"),  U(p, "uFog"),
           U(p, "uSkyAmbient"), U(p, "uGroundAmbient"), U(p, "uDirCount"),  U(p, "uDirDir"),
           U(p, "uDirColor"),   U(p, "uLightCount"),    U(p, "uLightPos"),  U(p, "uLightColor"),
           U(p, "uLightSpot"),  U(p, "uGloss")};
    p = skyProgram_;
    su_ = {U(p, "uInvRot"), U(p, "uTanHalf"), U(p, "uHorizon"), U(p, "uZenith"), U(p, "uGround")};
    for (int i = 0; i < 2; ++i) {
        p = i == 0 ? pictureProgram_ : blurProgram_;
        pu_[i] = {U(p, "uScene"),    U(p, "uSaturation"), U(p, "uContrast"),
                  U(p, "uExposure"), U(p, "uFilter"),     U(p, "uVignette"),
                  U(p, "uBlur"),     U(p, "uSamples"),    U(p, "uGray")};
    }
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

const SceneRenderer::GpuMesh& SceneRenderer::Mesh(int shape, float capsuleAspect) {
    int key = shape;
    if (shape == static_cast<int>(engine::PrimitiveMesh::Capsule)) {
        const int steps = std::clamp(static_cast<int>(std::lround(capsuleAspect * 4)), 4, 40);
        key = 1000 + steps;
        capsuleAspect = steps / 4.0f;
    }
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    const MeshData data = BuildPrimitive(static_cast<engine::PrimitiveMesh>(shape), capsuleAspect);
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    return meshes_[key] = m;
}

void SceneRenderer::Collect(Frame& f) {
    engine::Engine::Current().VisitInHierarchyOrder(false, [&](engine::GameObject& go) {
        if (go.destroying()) return;
        for (const auto& c : go.components()) {
            auto* b = dynamic_cast<engine::Behaviour*>(c.get());
            if (!b || !b->enabled()) continue;
            if (auto* m = dynamic_cast<engine::MeshRenderer*>(b))
                f.meshes.push_back(m);
            else if (auto* s = dynamic_cast<engine::SpriteRenderer*>(b))
                f.sprites.push_back(s);
            else if (auto* p = dynamic_cast<engine::ParticleSystem*>(b))
                f.particles.push_back(p);
            else if (auto* l = dynamic_cast<engine::Light*>(b))
                f.lights.push_back(l);
            else if (auto* cam = dynamic_cast<engine::Camera*>(b))
                f.cameras.push_back(cam);
        }
    });
    std::stable_sort(f.cameras.begin(), f.cameras.end(),
                     [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
}

void SceneRenderer::Render(int width, int height, float scale) {
    stats_ = {};
    if (!meshProgram_ || width <= 0 || height <= 0) return;
    Frame f;
    Collect(f);
    stats_.cameras = static_cast<int>(f.cameras.size());
    engine::Camera* main = engine::Camera::main();
    if (!main && !f.cameras.empty()) main = f.cameras.back();
    const PictureLook look = Look(main);
    // A neutral look at full size needs no picture pass: the world is drawn straight into the window.
    scale = std::clamp(scale, 0.25f, 1.0f);
    const bool scaled = scale < 0.99f;
    const int tw = scaled ? std::max(1, static_cast<int>(std::lround(width * scale))) : width;
    const int th = scaled ? std::max(1, static_cast<int>(std::lround(height * scale))) : height;
    const bool offscreen = (scaled || !look.neutral()) && target_.Ensure(tw, th);
    stats_.width = offscreen ? tw : width;
    stats_.height = offscreen ? th : height;
    if (offscreen)
        target_.Bind();
    else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    if (f.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t i = 0; i < f.cameras.size(); ++i)
        DrawCamera(*f.cameras[i], f, width, height, i == 0);
    if (offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        Picture(look, width, height);
    }
}

void SceneRenderer::DrawSky(engine::Camera& cam, float aspect) {
    const Color bg = cam.backgroundColor;
    const Vector3 zenith = Rgb(bg) * 0.85f;
    const Vector3 horizon = Rgb(Color::Lerp(bg, Color::white(), 0.35f));
    const Vector3 ground = Rgb(bg) * 0.35f;
    const Quaternion r = cam.transform()->rotation() * Quaternion::AngleAxis(cam.dutch, Vector3::forward());
    const Matrix4x4 rot = Matrix4x4::Rotate(r);
    const float m3[9] = {rot.m[0][0], rot.m[0][1], rot.m[0][2], rot.m[1][0], rot.m[1][1],
                         rot.m[1][2], rot.m[2][0], rot.m[2][1], rot.m[2][2]};
    const float tanY = std::tan(cam.fieldOfView * engine::Mathf::Deg2Rad * 0.5f);
    glUseProgram(skyProgram_);
    glUniformMatrix3fv(su_.invRot, 1, GL_FALSE, m3);
    glUniform2f(su_.tanHalf, tanY * aspect, tanY);
    glUniform3f(su_.horizon, horizon.x, horizon.y, horizon.z);
    glUniform3f(su_.zenith, zenith.x, zenith.y, zenith.z);
    glUniform3f(su_.ground, ground.x, ground.y, ground.z);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawCamera(engine::Camera& cam, const Frame& f, int width, int height, bool first) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Color bg = cam.backgroundColor;
    GLbitfield clear = GL_DEPTH_BUFFER_BIT;
    using engine::CameraClearFlags;
    if (first || cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor)
        clear |= GL_COLOR_BUFFER_BIT;
    if (cam.clearFlags == CameraClearFlags::Nothing && !first) clear = 0;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);

    const Matrix4x4 view = cam.worldToCameraMatrix();
    const Matrix4x4 viewProj = cam.projectionMatrix(aspect) * view;
    const Vector3 camPos = cam.transform()->position();
    const Quaternion camRot =
        cam.transform()->rotation() * Quaternion::AngleAxis(cam.dutch, Vector3::forward());
    const Vector3 camRight = camRot * Vector3::right(), camUp = camRot * Vector3::up();
    const float tanY = std::tan(cam.fieldOfView * engine::Mathf::Deg2Rad * 0.5f), tanX = tanY * aspect;
    const float secX = std::sqrt(1 + tanX * tanX), secY = std::sqrt(1 + tanY * tanY);

    // Lights of this camera's layers.
    std::vector<LightData> dirs, locals;
    for (engine::Light* l : f.lights) {
        if (l->intensity <= 0) continue;
        LightData d;
        d.color = Rgb(l->color) * l->intensity;
        d.layerMask = l->cullingMask;
        if (l->type == engine::LightType::Directional) {
            d.direction = l->transform()->forward();
            dirs.push_back(d);
        } else {
            d.position = l->transform()->position();
            d.range = std::max(l->range, 0.01f);
            if (l->type == engine::LightType::Spot) {
                d.direction = l->transform()->forward();
                d.cosOuter = std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * engine::Mathf::Deg2Rad);
            }
            // Lights too far out of view to touch anything visible are skipped.
            const Vector3 v = view.MultiplyPoint3x4(d.position);
            if (v.z + d.range < cam.nearClipPlane || v.z - d.range > cam.farClipPlane) continue;
            locals.push_back(d);
        }
    }
    std::stable_sort(dirs.begin(), dirs.end(), [](const LightData& a, const LightData& b) {
        return a.color.magnitude() > b.color.magnitude();
    });
    if (dirs.size() > 2) dirs.resize(2);
    stats_.lights += static_cast<int>(dirs.size() + locals.size());
    const int perPixel = std::min(engine::QualitySettings::pixelLightCount(), kMaxLights);

    const Vector3 fogColor = Rgb(Color::Lerp(bg, Color::white(), 0.35f));
    const bool fog =
        cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor;
    const Vector3 sky = Rgb(bg) * 0.45f + Vector3{0.08f, 0.08f, 0.09f};
    const Vector3 ground = Rgb(bg) * 0.18f + Vector3{0.05f, 0.05f, 0.05f};

    glUseProgram(meshProgram_);
    glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, viewProj.data());
    glUniform3f(mu_.camPos, camPos.x, camPos.y, camPos.z);
    glUniform3f(mu_.fogColor, fogColor.x, fogColor.y, fogColor.z);
    if (fog)
        glUniform2f(mu_.fog, cam.farClipPlane * 0.45f, cam.farClipPlane);
    else
        glUniform2f(mu_.fog, 1e9f, 2e9f);
    glUniform3f(mu_.skyAmbient, sky.x, sky.y, sky.z);
    glUniform3f(mu_.groundAmbient, ground.x, ground.y, ground.z);

    struct Draw {
        engine::MeshRenderer* mr;
        Matrix4x4 model;
        float depth;
    };
    std::vector<Draw> opaque, transparent;
    for (engine::MeshRenderer* mr : f.meshes) {
        engine::GameObject* go = mr->gameObject();
        if (!(cam.cullingMask & (1 << (go->layer & 31)))) continue;
        const engine::Bounds b = mr->bounds();
        const Vector3 c = view.MultiplyPoint3x4(b.center);
        const float r = b.extents.magnitude();
        if (c.z + r < cam.nearClipPlane || c.z - r > cam.farClipPlane ||
            std::fabs(c.x) - r * secX > c.z * tanX || std::fabs(c.y) - r * secY > c.z * tanY) {
            ++stats_.meshesCulled;
            continue;
        }
        const Matrix4x4 model =
            WorldMatrix(mr->transform()) * Matrix4x4::Translate(mr->offset) * Matrix4x4::Scale(mr->size);
        Draw d{mr, model, c.z};
        if (mr->material().color().a < 0.995f)
            transparent.push_back(d);
        else
            opaque.push_back(d);
    }
    // Near to far for the opaque world (hidden fragments are rejected before shading), far to near
    // for the transparent.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Draw& a, const Draw& b) { return a.depth < b.depth; });
    std::sort(transparent.begin(), transparent.end(),
              [](const Draw& a, const Draw& b) { return a.depth > b.depth; });

    auto drawOne = [&](const Draw& d) {
        engine::MeshRenderer* mr = d.mr;
        float nm[9];
        if (!NormalMatrix(d.model, nm)) return;
        const engine::Material& mat = mr->material();
        const Color base = mat.color();
        Color emission = Color::black();
        if (mat.colors.count("_EmissionColor")) emission = mat.GetColor("_EmissionColor");
        float gloss = 0.35f;
        if (mat.floats.count("_Smoothness")) gloss = mat.GetFloat("_Smoothness");
        if (mat.floats.count("_Glossiness")) gloss = mat.GetFloat("_Glossiness");
        glUniformMatrix4fv(mu_.model, 1, GL_FALSE, d.model.data());
        glUniformMatrix3fv(mu_.normalMat, 1, GL_FALSE, nm);
        glUniform4f(mu_.base, base.r, base.g, base.b, base.a);
        glUniform3f(mu_.emission, emission.r, emission.g, emission.b);
        glUniform1f(mu_.gloss, std::clamp(gloss, 0.0f, 1.0f));

        const int layerBit = 1 << (mr->gameObject()->layer & 31);
        float dd[6] = {0}, dc[6] = {0};
        int nd = 0;
        for (const LightData& l : dirs) {
            if (!(l.layerMask & layerBit)) continue;
            dd[nd * 3] = l.direction.x;
            dd[nd * 3 + 1] = l.direction.y;
            dd[nd * 3 + 2] = l.direction.z;
            dc[nd * 3] = l.color.x;
            dc[nd * 3 + 1] = l.color.y;
            dc[nd * 3 + 2] = l.color.z;
            ++nd;
        }
        glUniform1i(mu_.dirCount, nd);
        glUniform3fv(mu_.dirDir, 2, dd);
        glUniform3fv(mu_.dirColor, 2, dc);

        // The strongest local lights that reach this object.
        const engine::Bounds b = mr->bounds();
        const float radius = b.extents.magnitude();
        struct Pick {
            const LightData* l;
            float score;
        };
        Pick picks[kMaxLights];
        int np = 0;
        for (const LightData& l : locals) {
            if (!(l.layerMask & layerBit)) continue;
            const float dist = std::max(Vector3::Distance(l.position, b.center) - radius, 0.0f);
            if (dist >= l.range) continue;
            // Among the lights that reach the object, those near the camera show most.
            const float score = l.color.magnitude() * (1 - dist / l.range) /
                                (1 + Vector3::Distance(l.position, camPos) / l.range);
            if (np < perPixel) {
                picks[np++] = {&l, score};
            } else {
                int weakest = 0;
                for (int i = 1; i < np; ++i)
                    if (picks[i].score < picks[weakest].score) weakest = i;
                if (score > picks[weakest].score) picks[weakest] = {&l, score};
            }
        }
        float lp[kMaxLights * 4], lc[kMaxLights * 3], ls[kMaxLights * 4];
        for (int i = 0; i < np; ++i) {
            const LightData& l = *picks[i].l;
            lp[i * 4] = l.position.x;
            lp[i * 4 + 1] = l.position.y;
            lp[i * 4 + 2] = l.position.z;
            lp[i * 4 + 3] = l.range;
            lc[i * 3] = l.color.x;
            lc[i * 3 + 1] = l.color.y;
            lc[i * 3 + 2] = l.color.z;
            ls[i * 4] = l.direction.x;
            ls[i * 4 + 1] = l.direction.y;
            ls[i * 4 + 2] = l.direction.z;
            ls[i * 4 + 3] = l.cosOuter;
        }
        glUniform1i(mu_.lightCount, np);
        if (np > 0) {
            glUniform4fv(mu_.lightPos, np, lp);
            glUniform3fv(mu_.lightColor, np, lc);
            glUniform4fv(mu_.lightSpot, np, ls);
        }
        const float aspectY = mr->size.x != 0 ? std::fabs(mr->size.y / mr->size.x) : 2.0f;
        const GpuMesh& mesh = Mesh(static_cast<int>(mr->mesh), aspectY);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
        ++stats_.meshesDrawn;
    };

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    for (const Draw& d : opaque)
        drawOne(d);
    glBindVertexArray(0);
    if (cam.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(cam, aspect);
        glUseProgram(meshProgram_);
        glEnable(GL_CULL_FACE);
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Draw& d : transparent)
        drawOne(d);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);

    // Sprites and particles as camera-facing shapes.
    worldQuads_.clear();
    for (engine::SpriteRenderer* s : f.sprites)
        if (cam.cullingMask & (1 << (s->gameObject()->layer & 31)))
            AddSprite(*s, viewProj, camRight, camUp, worldQuads_);
    for (engine::ParticleSystem* p : f.particles)
        if (cam.cullingMask & (1 << (p->gameObject()->layer & 31)))
            AddParticles(*p, viewProj, camRight, camUp, worldQuads_);
    if (shapes_ && !worldQuads_.empty()) shapes_->DrawWorld(worldQuads_, nullptr);
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::AddSprite(engine::SpriteRenderer& sr, const Matrix4x4& viewProj, Vector3 camRight,
                              Vector3 camUp, std::vector<UiVertex>& out) {
    const engine::Transform* t = sr.transform();
    const Vector3 s = t->lossyScale();
    const float hw = 0.5f * sr.size.x * s.x, hh = 0.5f * sr.size.y * s.y;
    const Vector3 right = (sr.billboard ? camRight : t->right()) * (sr.flipX ? -hw : hw);
    const Vector3 up = (sr.billboard ? camUp : t->up()) * (sr.flipY ? -hh : hh);
    const float px = 256.0f;
    const float ratio = hh != 0 ? std::fabs(hw / hh) : 1.0f;
    WorldQuad(out, viewProj, t->position(), right, up, sr.color, ShapeForSprite(sr.sprite), px * ratio, px);
}

void SceneRenderer::AddParticles(engine::ParticleSystem& ps, const Matrix4x4& viewProj, Vector3 camRight,
                                 Vector3 camUp, std::vector<UiVertex>& out) {
    const float lifetime = std::max(ps.startLifetime, 0.05f);
    const bool playing = ps.isPlaying();
    if (!ps.emissionEnabled && playing) return;
    if (!playing && ps.stopTime() > lifetime) return;
    const float spawnedUntil = ps.playTime();
    const float now = playing ? spawnedUntil : spawnedUntil + ps.stopTime();
    const int level = engine::QualitySettings::GetQualityLevel();
    const float rate = std::max(ps.emissionRate, 0.0f) * (level == 0 ? 0.5f : 1.0f);
    if (rate <= 0) return;
    const int maxParticles = level == 0 ? 60 : 150;
    const engine::Transform* t = ps.transform();
    const Vector3 origin = t->position();
    const Quaternion rot = t->rotation();
    const Vector3 dir = ps.direction.sqrMagnitude() > 1e-8f ? ps.direction.normalized() : Vector3::up();
    const uint32_t seed = static_cast<uint32_t>(ps.GetInstanceID() * 2654435761u);
    const int64_t last = static_cast<int64_t>(std::floor(spawnedUntil * rate));
    for (int64_t k = last, n = 0; k >= 0 && n < maxParticles; --k, ++n) {
        const float born = static_cast<float>(k) / rate;
        const float age = now - born;
        if (age < 0) continue;
        if (age > lifetime) break;
        const float f = age / lifetime;
        const uint32_t h = seed ^ static_cast<uint32_t>(k * 0x9E3779B9u);
        // A direction inside the spread cone around `dir`.
        const float yaw = Rand01(h) * 6.2831853f, tilt = Rand01(h + 1) * ps.spread * engine::Mathf::Deg2Rad;
        Vector3 ortho = std::fabs(dir.y) < 0.9f ? Vector3::Cross(dir, Vector3::up()).normalized()
                                                : Vector3::Cross(dir, Vector3::right()).normalized();
        Vector3 ortho2 = Vector3::Cross(dir, ortho);
        Vector3 local =
            dir * std::cos(tilt) + (ortho * std::cos(yaw) + ortho2 * std::sin(yaw)) * std::sin(tilt);
        const Vector3 velocity = rot * local * (ps.startSpeed * (0.7f + 0.6f * Rand01(h + 2)));
        const Vector3 pos = origin + velocity * age;
        const float size = ps.startSize * (0.6f + 0.8f * f) * 0.5f;
        Color c = ps.startColor;
        c.a *= (1 - f) * std::min(1.0f, age * 10.0f);
        if (c.a <= 0.01f) continue;
        const bool trail = Rand01(h + 3) < ps.trailRatio;
        if (trail && velocity.sqrMagnitude() > 1e-6f) {
            const Vector3 along = velocity.normalized() * (size * 4);
            Vector3 side = Vector3::Cross(velocity, Vector3::Cross(camRight, camUp));
            side = (side.sqrMagnitude() > 1e-10f ? side.normalized() : camUp) * (size * 0.25f);
            WorldQuad(out, viewProj, pos, along, side, c, ShapeKind::SoftDisc, 64, 256);
        } else {
            WorldQuad(out, viewProj, pos, camRight * size, camUp * size, c, ShapeKind::SoftDisc, 128, 128);
        }
        ++stats_.particles;
    }
}

SceneRenderer::PictureLook SceneRenderer::Look(engine::Camera* main) {
    PictureLook look;
    look.post = engine::PostProcessVolume::Evaluate();
    if (!main) return look;
    engine::ImageEffectPass pass;
    for (auto* fx : main->gameObject()->GetComponents<engine::ImageEffect>())
        if (fx->isActiveAndEnabled()) fx->OnRenderImage(pass);
    for (const engine::Material& m : pass.blits) {
        if (m.floats.count("_EffectAmount")) {
            const RadialBlurLook blur =
                RadialBlurFor(m.GetFloat("_EffectAmount"), static_cast<int>(m.GetFloat("_Samples")));
            look.blur = std::max(look.blur, blur.span);
            look.samples = std::max(look.samples, blur.samples);
        }
        if (m.floats.count("_EffectGrayAmount"))
            look.gray = std::max(look.gray, m.GetFloat("_EffectGrayAmount"));
    }
    return look;
}

bool SceneRenderer::PictureLook::neutral() const {
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    return near(post.saturationFactor(), 1) && near(post.contrastFactor(), 1) && near(post.postExposure, 0) &&
           near(post.colorFilter.r, 1) && near(post.colorFilter.g, 1) && near(post.colorFilter.b, 1) &&
           post.vignette <= 1e-3f && (blur <= 1e-4f || samples < 2) && gray <= 1e-3f;
}

void SceneRenderer::Picture(const PictureLook& look, int width, int height) {
    const engine::PostProcessSettings& pp = look.post;
    const float blur = look.blur, gray = look.gray;
    const int samples = look.samples;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const bool blurred = blur > 1e-4f && samples >= 2;
    const PictureUniforms& pu = pu_[blurred ? 1 : 0];
    glUseProgram(blurred ? blurProgram_ : pictureProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.texture());
    glUniform1i(pu.scene, 0);
    glUniform1f(pu.saturation, pp.saturationFactor());
    glUniform1f(pu.contrast, pp.contrastFactor());
    glUniform1f(pu.exposure, pp.postExposure);
    glUniform3f(pu.filter, pp.colorFilter.r, pp.colorFilter.g, pp.colorFilter.b);
    glUniform1f(pu.vignette, std::clamp(pp.vignette, 0.0f, 1.0f));
    glUniform1f(pu.blur, std::clamp(blur, 0.0f, 1.0f));
    glUniform1i(pu.samples, samples);
    glUniform1f(pu.gray, gray);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace window
