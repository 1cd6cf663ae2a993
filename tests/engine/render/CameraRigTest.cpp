// The virtual-camera rig: which virtual camera is live, how a brain blends to a new one, following
// and looking at targets, and floating-origin jumps.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class CameraRigTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        cam = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        brain->defaultBlend = {BlendStyle::Linear, 1.0f};
    }
    VirtualCamera* MakeVcam(const char* name, int priority, Vector3 pos, float fov) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->lens.fieldOfView = fov;
        return v;
    }
    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, HighestPriorityIsLiveAndTheNewestWinsAmongEquals) {
    auto* a = MakeVcam("a", 10, {0, 0, 0}, 40);
    auto* b = MakeVcam("b", 10, {5, 0, 0}, 50);  // enabled later, same priority
    auto* low = MakeVcam("low", 5, {9, 0, 0}, 70);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    EXPECT_TRUE(b->isLive());
    EXPECT_FALSE(a->isLive());

    a->MoveToTopOfPrioritySubqueue();
    brain->defaultBlend = {BlendStyle::Cut, 0};
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), a);

    // Switching the live one off hands over to the next; with none left the brain lets go.
    a->gameObject()->SetActive(false);
    b->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), low);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
    low->gameObject()->SetActive(false);
    cam->fieldOfView = 33;
    cam->transform()->SetPosition({1, 2, 3});
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 33);
    EXPECT_EQ(cam->transform()->position(), (Vector3{1, 2, 3}));
}

TEST_F(CameraRigTest, FirstCameraCutsInLaterOnesBlendWithTheDefaultBlend) {
    auto* a = MakeVcam("a", 10, {0, 0, 0}, 40);
    a->lens.dutch = 0;
    Frames(1);
    EXPECT_EQ(cam->transform()->position(), (Vector3{0, 0, 0}));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);

    auto* b = MakeVcam("b", 20, {10, 0, 0}, 60);
    b->lens.dutch = 10;
    Frames(1, 0.25f);  // the switch frame: still where a was
    EXPECT_TRUE(brain->isBlending());
    EXPECT_NEAR(cam->transform()->position().x, 0, 1e-4);
    Frames(2, 0.25f);  // halfway through the one-second linear blend
    EXPECT_NEAR(cam->transform()->position().x, 5, 1e-3);
    EXPECT_NEAR(cam->fieldOfView, 50, 1e-3);
    EXPECT_NEAR(cam->dutch, 5, 1e-3);
    Frames(2, 0.25f);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(cam->transform()->position().x, 10, 1e-4);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);

    // A blend runs on game time: with time stopped it holds.
    brain->defaultBlend = {BlendStyle::EaseInOut, 1.0f};
    a->priority = 30;
    Frames(1, 0.25f);
    Time::SetTimeScale(0);
    Frames(4, 0.25f);
    EXPECT_TRUE(brain->isBlending());
    EXPECT_NEAR(cam->transform()->position().x, 10, 1e-4);
    brain->ignoreTimeScale = true;
    Frames(5, 0.25f);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(cam->transform()->position().x, 0, 1e-4);
}

TEST_F(CameraRigTest, BlendCurves) {
    struct Case {
        BlendStyle style;
        float t, weight;
    } cases[] = {{BlendStyle::Linear, 0.25f, 0.25f},       {BlendStyle::EaseInOut, 0.5f, 0.5f},
                 {BlendStyle::EaseInOut, 0.25f, 0.15625f}, {BlendStyle::EaseIn, 0.5f, 0.25f},
                 {BlendStyle::EaseOut, 0.5f, 0.75f},       {BlendStyle::Cut, 0.1f, 1.0f},
                 {BlendStyle::Linear, 2.0f, 1.0f}};
    for (auto c : cases) {
        CameraBlendDefinition d{c.style, 1.0f};
        EXPECT_NEAR(d.Evaluate(c.t), c.weight, 1e-5) << static_cast<int>(c.style) << " " << c.t;
    }
    EXPECT_FLOAT_EQ((CameraBlendDefinition{BlendStyle::Linear, 0}).Evaluate(0.1f), 1.0f);
}

TEST_F(CameraRigTest, FollowsWithTheTargetsHeadingAndLooksAtIt) {
    auto* car = GameObject::Create("car")->transform();
    car->SetPosition({0, 0, 100});
    car->SetRotation(Quaternion::Euler(0, 90, 0));  // heading +x
    auto* v = MakeVcam("chase", 10, {0, 0, 0}, 40);
    v->follow = car;
    v->lookAt = car;
    v->followOffset = {0, 2, -6};
    Frames(1);
    const Vector3 p = cam->transform()->position();
    EXPECT_NEAR(p.x, -6, 1e-3);
    EXPECT_NEAR(p.y, 2, 1e-3);
    EXPECT_NEAR(p.z, 100, 1e-3);
    const Vector3 f = cam->transform()->forward();
    EXPECT_GT(f.x, 0.9f);  // looking at the car, ahead along +x
    EXPECT_EQ(v->transform()->position(), p);

    // A car rolled on its side does not roll the offset with world-up binding.
    car->SetRotation(Quaternion::Euler(0, 90, 80));
    Frames(1);
    EXPECT_NEAR(cam->transform()->position().y, 2, 1e-3);
}

TEST_F(CameraRigTest, DampedFollowLagsSnapsOnTeleportsAndMovesWithWarps) {
    auto* car = GameObject::Create("car")->transform();
    auto* v = MakeVcam("chase", 10, {0, 0, 0}, 40);
    v->follow = car;
    v->followOffset = {0, 0, -5};
    v->followDamping = 1.0f;
    Frames(1);
    EXPECT_NEAR(cam->transform()->position().z, -5, 1e-4);  // the first frame takes the pose

    car->SetPosition({0, 0, 10});
    Frames(1, 0.1f);
    const float z = cam->transform()->position().z;
    EXPECT_GT(z, -5.0f);
    EXPECT_LT(z, 5.0f);  // lagging behind the new follow point

    // A floating-origin shift moves car and camera together: no swing across the world.
    Frames(60, 0.1f);
    car->SetPosition({0, 0, -990});
    VirtualCamera::TargetObjectWarped(car, {0, 0, -1000});
    Frames(1, 0.1f);
    EXPECT_NEAR(cam->transform()->position().z, -995, 0.05);

    // Without a warp notice, a jump beyond the snap distance is taken at once.
    car->SetPosition({0, 0, 500});
    Frames(1, 0.1f);
    EXPECT_NEAR(cam->transform()->position().z, 495, 1e-3);
}

TEST_F(CameraRigTest, DestroyedCamerasAndTargetsAreLetGo) {
    auto* car = GameObject::Create("car");
    auto* v = MakeVcam("chase", 10, {0, 0, 0}, 40);
    v->follow = car->transform();
    Frames(1);
    Destroy(car);
    Frames(2);  // follows nothing now; keeps its own pose
    EXPECT_EQ(brain->activeVirtualCamera(), v);
    Destroy(v->gameObject());
    Frames(2);
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
}

TEST_F(CameraRigTest, ABrainsCameraReplacedMidRaceGetsTheLens) {
    MakeVcam("chase", 10, {0, 0, 0}, 40);
    Frames(1);
    DestroyImmediate(cam);
    Frames(1);  // no camera to write to
    auto* fresh = brain->gameObject()->AddComponent<Camera>();
    fresh->fieldOfView = 90;
    Frames(1);
    EXPECT_FLOAT_EQ(fresh->fieldOfView, 40);
}

}  // namespace
