// Camera projections, post-processing blends, textures and screen capture, quality levels and
// particle timing.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Compares component by component with an absolute tolerance, so a failure shows which axis is
// off. The default leaves room for float rounding in the matrix and quaternion maths.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Matrix4x4Test, RotationMatchesQuaternionsAndRigidInverseUndoes) {
    const Quaternion qs[] = {Quaternion::Euler(0, 90, 0), Quaternion::Euler(30, -45, 10),
                             Quaternion::Euler(0, 0, 180)};
    const Vector3 v{1, 2, 3};
    for (const Quaternion& q : qs) {
        ExpectNear(Matrix4x4::Rotate(q).MultiplyVector(v), q * v);
        // The scale stays at one because RigidInverse is checked here for rotation plus
        // translation; the point must come back to where it started.
        const Matrix4x4 m = Matrix4x4::TRS({4, -5, 6}, q, Vector3::one());
        ExpectNear(m.RigidInverse().MultiplyPoint3x4(m.MultiplyPoint3x4(v)), v);
    }
    const Matrix4x4 s = Matrix4x4::TRS({1, 0, 0}, Quaternion::identity(), {2, 3, 4});
    // Scale acts before translation: (1,1,1) becomes (2,3,4), then moves by 1 in x to (3,3,4).
    // Moving first would give (4,3,4).
    ExpectNear(s.MultiplyPoint3x4({1, 1, 1}), {3, 3, 4});
    // The right-hand factor is applied first: doubling gives (2,2,2), then the move gives (3,4,5).
    // The reverse order would give (4,6,8).
    ExpectNear((Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Scale({2, 2, 2})).MultiplyPoint3x4({1, 1, 1}),
               {3, 4, 5});
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarToTheDepthRangeLookingDownZ) {
    // Field of view is in degrees, followed by aspect, near and far. Visible points have positive
    // z, and depth runs from -1 at the near plane to 1 at the far plane.
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2.0f, 1, 100);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}).z, -1, 1e-5);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1, 1e-4);
    // At 90 degrees the top edge is at y = z; the right edge at x = aspect * z.
    EXPECT_NEAR(p.MultiplyPoint({0, 10, 10}).y, 1, 1e-5);
    // With aspect 2, the right edge at depth 10 lies at x = 20, which the division by depth brings
    // to 1.
    EXPECT_NEAR(p.MultiplyPoint({20, 0, 10}).x, 1, 1e-5);
}

class CameraTest : public testsupport::EngineTest {};

TEST_F(CameraTest, WorldToScreenHonoursFieldOfViewAndDutch) {
    auto* go = GameObject::Create("cam");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 90;
    EXPECT_EQ(Camera::main(), cam);
    // A point straight ahead lands in the middle of the 200 by 100 screen, and z carries the
    // distance along the view rather than a normalised depth.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}, 200, 100), {100, 50, 10});
    // At 90 degrees the point sits on the top edge, which is y = 100: screen y grows upwards.
    ExpectNear(cam->WorldToScreenPoint({0, 10, 10}, 200, 100), {100, 100, 10});
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}, 200, 100).z, 0);  // behind
    // Rolling the view by 90 degrees turns "up" sideways on the screen.
    cam->dutch = 90;
    // Without the roll this point would be at y = 75, 25 pixels above the middle. Rolled, the same
    // 25 pixels show up in x, and abs leaves the side open.
    const Vector3 p = cam->WorldToScreenPoint({0, 5, 10}, 200, 100);
    EXPECT_NEAR(p.y, 50, 1e-3);
    EXPECT_NEAR(std::abs(p.x - 100), 25, 1e-3);
    // An inactive object no longer counts as the main camera, even though its tag and component
    // are still there.
    go->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

class PostProcessTest : public testsupport::EngineTest {
protected:
    // Puts each volume on an object of its own. The volumes stay in the scene for the rest of the
    // test, so later Evaluate calls blend all that still apply.
    PostProcessVolume* Volume(float saturation, float weight, float priority) {
        auto* v = GameObject::Create("v")->AddComponent<PostProcessVolume>();
        v->profile.saturation = saturation;
        v->weight = weight;
        v->priority = priority;
        return v;
    }
};

TEST_F(PostProcessTest, VolumesBlendByWeightInPriorityOrder) {
    // With no volume the neutral saturation of 0 gives a factor of 1. The later checks fix two
    // more points: -50 gives 0.5 and -100 gives 0.
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate().saturationFactor(), 1.0f);
    auto* grey = Volume(-100, 0.5f, 1);
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate().saturation, -50);
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate().saturationFactor(), 0.5f);
    // A lower-priority volume goes underneath: 0 -> 40 (full weight), then halfway to -100.
    Volume(40, 1.0f, 0);
    // 40 + (-100 - 40) * 0.5 = -30. Blending in order of creation would end at 40 instead, so this
    // value proves that priority decides.
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate().saturation, -30);
    grey->weight = 0;
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate().saturation, 40);
    // Full weight is restored before disabling, so the 40 below can come only from the disabled
    // state and not from the weight of 0.
    grey->weight = 1;
    grey->SetEnabled(false);
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate().saturation, 40);
    grey->SetEnabled(true);
    grey->isGlobal = false;
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate().saturation, 40);
    // Weights beyond 0..1 are held to it.
    grey->isGlobal = true;
    // Taken as it is, a weight of 3 would overshoot to 40 - 140 * 3 = -380; held to 1 it stops at
    // -100.
    grey->weight = 3;
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate().saturation, -100);
    EXPECT_FLOAT_EQ(PostProcessVolume::Evaluate().saturationFactor(), 0.0f);
}

TEST(TextureTest, CopyBlockClipsToBothTextures) {
    Texture2D src(4, 3);
    // Red and green hold the pixel's own coordinates, so a copied pixel tells where in the source
    // it came from.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            src.SetPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
    Texture2D dst(3, 3, TextureFormat::RGB24);
    // The block starts at (1,1) in the source and lands at (0,0) here, so (2,1) receives source
    // pixel (3,2). The result is the number of pixels copied, 3 * 2 = 6.
    EXPECT_EQ(dst.CopyBlock(src, 1, 1, 3, 2), 6);
    EXPECT_EQ(dst.GetPixel(0, 0), (Color32{1, 1, 0, 255}));
    EXPECT_EQ(dst.GetPixel(2, 1), (Color32{3, 2, 0, 255}));
    EXPECT_EQ(dst.GetPixel(0, 2), (Color32{0, 0, 0, 255}));  // untouched
    // Blocks hanging over any edge copy only what lies inside both.
    Texture2D small(2, 2);
    // Source pixel (3,2) is the last one of the 4 by 3 texture, so a single pixel of the 5 by 5
    // block exists.
    EXPECT_EQ(small.CopyBlock(src, 3, 2, 5, 5), 1);
    // A negative start shifts the target as well: source pixel (0,0) is the second column and row
    // of the block and lands at (1,1), not at (0,0).
    EXPECT_EQ(small.CopyBlock(src, -1, -1, 2, 2), 1);
    EXPECT_EQ(small.GetPixel(1, 1), (Color32{0, 0, 0, 255}));
    // Reading outside the texture gives transparent black, which differs from the opaque black of
    // the pixel inside.
    EXPECT_EQ(small.GetPixel(5, 5), (Color32{0, 0, 0, 0}));
    small.SetPixel(-1, 0, {9, 9, 9, 9});  // ignored
    // Sizes below 1 are raised, so the texture still has a pixel.
    EXPECT_EQ(Texture2D(0, -3).width(), 1);
}

class ScreenCaptureTest : public testsupport::EngineTest {
protected:
    // Reader and writer are static and outlive a test, and the writer below captures a local by
    // reference. Both are cleared so that no later capture calls into a finished test.
    void TearDown() override {
        ScreenCapture::SetReader(nullptr);
        ScreenCapture::SetWriter(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(ScreenCaptureTest, HeadlessGivesABlankScreenAndFailuresAreLogged) {
    auto t = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 1920);
    EXPECT_EQ(t->height(), 1080);

    LogCapture cap;
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(dir.file("a.png")));  // no writer headless
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "a.png"));

    // A reader that is set but returns null counts as a failed capture: the caller gets null and
    // the log an error, unlike the blank screen given when no reader is set.
    ScreenCapture::SetReader([] { return std::shared_ptr<Texture2D>(); });
    EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture(), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Could not read the screen back"));

    std::string written;
    ScreenCapture::SetReader([] { return std::make_shared<Texture2D>(2, 2); });
    ScreenCapture::SetWriter([&](const Texture2D& tex, const std::string& path) {
        written = path + ":" + std::to_string(tex.width());
        return true;
    });
    // The relative path reaches the writer unchanged, along with the texture that the reader made.
    EXPECT_TRUE(ScreenCapture::CaptureScreenshot("shot.png"));
    EXPECT_EQ(written, "shot.png:2");
}

TEST(QualitySettingsTest, UnknownLevelsAreRefused) {
    LogCapture cap;
    // The level is static, so a known one is set first; the refused calls must leave it there.
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::pixelLightCount(), 2);
    // The bad values include both neighbours of the valid range 0 to 2. Each refusal logs one
    // warning, hence the count of 3.
    for (int bad : {-1, 3, 99})
        QualitySettings::SetQualityLevel(bad);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(cap.Count(LogLevel::Warning), 3);
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::names()[QualitySettings::GetQualityLevel()], "High");
}

class ParticleTest : public testsupport::EngineTest {};

TEST_F(ParticleTest, OneShotEffectsStopAfterTheirDurationAndCountTimeSinceStopping) {
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->Play();
    Frames(20);  // a third of a second
    EXPECT_TRUE(ps->isPlaying());
    // Forty frames are about 0.67 s, so the effect ended roughly 0.17 s ago, which is why stopTime
    // must lie between 0 and 0.2.
    Frames(20);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->stopTime(), 0.0f);
    EXPECT_LT(ps->stopTime(), 0.2f);
    // Playing again after the stop starts a new run, with playTime back at 0.
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->playTime(), 0);
}

TEST_F(ParticleTest, RendererBoundsFollowSizeScaleAndRotation) {
    auto* go = GameObject::Create("box");
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->size = {2, 1, 4};
    go->transform()->SetPosition({0, 1, 0});
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    go->transform()->SetLocalScale({1, 2, 1});
    Bounds b = mr->bounds();
    ExpectNear(b.center, {0, 1, 0});
    // Size times scale is (2,2,4), so the half sizes are (1,1,2). The quarter turn about y swaps x
    // and z, giving (2,1,1).
    ExpectNear(b.extents, {2, 1, 1});
    EXPECT_FALSE(mr->isParticleOrTrail());
}

}  // namespace
