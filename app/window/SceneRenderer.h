// Draws the world of the current engine: every enabled camera in order of depth, with forward
// shading of MeshRenderer primitives under directional, point and spot lights, a sky, distance fog,
// transparent materials, sprites and particles; then the picture pass (post-processing volumes'
// colour look, the main camera's image effects) onto the window.
#pragma once

#include <GLES3/gl3.h>

#include <map>
#include <vector>

#include "app/window/Gl.h"
#include "app/window/UiDrawList.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/PostProcessVolume.h"

namespace engine {
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace window {

class UiRenderer;

struct RenderStats {
    int cameras = 0;
    int meshesDrawn = 0;
    int drawCalls = 0;  // of world meshes
    int meshesCulled = 0;
    int lights = 0;           // in view, per camera
    int lightsEvaluated = 0;  // summed over the drawn meshes (at most four local lights each)
    int particles = 0;
    int width = 0, height = 0;  // of the world's picture
};

class SceneRenderer {
public:
    ~SceneRenderer();
    // `shapes` draws sprites and particles; it must outlive this renderer.
    bool Init(UiRenderer* shapes);
    // Draws into the window's framebuffer of the given size; the world is drawn at `scale` of it
    // (0.25..1) and stretched to fit, the picture pass keeps the window's size.
    void Render(int width, int height, float scale = 1.0f);
    const RenderStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct LightData {
        engine::Vector3 position, direction;
        engine::Vector3 color;  // times intensity
        float range = 10;
        float cosOuter = -2;  // spot cone; -2 for point lights
        int layerMask = -1;
    };
    struct Frame {
        std::vector<engine::Camera*> cameras;
        std::vector<engine::MeshRenderer*> meshes;
        std::vector<engine::SpriteRenderer*> sprites;
        std::vector<engine::ParticleSystem*> particles;
        std::vector<engine::Light*> lights;
    };

    // A camera's view of the frame.
    struct View {
        engine::Matrix4x4 view, viewProj;
        engine::Vector3 camPos, camRight, camUp;
        float aspect = 1, tanX = 1, tanY = 1, secX = 1, secY = 1;
    };
    struct Lights {
        std::vector<LightData> dirs, locals;
    };
    struct Draw {
        engine::MeshRenderer* mr = nullptr;
        const GpuMesh* mesh = nullptr;
        engine::Matrix4x4 model;
        engine::Vector3 center;  // of the bounds
        float radius = 0;
        float depth = 0;
        size_t dataAt = 0;  // its instance data in drawData_
        bool lit = false;   // local lights reach it
    };
    // Instances [first, first + count) of the instance buffer drawn with one call.
    struct Batch {
        const GpuMesh* mesh;
        GLsizei first, count;
        bool transparent, lit;
    };

    const GpuMesh& Mesh(int shape, float capsuleAspect);
    void Collect(Frame& f);
    void DrawCamera(engine::Camera& cam, const Frame& f, int width, int height, bool first);
    static View ViewOf(engine::Camera& cam, int width, int height);
    static void ClearFor(engine::Camera& cam, bool first);
    static void GatherLights(engine::Camera& cam, const Frame& f, const View& v, Lights& out);
    void UploadCameraUniforms(engine::Camera& cam, const View& v, const Lights& lights);
    void GatherDraws(engine::Camera& cam, const Frame& f, const View& v, const Lights& lights);
    int WriteInstance(const Draw& d, const View& v, const Lights& lights, float* out);
    void BuildBatches();
    void DrawBatch(const Batch& b);
    void DrawMeshes(engine::Camera& cam, const View& v);
    void DrawWorldQuads(engine::Camera& cam, const Frame& f, const View& v);
    void DrawSky(engine::Camera& cam, float aspect);
    // The colour look of the picture: the post-processing volumes and the main camera's image effects.
    struct PictureLook {
        engine::PostProcessSettings post;
        float blur = 0, gray = 0;
        int samples = 0;
        bool neutral() const;
    };
    PictureLook Look(engine::Camera* main);
    void Picture(const PictureLook& look, int width, int height);
    void AddParticles(engine::ParticleSystem& ps, const engine::Matrix4x4& viewProj, engine::Vector3 camRight,
                      engine::Vector3 camUp, std::vector<UiVertex>& out);
    void AddSprite(engine::SpriteRenderer& sr, const engine::Matrix4x4& viewProj, engine::Vector3 camRight,
                   engine::Vector3 camUp, std::vector<UiVertex>& out);

    UiRenderer* shapes_ = nullptr;
    GLuint meshPrograms_[2] = {0, 0};  // without and with local lights
    GLuint skyProgram_ = 0, pictureProgram_ = 0, edgesProgram_ = 0, emptyVao_ = 0;
    // The blurred picture, one program per number of taps (compiled when first asked for): the
    // software rasteriser runs a loop for its full length whatever its exit, so each program's loop
    // is exactly its taps long.
    static constexpr int kMaxBlurTaps = 16;
    GLuint blurPrograms_[kMaxBlurTaps + 1] = {};
    bool blurFailed_[kMaxBlurTaps + 1] = {};
    GLuint BlurProgram(int taps);
    GLuint instanceVbo_ = 0, currentProgram_ = 0;
    bool smoothEdges_ = true;
    // Reused from frame to frame.
    Lights lights_;
    std::vector<Draw> opaque_, transparent_;
    std::vector<Batch> batches_;
    std::vector<float> drawData_, instances_;
    std::map<std::pair<const GpuMesh*, bool>, int> groupOf_;
    std::vector<std::pair<int, int>> order_;  // (group, opaque draw)
    std::map<int, GpuMesh> meshes_;
    RenderTarget target_;
    RenderStats stats_;
    std::vector<UiVertex> worldQuads_;

    struct MeshUniforms {
        GLint viewProj, camPos, fogColor, fog, skyAmbient, groundAmbient, dirCount, dirDir, dirColor,
            lightPos, lightColor, lightSpot;
    } mu_[2]{};
    struct SkyUniforms {
        GLint invRot, tanHalf, horizon, zenith, ground;
    } su_{};
    struct PictureUniforms {
        GLint scene, saturation, contrast, exposure, filter, vignette, blur, gray;
    } pu_[3]{}, blurUniforms_[kMaxBlurTaps + 1]{};  // graded, blurred, edges only; blurred by taps
    static PictureUniforms PictureUniformsOf(GLuint program);
};

}  // namespace window
