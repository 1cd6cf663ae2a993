/*
 * Draws the engine's scene: Render collects the enabled components once, then takes each camera in
 * depth order through clearing, light gathering, culling, batching and drawing, and finally passes
 * an off-screen picture through a full-screen shader. Init has to succeed first, since it builds
 * the programs and buffers. The scratch lists (lights_, opaque_, drawData_, instances_, batches_
 * and so on) are refilled for each camera, so the steps of DrawCamera depend on their order. GL
 * state is shared too: passes that turn depth writes off turn them on again, or the next clear
 * would skip the depth buffer.
 */
#include "app/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/window/Meshes.h"
#include "app/window/PostEffects.h"
#include "app/window/SceneShaders.h"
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

constexpr int kMaxLights = 32;       // local lights of one camera
constexpr int kLightsPerObject = 4;  // the strongest local lights that reach an object
// 16 + 9 + 4 + 4 + 4 + 1 = 38. WriteInstance fills this layout, and the sizes in DrawBatch have to
// add up to the same number.
constexpr int kInstanceFloats =
    38;  // model 16, normal matrix 9, base 4, emission and gloss 4, lights 4, mask 1

using namespace shaders;

// Multiplies whole matrices up the parent chain, parent on the left, rather than using one
// position, rotation and scale: a rotated child under an unevenly scaled parent is sheared, which
// those three cannot express.
Matrix4x4 WorldMatrix(const engine::Transform* t) {
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    for (const engine::Transform* p = t->parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

// Inverse transpose of the upper 3x3 (column-major out).
bool NormalMatrix(const Matrix4x4& m, float out[9]) {
    // m.m is indexed column first, so a, b, c are the top row. The capitals are the cofactors of
    // the matching small letters.
    const float a = m.m[0][0], b = m.m[1][0], c = m.m[2][0];
    const float d = m.m[0][1], e = m.m[1][1], f = m.m[2][1];
    const float g = m.m[0][2], h = m.m[1][2], i = m.m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    // A flattened pose has no inverse. The determinant is the volume scale, so an even scale of
    // 0.00005 (1.25e-13) is refused as well; the caller then drops the mesh.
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

// Mixes the bits so that neighbouring seeds give unrelated values. It holds no state, so
// AddParticles gets the same numbers for a particle in each frame.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Keeps 24 bits, which a float holds exactly, so the result is at least 0 and stays below 1.
float Rand01(uint32_t seed) {
    return (Hash(seed) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Writes two triangles, 0-3-2 and 0-2-1, from corners ordered lower-left, upper-left, upper-right,
// lower-right. The positions stay in clip space with their w, so the GPU does the perspective
// division and clips quads that cross the near plane.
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

// Needs the GL context still current. Programs and shared buffers may be 0 when Init failed or
// never ran, so they are tested first; meshes_ holds finished entries.
SceneRenderer::~SceneRenderer() {
    for (auto& [k, m] : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (GLuint p : {meshPrograms_[0], meshPrograms_[1], skyProgram_, pictureProgram_, edgesProgram_})
        if (p) glDeleteProgram(p);
    for (GLuint p : blurPrograms_)
        if (p) glDeleteProgram(p);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool SceneRenderer::Init(UiRenderer* shapes) {
    shapes_ = shapes;
    const std::string version = "#version 300 es\n";
    // #version has to open a GLSL ES 3 source, so the defines go between it and the shared shader
    // text. Program 0 is for draws no local light reaches, program 1 for the others.
    const std::string lit = version + "#define LOCAL_LIGHTS 1\n";
    meshPrograms_[0] =
        MakeProgram("mesh", (version + kMeshVertex).c_str(), (version + kMeshFragment).c_str());
    meshPrograms_[1] = MakeProgram("mesh-lit", (lit + kMeshVertex).c_str(), (lit + kMeshFragment).c_str());
    skyProgram_ = MakeProgram("sky", kSkyVertex, kSkyFragment);
    pictureProgram_ = MakeProgram("picture", kFullScreenVertex,
                                  (version + "#define SMOOTH_EDGES 1\n" + kPictureFragment).c_str());
    edgesProgram_ = MakeProgram("picture-edges", kFullScreenVertex,
                                (version + "#define EDGES_ONLY 1\n" + kPictureFragment).c_str());
    // The blur the race asks for at speed is ready from the start.
    if (!meshPrograms_[0] || !meshPrograms_[1] || !skyProgram_ || !pictureProgram_ || !edgesProgram_ ||
        !BlurProgram(RadialBlurFor(1, 0).samples))
        return false;
    auto U = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    GLuint p = 0;
    for (int i = 0; i < 2; ++i) {
        p = meshPrograms_[i];
        // Listed in the order of the struct's fields. A uniform the program does not use has
        // location -1, and GL ignores writes to it, so both programs can share one table.
        mu_[i] = {U(p, "uViewProj"),   U(p, "uCamPos"),        U(p, "uFogColor"),   U(p, "uFog"),
                  U(p, "uSkyAmbient"), U(p, "uGroundAmbient"), U(p, "uDirCount"),   U(p, "uDirDir"),
                  U(p, "uDirColor"),   U(p, "uLightPos"),      U(p, "uLightColor"), U(p, "uLightSpot")};
    }
    p = skyProgram_;
    su_ = {U(p, "uInvRot"), U(p, "uTanHalf"), U(p, "uHorizon"), U(p, "uZenith"), U(p, "uGround")};
    // The index matches kind in Picture. Slot 1 stays empty because blur programs keep their
    // uniforms in blurUniforms_, one set per tap count.
    pu_[0] = PictureUniformsOf(pictureProgram_);
    pu_[2] = PictureUniformsOf(edgesProgram_);
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    return true;
}

SceneRenderer::PictureUniforms SceneRenderer::PictureUniformsOf(GLuint p) {
    auto U = [p](const char* n) { return glGetUniformLocation(p, n); };
    return {U("uScene"),  U("uSaturation"), U("uContrast"), U("uExposure"),
            U("uFilter"), U("uVignette"),   U("uBlur"),     U("uGray")};
}

// Compiles one program per tap count on first use and caches it. A failure is remembered too, so a
// refused shader is not compiled again each frame; the result is then 0. Init asks for 6 taps, the
// count RadialBlurFor gives when 0 are requested.
GLuint SceneRenderer::BlurProgram(int taps) {
    taps = std::clamp(taps, 2, kMaxBlurTaps);
    const auto i = static_cast<size_t>(taps);
    if (!blurPrograms_[i] && !blurFailed_[i]) {
        const std::string source = "#version 300 es\n#define RADIAL_BLUR 1\n#define BLUR_TAPS " +
                                   std::to_string(taps) + "\n" + kPictureFragment;
        blurPrograms_[i] = MakeProgram("picture-blur", kFullScreenVertex, source.c_str());
        blurFailed_[i] = !blurPrograms_[i];  // logged once by MakeProgram; the graded picture instead
        if (blurPrograms_[i]) blurUniforms_[i] = PictureUniformsOf(blurPrograms_[i]);
    }
    return blurPrograms_[i];
}

// Uploads a shape on first use. Capsule aspects are rounded to quarters between 1 and 10 so that
// slightly different sizes share a mesh: 2.1 * 4 rounds to 8, key 1008, built with aspect 2.
// GatherDraws keeps the address of the result, so entries of meshes_ must not move when another
// shape is added.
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
    // The vertex array records the index buffer and the attribute pointers, so it has to be bound
    // before both and unbound only after them.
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

// Sorts the scene's components into lists of raw pointers that live for one Render, so nothing may
// destroy objects before it ends. Objects being destroyed and disabled components are left out.
// Cameras of equal depth keep their hierarchy order thanks to the stable sort.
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
    if (!meshPrograms_[0] || width <= 0 || height <= 0) return;
    Frame f;
    Collect(f);
    stats_.cameras = static_cast<int>(f.cameras.size());
    engine::Camera* main = engine::Camera::main();
    if (!main && !f.cameras.empty()) main = f.cameras.back();
    const PictureLook look = Look(main);
    // The world is drawn into the scene target and the picture pass puts it on the window, smoothing
    // its edges; only a neutral look at full size on the lowest quality skips the pass.
    scale = std::clamp(scale, 0.25f, 1.0f);
    const bool scaled = scale < 0.99f;
    const int tw = scaled ? std::max(1, static_cast<int>(std::lround(width * scale))) : width;
    const int th = scaled ? std::max(1, static_cast<int>(std::lround(height * scale))) : height;
    // Edges are smoothed where there are meshes to draw (UI-only scenes skip the pass).
    smoothEdges_ = engine::QualitySettings::GetQualityLevel() > 0 && !f.cameras.empty() && !f.meshes.empty();
    // Ensure comes last, so no target is made when no pass needs one. If it fails, the scene goes
    // straight to the window at full size, without the picture effects.
    const bool offscreen = (scaled || !look.neutral() || smoothEdges_) && target_.Ensure(tw, th);
    stats_.width = offscreen ? tw : width;
    stats_.height = offscreen ? th : height;
    if (offscreen)
        target_.Bind();
    else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    // glClear obeys the depth mask and the scissor box, so both are reset before the first clear.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    if (f.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Cameras get the window's size only for the aspect ratio; the viewport set above already has
    // the target's size. The first one clears colour whatever its flags say.
    for (size_t i = 0; i < f.cameras.size(); ++i)
        DrawCamera(*f.cameras[i], f, width, height, i == 0);
    if (offscreen) {
        // The target has to be unbound before Picture samples its texture; reading a texture while
        // drawing into it is undefined.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        Picture(look, width, height);
    }
}

// Fills the pixels the opaque meshes left free, as it is depth-tested and drawn after them. The
// horizon uses the same blend as the fog colour in UploadCameraUniforms, which lets distant meshes
// fade into it: a background channel of 0.2 becomes 0.2 + 0.8 * 0.35 = 0.48.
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

// height must not be 0, which Render has ruled out. The sec values are 1 / cos of the half angles,
// and GatherDraws uses them to widen its side planes by a sphere's radius. A 90 degree field of
// view gives tanY = 1 and secY = 1.414.
SceneRenderer::View SceneRenderer::ViewOf(engine::Camera& cam, int width, int height) {
    View v;
    v.aspect = static_cast<float>(width) / static_cast<float>(height);
    v.view = cam.worldToCameraMatrix();
    v.viewProj = cam.projectionMatrix(v.aspect) * v.view;
    v.camPos = cam.transform()->position();
    const Quaternion camRot =
        cam.transform()->rotation() * Quaternion::AngleAxis(cam.dutch, Vector3::forward());
    v.camRight = camRot * Vector3::right();
    v.camUp = camRot * Vector3::up();
    v.tanY = std::tan(cam.fieldOfView * engine::Mathf::Deg2Rad * 0.5f);
    v.tanX = v.tanY * v.aspect;
    v.secX = std::sqrt(1 + v.tanX * v.tanX);
    v.secY = std::sqrt(1 + v.tanY * v.tanY);
    return v;
}

// Colour is cleared for the first camera and for Skybox and SolidColor; other later cameras draw
// over the existing picture. Depth is cleared in each case but one: a later camera with Nothing
// also keeps the depth, so its meshes can be hidden by earlier ones.
void SceneRenderer::ClearFor(engine::Camera& cam, bool first) {
    const Color bg = cam.backgroundColor;
    GLbitfield clear = GL_DEPTH_BUFFER_BIT;
    using engine::CameraClearFlags;
    if (first || cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor)
        clear |= GL_COLOR_BUFFER_BIT;
    if (cam.clearFlags == CameraClearFlags::Nothing && !first) clear = 0;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
}

// The lights of this camera's layers: up to two directional ones, the strongest first, and the
// point and spot lights that may touch something in view (the nearest to the camera when there
// are more than the shader holds).
void SceneRenderer::GatherLights(engine::Camera& cam, const Frame& f, const View& v, Lights& out) {
    out.dirs.clear();
    out.locals.clear();
    for (engine::Light* l : f.lights) {
        if (l->intensity <= 0) continue;
        LightData d;
        d.color = Rgb(l->color) * l->intensity;
        d.layerMask = l->cullingMask;
        if (l->type == engine::LightType::Directional) {
            d.direction = l->transform()->forward();
            out.dirs.push_back(d);
            continue;
        }
        d.position = l->transform()->position();
        // WriteInstance divides by the range, so it must not be 0.
        d.range = std::max(l->range, 0.01f);
        if (l->type == engine::LightType::Spot) {
            d.direction = l->transform()->forward();
            d.cosOuter = std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * engine::Mathf::Deg2Rad);
        }
        // In camera space z is the distance ahead, so a light's sphere is tested against the near
        // and far planes; the sides are not tested.
        const Vector3 c = v.view.MultiplyPoint3x4(d.position);
        if (c.z + d.range < cam.nearClipPlane || c.z - d.range > cam.farClipPlane) continue;
        out.locals.push_back(d);
    }
    std::stable_sort(out.dirs.begin(), out.dirs.end(), [](const LightData& a, const LightData& b) {
        return a.color.magnitude() > b.color.magnitude();
    });
    if (out.dirs.size() > 2) out.dirs.resize(2);
    if (out.locals.size() > static_cast<size_t>(kMaxLights)) {
        // Sorted by the distance to the edge of each light's reach: 30 away with range 25 (5)
        // comes before 10 away with range 2 (8).
        const Vector3 eye = v.camPos;
        std::stable_sort(out.locals.begin(), out.locals.end(), [eye](const LightData& a, const LightData& b) {
            return Vector3::Distance(a.position, eye) - a.range <
                   Vector3::Distance(b.position, eye) - b.range;
        });
        out.locals.resize(kMaxLights);
    }
}

void SceneRenderer::UploadCameraUniforms(engine::Camera& cam, const View& v, const Lights& lights) {
    const Color bg = cam.backgroundColor;
    using engine::CameraClearFlags;
    const Vector3 fogColor = Rgb(Color::Lerp(bg, Color::white(), 0.35f));
    // Cameras with other clear flags get no fog: its start is pushed out to 1e9. For these two it
    // runs from 45% of the far distance, 450 to 1000 for a far plane at 1000.
    const bool fog =
        cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor;
    const Vector3 sky = Rgb(bg) * 0.45f + Vector3{0.08f, 0.08f, 0.09f};
    const Vector3 ground = Rgb(bg) * 0.18f + Vector3{0.05f, 0.05f, 0.05f};
    for (int k = 0; k < 2; ++k) {
        const MeshUniforms& mu = mu_[k];
        glUseProgram(meshPrograms_[k]);
        glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, v.viewProj.data());
        glUniform3f(mu.camPos, v.camPos.x, v.camPos.y, v.camPos.z);
        glUniform3f(mu.fogColor, fogColor.x, fogColor.y, fogColor.z);
        if (fog)
            glUniform2f(mu.fog, cam.farClipPlane * 0.45f, cam.farClipPlane);
        else
            glUniform2f(mu.fog, 1e9f, 2e9f);
        glUniform3f(mu.skyAmbient, sky.x, sky.y, sky.z);
        glUniform3f(mu.groundAmbient, ground.x, ground.y, ground.z);

        float dd[6] = {0}, dc[6] = {0};
        const int nd = static_cast<int>(lights.dirs.size());
        for (int i = 0; i < nd; ++i) {
            const LightData& l = lights.dirs[static_cast<size_t>(i)];
            dd[i * 3] = l.direction.x;
            dd[i * 3 + 1] = l.direction.y;
            dd[i * 3 + 2] = l.direction.z;
            dc[i * 3] = l.color.x;
            dc[i * 3 + 1] = l.color.y;
            dc[i * 3 + 2] = l.color.z;
        }
        glUniform1i(mu.dirCount, nd);
        glUniform3fv(mu.dirDir, 2, dd);
        glUniform3fv(mu.dirColor, 2, dc);
        if (k == 0) continue;

        const int nl = static_cast<int>(lights.locals.size());
        // No draw can be lit then, so program 1 is not used by this camera and its old light
        // values do no harm.
        if (nl == 0) continue;
        float lp[kMaxLights * 4], lc[kMaxLights * 3], ls[kMaxLights * 4];
        for (int i = 0; i < nl; ++i) {
            const LightData& l = lights.locals[static_cast<size_t>(i)];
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
        glUniform4fv(mu.lightPos, nl, lp);
        glUniform3fv(mu.lightColor, nl, lc);
        glUniform4fv(mu.lightSpot, nl, ls);
    }
}

// The meshes in view, opaque near to far (hidden fragments are rejected before shading) and
// transparent far to near.
void SceneRenderer::GatherDraws(engine::Camera& cam, const Frame& f, const View& v, const Lights& lights) {
    opaque_.clear();
    transparent_.clear();
    drawData_.clear();
    for (engine::MeshRenderer* mr : f.meshes) {
        engine::GameObject* go = mr->gameObject();
        if (!(cam.cullingMask & (1 << (go->layer & 31)))) continue;
        const engine::Bounds b = mr->bounds();
        const Vector3 c = v.view.MultiplyPoint3x4(b.center);
        const float r = b.extents.magnitude();
        // Rejects the bounding sphere when it lies wholly outside one plane. The distance to a
        // side plane is (|x| - z * tan) / sec, and comparing it with r gives the form used here.
        // With tan 1, sec 1.414, z = 10 and r = 1, x = 12 is dropped (10.59 > 10) and x = 11 is
        // kept (9.59).
        if (c.z + r < cam.nearClipPlane || c.z - r > cam.farClipPlane ||
            std::fabs(c.x) - r * v.secX > c.z * v.tanX || std::fabs(c.y) - r * v.secY > c.z * v.tanY) {
            ++stats_.meshesCulled;
            continue;
        }
        Draw d;
        d.mr = mr;
        // Size applies first, then the offset, then the pose, so the offset is not stretched by
        // size.
        d.model =
            WorldMatrix(mr->transform()) * Matrix4x4::Translate(mr->offset) * Matrix4x4::Scale(mr->size);
        d.depth = c.z;
        d.center = b.center;
        d.radius = r;
        const float aspectY = mr->size.x != 0 ? std::fabs(mr->size.y / mr->size.x) : 2.0f;
        d.mesh = &Mesh(static_cast<int>(mr->mesh), aspectY);
        // An offset and not a pointer, because later resizes may move drawData_. The pointer
        // handed to WriteInstance is used only during the call.
        d.dataAt = drawData_.size();
        drawData_.resize(d.dataAt + kInstanceFloats);
        const int locals = WriteInstance(d, v, lights, drawData_.data() + d.dataAt);
        if (locals < 0) {
            drawData_.resize(d.dataAt);
            continue;
        }
        d.lit = locals > 0;
        if (mr->material().color().a < 0.995f)
            transparent_.push_back(d);
        else
            opaque_.push_back(d);
    }
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const Draw& a, const Draw& b) { return a.depth < b.depth; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Draw& a, const Draw& b) { return a.depth > b.depth; });
}

// The instance data of one draw: pose, material and the lights that reach it. Returns the number
// of local lights, or -1 when its pose cannot be drawn (a zero scale).
int SceneRenderer::WriteInstance(const Draw& d, const View& v, const Lights& lights, float* out) {
    float nm[9];
    if (!NormalMatrix(d.model, nm)) return -1;
    engine::MeshRenderer* mr = d.mr;
    const engine::Material& mat = mr->material();
    const Color base = mat.color();
    Color emission = Color::black();
    if (mat.colors.count("_EmissionColor")) emission = mat.GetColor("_EmissionColor");
    float gloss = 0.35f;
    if (mat.floats.count("_Smoothness")) gloss = mat.GetFloat("_Smoothness");
    if (mat.floats.count("_Glossiness")) gloss = mat.GetFloat("_Glossiness");
    std::copy(d.model.data(), d.model.data() + 16, out);
    std::copy(nm, nm + 9, out + 16);
    // The matrices take places 0 to 24. Colour, emission and gloss fill 25 to 32, the light
    // indices 33 to 36, and the mask 37, the last of 38.
    float* o = out + 25;
    *o++ = base.r;
    *o++ = base.g;
    *o++ = base.b;
    *o++ = base.a;
    *o++ = emission.r;
    *o++ = emission.g;
    *o++ = emission.b;
    *o++ = std::clamp(gloss, 0.0f, 1.0f);

    const int layerBit = 1 << (mr->gameObject()->layer & 31);
    int dirMask = 0;
    for (size_t i = 0; i < lights.dirs.size(); ++i)
        if (lights.dirs[i].layerMask & layerBit) dirMask |= 1 << i;
    // Among the lights that reach the object, those near the camera show most.
    const int perObject = std::min(engine::QualitySettings::pixelLightCount(), kLightsPerObject);
    struct Pick {
        int index;
        float score;
    };
    Pick picks[kLightsPerObject];
    int np = 0;
    for (size_t i = 0; i < lights.locals.size(); ++i) {
        const LightData& l = lights.locals[i];
        if (!(l.layerMask & layerBit)) continue;
        // Measured from the bounding sphere's surface, so a big object is lit when its edge is in
        // range; inside the sphere the distance is 0.
        const float dist = std::max(Vector3::Distance(l.position, d.center) - d.radius, 0.0f);
        if (dist >= l.range) continue;
        // Strength falls to 0 at the edge of the range and shrinks with the light's distance from
        // the camera. Colour length 2, range 10, distance 5 and camera 10 away give 2 * 0.5 / 2 =
        // 0.5.
        const float score = l.color.magnitude() * (1 - dist / l.range) /
                            (1 + Vector3::Distance(l.position, v.camPos) / l.range);
        if (np < perObject) {
            picks[np++] = {static_cast<int>(i), score};
        } else if (perObject > 0) {
            int weakest = 0;
            for (int k = 1; k < np; ++k)
                if (picks[k].score < picks[weakest].score) weakest = k;
            if (score > picks[weakest].score) picks[weakest] = {static_cast<int>(i), score};
        }
    }
    stats_.lightsEvaluated += np;
    // Free slots hold -1, as 0 is a valid light index.
    for (int k = 0; k < kLightsPerObject; ++k)
        o[k] = k < np ? static_cast<float>(picks[k].index) : -1.0f;
    o[kLightsPerObject] = static_cast<float>(dirMask);
    return np;
}

// Draws that share a mesh (and whether local lights reach them) become one instanced draw call.
// Opaque draws are grouped (each group in near-to-far order, the groups by their nearest member);
// transparent draws keep their far-to-near order and only neighbours share a call.
void SceneRenderer::BuildBatches() {
    batches_.clear();
    instances_.clear();
    auto append = [&](const Draw& d, bool transparent) {
        const auto at = static_cast<GLsizei>(instances_.size() / kInstanceFloats);
        const float* data = drawData_.data() + d.dataAt;
        instances_.insert(instances_.end(), data, data + kInstanceFloats);
        if (!batches_.empty()) {
            Batch& last = batches_.back();
            // Only the last batch is compared: the instances of a batch must lie next to each
            // other in instances_.
            if (last.mesh == d.mesh && last.lit == d.lit && last.transparent == transparent) {
                ++last.count;
                return;
            }
        }
        batches_.push_back({d.mesh, at, 1, transparent, d.lit});
    };
    // Opaque: grouped by mesh and lighting, the groups in order of their nearest member.
    groupOf_.clear();
    order_.clear();
    // opaque_ is sorted near to far, so numbering the groups as they first appear ranks them by
    // nearest member. Meshes A, B, A get 0, 1, 0 and are reordered to A, A, B: two draw calls
    // instead of three. The sort has to be stable to keep near-to-far order within a group.
    for (size_t i = 0; i < opaque_.size(); ++i) {
        const auto key = std::make_pair(opaque_[i].mesh, opaque_[i].lit);
        auto [it, added] = groupOf_.emplace(key, static_cast<int>(groupOf_.size()));
        (void)added;
        order_.push_back({it->second, static_cast<int>(i)});
    }
    std::stable_sort(
        order_.begin(), order_.end(),
        [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    for (const auto& entry : order_)
        append(opaque_[static_cast<size_t>(entry.second)], false);
    // Transparent batches are appended last; DrawMeshes relies on that to draw the sky between the
    // two parts.
    for (const Draw& d : transparent_)
        append(d, true);
}

void SceneRenderer::DrawBatch(const Batch& b) {
    const GLuint program = meshPrograms_[b.lit ? 1 : 0];
    if (program != currentProgram_) {
        glUseProgram(program);
        currentProgram_ = program;
    }
    glBindVertexArray(b.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    // OpenGL ES 3.0 has no base-instance draw, so the attribute pointers are moved to the batch's
    // first instance instead: with a stride of 38 * 4 = 152 bytes, instance 10 starts at byte
    // 1520.
    const size_t base = static_cast<size_t>(b.first) * static_cast<size_t>(stride);
    // Attribute locations 2..12: four model columns, three normal-matrix columns, base colour,
    // emission and gloss, light indices, directional-light mask.
    static const int sizes[] = {4, 4, 4, 4, 3, 3, 3, 4, 4, 4, 1};
    size_t offset = 0;
    for (int i = 0; i < 11; ++i) {
        const GLuint loc = static_cast<GLuint>(2 + i);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offset * sizeof(float)));
        // Advances once per instance, not per vertex. The vertex array remembers the pointers of
        // its last batch, which is why they are set again for each call.
        glVertexAttribDivisor(loc, 1);
        offset += static_cast<size_t>(sizes[i]);
    }
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_SHORT, nullptr, b.count);
    stats_.meshesDrawn += b.count;
    ++stats_.drawCalls;
}

void SceneRenderer::DrawMeshes(engine::Camera& cam, const View& v) {
    // One upload serves all batches of this camera. glBufferData replaces the storage, so draws
    // already queued for an earlier camera keep their data.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                 instances_.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    // Other passes have bound programs since the last batch, so the cached value no longer counts;
    // 0 forces glUseProgram.
    currentProgram_ = 0;
    size_t i = 0;
    for (; i < batches_.size() && !batches_[i].transparent; ++i)
        DrawBatch(batches_[i]);
    glBindVertexArray(0);
    // After the opaque meshes, so covered sky is not shaded, and before the transparent ones,
    // which blend over it.
    if (cam.clearFlags == engine::CameraClearFlags::Skybox) {
        DrawSky(cam, v.aspect);
        currentProgram_ = 0;
        glEnable(GL_CULL_FACE);
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are tested against depth but do not write it, so they cannot hide one
    // another.
    glDepthMask(GL_FALSE);
    for (; i < batches_.size(); ++i)
        DrawBatch(batches_[i]);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Sprites and particles as camera-facing shapes.
void SceneRenderer::DrawWorldQuads(engine::Camera& cam, const Frame& f, const View& v) {
    worldQuads_.clear();
    for (engine::SpriteRenderer* s : f.sprites)
        if (cam.cullingMask & (1 << (s->gameObject()->layer & 31)))
            AddSprite(*s, v.viewProj, v.camRight, v.camUp, worldQuads_);
    for (engine::ParticleSystem* p : f.particles)
        if (cam.cullingMask & (1 << (p->gameObject()->layer & 31)))
            AddParticles(*p, v.viewProj, v.camRight, v.camUp, worldQuads_);
    if (shapes_ && !worldQuads_.empty()) shapes_->DrawWorld(worldQuads_, nullptr);
}

void SceneRenderer::DrawCamera(engine::Camera& cam, const Frame& f, int width, int height, bool first) {
    ClearFor(cam, first);
    const View v = ViewOf(cam, width, height);
    GatherLights(cam, f, v, lights_);
    stats_.lights += static_cast<int>(lights_.dirs.size() + lights_.locals.size());
    UploadCameraUniforms(cam, v, lights_);
    GatherDraws(cam, f, v, lights_);
    BuildBatches();
    DrawMeshes(cam, v);
    DrawWorldQuads(cam, f, v);
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::AddSprite(engine::SpriteRenderer& sr, const Matrix4x4& viewProj, Vector3 camRight,
                              Vector3 camUp, std::vector<UiVertex>& out) {
    const engine::Transform* t = sr.transform();
    const Vector3 s = t->lossyScale();
    const float hw = 0.5f * sr.size.x * s.x, hh = 0.5f * sr.size.y * s.y;
    // right and up are half extents. A negative one swaps the corners and so mirrors the shape.
    const Vector3 right = (sr.billboard ? camRight : t->right()) * (sr.flipX ? -hw : hw);
    const Vector3 up = (sr.billboard ? camUp : t->up()) * (sr.flipY ? -hh : hh);
    const float px = 256.0f;
    const float ratio = hh != 0 ? std::fabs(hw / hh) : 1.0f;
    WorldQuad(out, viewProj, t->position(), right, up, sr.color, ShapeForSprite(sr.sprite), px * ratio, px);
}

// Keeps no particle list. Particle k is born at k / rate, and its path, size and colour follow
// from k, the seed and its age, so each camera and frame works them out afresh.
void SceneRenderer::AddParticles(engine::ParticleSystem& ps, const Matrix4x4& viewProj, Vector3 camRight,
                                 Vector3 camUp, std::vector<UiVertex>& out) {
    const float lifetime = std::max(ps.startLifetime, 0.05f);
    const bool playing = ps.isPlaying();
    if (!ps.emissionEnabled && playing) return;
    if (!playing && ps.stopTime() > lifetime) return;
    const float spawnedUntil = ps.playTime();
    // Stopping freezes births at spawnedUntil while the clock for ages goes on, so living
    // particles finish their flight.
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
    // The newest particle: 2.05 s at 10 per second gives 20, born at 2.0 and 0.05 s old.
    const int64_t last = static_cast<int64_t>(std::floor(spawnedUntil * rate));
    // Runs from newest to oldest, so the cap drops the oldest ones and the first particle past its
    // lifetime ends the loop.
    for (int64_t k = last, n = 0; k >= 0 && n < maxParticles; --k, ++n) {
        const float born = static_cast<float>(k) / rate;
        const float age = now - born;
        if (age < 0) continue;
        if (age > lifetime) break;
        const float f = age / lifetime;
        // h to h + 3 seed four separate values: yaw, tilt, speed and trail.
        const uint32_t h = seed ^ static_cast<uint32_t>(k * 0x9E3779B9u);
        // A direction inside the spread cone around `dir`.
        const float yaw = Rand01(h) * 6.2831853f, tilt = Rand01(h + 1) * ps.spread * engine::Mathf::Deg2Rad;
        // The helper axis must not be near parallel to dir, or the cross product would shrink to
        // nothing.
        Vector3 ortho = std::fabs(dir.y) < 0.9f ? Vector3::Cross(dir, Vector3::up()).normalized()
                                                : Vector3::Cross(dir, Vector3::right()).normalized();
        Vector3 ortho2 = Vector3::Cross(dir, ortho);
        Vector3 local =
            dir * std::cos(tilt) + (ortho * std::cos(yaw) + ortho2 * std::sin(yaw)) * std::sin(tilt);
        const Vector3 velocity = rot * local * (ps.startSpeed * (0.7f + 0.6f * Rand01(h + 2)));
        const Vector3 pos = origin + velocity * age;
        const float size = ps.startSize * (0.6f + 0.8f * f) * 0.5f;
        Color c = ps.startColor;
        // Fades in over the first 0.1 s and out over the lifetime: 0.05 s into a 1 s life gives
        // 0.95 * 0.5 = 0.475.
        c.a *= (1 - f) * std::min(1.0f, age * 10.0f);
        if (c.a <= 0.01f) continue;
        const bool trail = Rand01(h + 3) < ps.trailRatio;
        if (trail && velocity.sqrMagnitude() > 1e-6f) {
            const Vector3 along = velocity.normalized() * (size * 4);
            // The streak's width lies across both the velocity and the view direction, so its face
            // turns to the camera. Flying straight along the view makes the product vanish, and
            // camUp steps in.
            Vector3 side = Vector3::Cross(velocity, Vector3::Cross(camRight, camUp));
            side = (side.sqrMagnitude() > 1e-10f ? side.normalized() : camUp) * (size * 0.25f);
            WorldQuad(out, viewProj, pos, along, side, c, ShapeKind::SoftDisc, 64, 256);
        } else {
            WorldQuad(out, viewProj, pos, camRight * size, camUp * size, c, ShapeKind::SoftDisc, 128, 128);
        }
        ++stats_.particles;
    }
}

// Lets the main camera's effects record their blits in pass and reads the settings from the
// materials instead of running them. Where several ask for the same effect, the strongest value
// counts. Without a camera the volumes alone decide.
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

// Small tolerances absorb rounding in the settings. Fewer than 2 samples or a tiny span count as
// no blur, the same limits Picture uses.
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
    const GLuint blurProgram = blur > 1e-4f && samples >= 2 ? BlurProgram(samples) : 0;
    // A blur program that failed to compile leads to kind 0, since a look with blur is not
    // neutral.
    const int kind = blurProgram ? 1 : look.neutral() ? 2 : 0;
    // Clamped as in BlurProgram, so that uniforms and program belong to the same tap count.
    const PictureUniforms& pu =
        kind == 1 ? blurUniforms_[static_cast<size_t>(std::clamp(samples, 2, kMaxBlurTaps))] : pu_[kind];
    glUseProgram(kind == 1 ? blurProgram : kind == 2 ? edgesProgram_ : pictureProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.texture());
    glUniform1i(pu.scene, 0);
    glUniform1f(pu.saturation, pp.saturationFactor());
    glUniform1f(pu.contrast, pp.contrastFactor());
    glUniform1f(pu.exposure, pp.postExposure);
    glUniform3f(pu.filter, pp.colorFilter.r, pp.colorFilter.g, pp.colorFilter.b);
    glUniform1f(pu.vignette, std::clamp(pp.vignette, 0.0f, 1.0f));
    glUniform1f(pu.blur, std::clamp(blur, 0.0f, 1.0f));
    glUniform1f(pu.gray, gray);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace window
