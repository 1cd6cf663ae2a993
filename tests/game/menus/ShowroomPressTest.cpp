// The title screen's press hooks: a long press hands the view to the orbit camera and its end gives
// it back; a short press changes nothing; a press whose area hides ends with it.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/menus/KX_ShowroomCamera.h"
#include "game/menus/TouchOrClickHandler.h"
#include "tests/support/EngineTest.h"

namespace {

class ShowroomPressTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cam = engine::GameObject::Create("Camera")->AddComponent<KX_ShowroomCamera>();
        cam->horizontal = 40;
        cam->vertical = 10;
        view = engine::GameObject::Create("Menu View");
        press = engine::GameObject::Create("Press")->AddComponent<TouchOrClickHandler>();
        press->kX_ShowroomCamera = cam;
        press->mmCam = view;
        press->OnLongPressAction.Add([this] { ++longPresses; });
        press->OnPressEndAction.Add([this] { ++ends; });
        Frames(1);
        cam->autoRotate = false;
        cam->horizontal = 100;  // turned since it first ran
        cam->vertical = 30;
    }
    KX_ShowroomCamera* cam = nullptr;
    engine::GameObject* view = nullptr;
    TouchOrClickHandler* press = nullptr;
    int longPresses = 0, ends = 0;
};

TEST_F(ShowroomPressTest, AHoldOfTheLongPressTimeHandsTheViewOverUntilItsEnd) {
    struct Case {
        float held;
        bool longPress;
    };
    for (const Case c : {Case{1.9f, false}, Case{2.1f, true}}) {
        SCOPED_TRACE(c.held);
        longPresses = ends = 0;
        press->OnPressStart();
        Seconds(c.held);
        EXPECT_EQ(press->longPressTriggered, c.longPress);
        EXPECT_EQ(cam->dragOrbitEnabled, c.longPress);
        EXPECT_EQ(view->activeSelf(), !c.longPress);
        EXPECT_EQ(longPresses, c.longPress ? 1 : 0);
        if (c.longPress) {
            Seconds(1);
            EXPECT_EQ(longPresses, 1) << "once per press";
        }
        press->OnPressEnd();
        EXPECT_FALSE(press->isPressing);
        EXPECT_FLOAT_EQ(press->pressTime, 0);
        EXPECT_FALSE(cam->dragOrbitEnabled);
        EXPECT_TRUE(view->activeSelf());
        EXPECT_EQ(ends, c.longPress ? 1 : 0);
        // Only a long press's end puts the camera back in its first pose.
        EXPECT_FLOAT_EQ(cam->horizontal, c.longPress ? 40 : 100);
        EXPECT_FLOAT_EQ(cam->vertical, c.longPress ? 10 : 30);
        press->OnPressEnd();  // a stray second release gives nothing back twice
        EXPECT_EQ(ends, c.longPress ? 1 : 0);
    }
}

TEST_F(ShowroomPressTest, APressWhoseAreaHidesEndsWithItAndTheTimeScaleDoesNotStopTheHold) {
    engine::Time::SetTimeScale(0);
    press->OnPressStart();
    Seconds(2.1f);
    EXPECT_FALSE(view->activeSelf());
    press->gameObject()->SetActive(false);
    EXPECT_TRUE(view->activeSelf());
    EXPECT_FALSE(press->isPressing);
    EXPECT_EQ(ends, 1);
    engine::Time::SetTimeScale(1);
}

}  // namespace
