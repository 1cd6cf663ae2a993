/*
 * Checks how pointer input finds its widget and which events that widget receives. Recorder
 * components append "name:event" strings to the list returned by Events(), so each test places
 * widgets, sends input at screen points and compares the strings. The path covered runs from the
 * raycast over sorted canvases, through bubbling to a parent with a handler, to the press, click
 * or drag that results. Events() is shared between steps, so a test clears it before a step that
 * it wants to judge alone.
 */
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using uitest::Events;

namespace {

using Strings = std::vector<std::string>;

class EventSystemTest : public uitest::UITest {};

TEST_F(EventSystemTest, OnlyTheTopMostRaycastTargetIsHit) {
    // Back spans x 400 to 600 and Front 450 to 650, so 560 lies in both and 420 in Back alone.
    Image* back = ImageAt("Back", {500, 500}, {200, 200});
    Image* front = ImageAt("Front", {550, 500}, {200, 200});  // a later sibling draws on top
    Recorder<uitest::PressRecorder>(back);
    Recorder<uitest::PressRecorder>(front);

    Tap({560, 500});
    EXPECT_EQ(Events(), (Strings{"Front:down", "Front:up", "Front:click"}));
    Events().clear();
    Tap({420, 500});  // only the back one there
    EXPECT_EQ(Events(), (Strings{"Back:down", "Back:up", "Back:click"}));
    Events().clear();
    Tap({1500, 900});  // nothing
    EXPECT_TRUE(Events().empty());

    // A canvas with a higher sorting order draws over the first one, whatever the order they were made.
    Canvas* popup = Canvas::Create("Popup", 10);
    Canvas* below = Canvas::Create("Below", -5);
    Recorder<uitest::PressRecorder>(ImageAt("Dialog", {500, 500}, {100, 100}, popup->rectTransform()));
    Recorder<uitest::PressRecorder>(ImageAt("Under", {500, 500}, {100, 100}, below->rectTransform()));
    Events().clear();
    Tap({500, 500});
    EXPECT_EQ(Events(), (Strings{"Dialog:down", "Dialog:up", "Dialog:click"}));
    // Dialog, Front, Back and Under all contain the point, and the list runs from the top-most
    // down.
    EXPECT_EQ(events().RaycastAll({500, 500}).size(), 4u);
    EXPECT_EQ(events().RaycastAll({500, 500}).back()->name(), "Under");
}

// Front covers Back exactly and sits under a holder, so a case can change Front itself or add a
// group above it. The hit must then be either Front or whatever lies beneath.
TEST_F(EventSystemTest, WhatDoesNotTakeTouchesLetsThemThrough) {
    struct Case {
        const char* name;
        std::function<void(Image& front, GameObject& holder)> change;
        const char* expectedHit;
    } cases[] = {
        {"raycast target off", [](Image& f, GameObject&) { f.raycastTarget = false; }, "Back"},
        {"image disabled", [](Image& f, GameObject&) { f.SetEnabled(false); }, "Back"},
        {"object inactive", [](Image& f, GameObject&) { f.gameObject()->SetActive(false); }, "Back"},
        {"group not blocking",
         [](Image&, GameObject& h) { h.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
        {"group transparent but blocking",
         [](Image&, GameObject& h) { h.AddComponent<CanvasGroup>()->alpha = 0; }, "Front"},
        {"inner group ignores its parent",
         [](Image& f, GameObject& h) {
             // The holder's group lets touches through, but Front's own group cuts itself off from
             // that setting and so blocks again.
             h.AddComponent<CanvasGroup>()->blocksRaycasts = false;
             f.gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         "Front"},
        {"a target without handlers still hides what is beneath", [](Image&, GameObject&) {}, "Front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Groups and flags changed by one case must not reach the next, so each builds its own
        // canvas and widgets.
        Restart();
        Events().clear();
        canvas = Canvas::Create("Canvas");
        // Back alone gets a recorder; a hit on Front therefore leaves no trace in Events().
        Recorder<uitest::PressRecorder>(ImageAt("Back", {500, 500}, {200, 200}));
        // Much smaller than Front and without an image: it passes on its group settings and is no
        // target itself.
        RectTransform* holder = Widget("Holder", {500, 500}, {10, 10});
        Image* front = ImageAt("Front", {500, 500}, {200, 200}, holder);
        c.change(*front, *holder->gameObject());
        GameObject* hit = events().Raycast({500, 500});
        // Stops here on a miss, since the next line reads the hit object's name.
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), c.expectedHit);
        Tap({500, 500});
        // The record is empty exactly when Front took the tap: it has no handler, and the touch
        // must not fall through to Back.
        EXPECT_EQ(Events().empty(), std::string(c.expectedHit) == "Front");
    }
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestParentWithAHandler) {
    Image* panel = ImageAt("Panel", {500, 500}, {400, 400});
    Recorder<uitest::PressRecorder>(panel);
    // The icon is what the raycast meets, but the recorded name is the panel's because the event
    // climbs to it.
    ImageAt("Icon", {500, 500}, {50, 50}, panel->transform());  // no handler of its own
    Tap({500, 500});
    EXPECT_EQ(Events(), (Strings{"Panel:down", "Panel:up", "Panel:click"}));
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverThePressedObject) {
    Recorder<uitest::PressRecorder>(ImageAt("A", {300, 300}, {100, 100}));
    Recorder<uitest::PressRecorder>(ImageAt("B", {600, 300}, {100, 100}));
    events().PointerDown({300, 300});
    Frames(1);
    // Released in the middle of B, well outside A, which ends at x = 350.
    events().PointerUp({600, 300});
    Frames(1);
    EXPECT_EQ(Events(), (Strings{"A:down", "A:up"}));  // the up goes to the pressed object, no click anywhere

    Events().clear();
    events().PointerDown({300, 300});
    // About 5.4 pixels from the press, which still counts as a click.
    events().PointerMove({305, 302});  // within the drag threshold
    events().PointerUp({305, 302});
    Frames(1);
    EXPECT_EQ(Events(), (Strings{"A:down", "A:up", "A:click"}));
}

// The press lands on the card, which handles clicks, while the strip above it in the tree handles
// drags. One gesture therefore has to find a different receiver for each kind of event.
TEST_F(EventSystemTest, DragsReportDeltasAndTheirStartAndEnd) {
    Image* strip = ImageAt("Strip", {960, 540}, {1000, 300});
    auto* drag = Recorder<uitest::DragRecorder>(strip);
    Recorder<uitest::ClickRecorder>(ImageAt("Card", {960, 540}, {100, 100}, strip->transform()));

    events().PointerDown({960, 540});
    Frames(1);
    events().PointerMove({965, 540});  // under the threshold: nothing yet
    Frames(1);
    EXPECT_TRUE(Events().empty());
    events().PointerMove({990, 540});
    Frames(1);
    events().PointerMove({1040, 560});
    Frames(1);
    events().PointerUp({1100, 560});
    Frames(1);
    EXPECT_EQ(Events(), (Strings{"Strip:begin", "Strip:end"}));  // the card loses its click to the drag
    // Two moves past the threshold and the release, which also moved the pointer, give three
    // deltas.
    ASSERT_EQ(drag->deltas.size(), 3u);
    // Measured from the last pointer position, 965, and not from the press at 960, so the small
    // first move isn't added in.
    EXPECT_EQ(drag->deltas[0], Vector2(25, 0));
    EXPECT_EQ(drag->deltas[1], Vector2(50, 20));
    EXPECT_EQ(drag->deltas[2], Vector2(60, 0));
    EXPECT_EQ(drag->endPress, Vector2(960, 540));
    // The end of the drag knows both where the press was and where the release came.
    EXPECT_EQ(drag->endPosition, Vector2(1100, 560));
}

TEST_F(EventSystemTest, ButtonsHonourInteractableAndCanvasGroups) {
    Image* image = ImageAt("Play", {500, 500}, {200, 100});
    auto* button = image->gameObject()->AddComponent<Button>();
    Recorder<uitest::ClickRecorder>(image);  // a click sound on the same object
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The button found the image on its own object without being told.
    EXPECT_EQ(button->targetGraphic.get(), image);

    // Sends the click straight to the object, with no position or raycast involved.
    events().Click(button->gameObject());
    Frames(1);
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    events().Click(button->gameObject());
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Events(), (Strings{"Play:click", "Play:click"}));  // the sound plays either way
    // The return value tells whether the press was accepted.
    EXPECT_FALSE(button->Press());
    button->onClick.Invoke();  // a shortcut runs the listeners whatever the state
    EXPECT_EQ(clicks, 2);

    button->interactable = true;
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    // The group sits on the canvas object, so it turns off the button without touching the
    // button's own flag.
    group->interactable = false;
    // IsInteractable combines that flag, still true here, with the groups above.
    EXPECT_FALSE(button->IsInteractable());
    events().Click(button->gameObject());
    Frames(1);
    EXPECT_EQ(clicks, 2);
    group->interactable = true;
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, AWidgetHiddenWhilePressedGetsNoRelease) {
    Image* pedal = ImageAt("Pedal", {400, 200}, {100, 100});
    Recorder<uitest::PressRecorder>(pedal);
    events().PointerDown({400, 200});
    Frames(1);
    EXPECT_EQ(events().pressedObject(), pedal->gameObject());
    // Hidden between press and release: the release is then not delivered, yet the pointer must
    // not stay marked as down.
    pedal->gameObject()->SetActive(false);
    events().PointerUp({400, 200});
    Frames(1);
    EXPECT_EQ(Events(), (Strings{"Pedal:down"}));
    EXPECT_FALSE(events().IsPointerDown());

    pedal->gameObject()->SetActive(true);
    Events().clear();
    // The fixture's address serves as the key of the block, and the same key has to lift it.
    events().AddInputBlock(this);  // a transition covers the screen
    Tap({400, 200});
    EXPECT_TRUE(Events().empty());
    events().RemoveInputBlock(this);
    Tap({400, 200});
    // Down, up and click arrive again once the block is gone.
    EXPECT_EQ(Events().size(), 3u);
}

TEST_F(EventSystemTest, HitTestFollowsScaleRotationAndTheCanvasScale) {
    Image* dial = ImageAt("Dial", {1000, 500}, {400, 40});
    dial->transform()->SetLocalEulerAngles({0, 0, 90});  // now tall and thin
    // Turned by 90 degrees, the 400x40 dial covers x 980 to 1020 and y 300 to 700.
    EXPECT_EQ(events().Raycast({1000, 680}), dial->gameObject());
    // Inside the dial's unrotated width of 800 to 1200, so a test that ignored rotation would
    // report a hit.
    EXPECT_EQ(events().Raycast({1150, 500}), nullptr);
    // Local x now points up, so halving it shortens the height to y 400 to 600: 680 drops out and
    // 590 stays in.
    dial->transform()->SetLocalScale({0.5f, 1, 1});
    EXPECT_EQ(events().Raycast({1000, 680}), nullptr);
    EXPECT_EQ(events().Raycast({1000, 590}), dial->gameObject());

    // On a half-size screen the whole canvas scales to half: the same widget sits at half the pixels.
    Image* corner = ImageAt("Corner", {100, 100}, {100, 100});
    Screen::SetResolution(960, 540);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // The corner widget shrinks from 50..150 to 25..75 on both axes, so 50 hits and 140, inside at
    // full size, misses.
    EXPECT_EQ(events().Raycast({50, 50}), corner->gameObject());
    EXPECT_EQ(events().Raycast({140, 140}), nullptr);
}

}  // namespace
