/*
 * Builds small screens and checks which faults CheckLayout reports for them. The helpers place
 * labels and buttons at screen positions, and a table pairs each screen with the set of fault
 * kinds it should produce, an empty set meaning none. Further tests follow a button row that goes
 * off centre and is put right by a layout group, and measure the box that drawn text really fills.
 * The coordinates count from the bottom left, with y going up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using Kind = LayoutIssue::Kind;

namespace {

// The helpers are public because the table's lambdas call them through a LayoutCheckTest
// reference, and protected members could not be reached that way from the test's derived class.
class LayoutCheckTest : public uitest::UITest {
public:
    using UITest::ImageAt;
    Text* LabelAt(const std::string& name, Vector2 center, Vector2 size, const std::string& s, float fontSize,
                  Transform* parent = nullptr, TextAnchor align = TextAnchor::MiddleCenter) {
        auto* t = Widget(name, center, size, parent)->gameObject()->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        t->alignment = align;
        return t;
    }
    // The caption is a child of the button's image and has the same size, so it moves and hides
    // with the button.
    Button* ButtonAt(const std::string& name, Vector2 center, Vector2 size, const std::string& caption,
                     Transform* parent = nullptr) {
        Image* image = ImageAt(name, center, size, parent);
        LabelAt("Label", center, size, caption, 40, image->transform());
        return image->gameObject()->AddComponent<Button>();
    }
    // Turns the list into a set, so a fault reported for several widgets counts once and the order
    // doesn't matter.
    static std::set<Kind> Kinds(const std::vector<LayoutIssue>& issues) {
        std::set<Kind> kinds;
        for (const LayoutIssue& i : issues)
            kinds.insert(i.kind);
        return kinds;
    }
};

TEST_F(LayoutCheckTest, FindsTheFaultsAPlayerSeesOnAScreen) {
    struct Case {
        const char* name;
        std::function<void(LayoutCheckTest&)> build;
        std::set<Kind> expected;
    };
    const Case cases[] = {
        {"a caption beside its bar, clear of the pause button",
         [](LayoutCheckTest& t) {
             // The button covers x 20 to 130 and the HP box starts at 155, so they stay apart.
             t.ButtonAt("Pause", {75, 1005}, {110, 110}, "II");
             t.LabelAt("HP", {190, 1032}, {70, 30}, "HP", 26);
         },
         {}},
        {"the HP caption under the pause button drawn after it",
         [](LayoutCheckTest& t) {
             // At x = 110 the box spans 75 to 145 and runs under the button; it is made first, so
             // the button draws over it.
             t.LabelAt("HP", {110, 1032}, {70, 30}, "HP", 26);
             t.ButtonAt("Pause", {75, 1005}, {110, 110}, "II");
         },
         {Kind::Covered}},
        {"a readout cut by the screen's edge; one parked wholly off screen is not shown",
         [](LayoutCheckTest& t) {
             // The box reaches x = 2000 on a screen 1920 wide, and its centred digits sit around
             // 1900, close enough to be cut.
             t.LabelAt("Speed", {1900, 540}, {200, 60}, "120", 56);
             // Its lower edge is at 1170, above the 1080 screen, so no part of it can be seen.
             t.LabelAt("Badge", {960, 1200}, {200, 60}, "COMBO", 30);
         },
         {Kind::OffScreen}},
        {"a line longer than its card; a short word in a wide box stays in its small card",
         [](LayoutCheckTest& t) {
             Image* card = t.ImageAt("Card", {960, 540}, {300, 200});
             t.LabelAt("Line", {960, 560}, {1000, 60}, "Too many hits: the car is wrecked.", 40,
                       card->transform());
             // The label's box is 800 wide and the card 200, but the two letters fit; the check
             // has to judge the drawn text and not its box.
             Image* small = t.ImageAt("Small", {400, 300}, {200, 100});
             t.LabelAt("Word", {400, 300}, {800, 60}, "GO", 40, small->transform());
         },
         {Kind::OutsidePanel}},
        {"two readouts on top of each other",
         [](LayoutCheckTest& t) {
             t.LabelAt("Score", {960, 600}, {300, 60}, "12345", 56);
             t.LabelAt("Distance", {980, 620}, {300, 60}, "1.25 KM", 56);
         },
         {Kind::Overlap}},
        {"a full-screen dim over the HUD and a hidden or faint label are no faults",
         [](LayoutCheckTest& t) {
             t.LabelAt("Score", {960, 900}, {300, 60}, "12345", 56);
             // This label and the faint one share the score's place and would overlap it if they
             // were visible.
             t.LabelAt("Hidden", {960, 900}, {300, 60}, "GONE", 56)->gameObject()->SetActive(false);
             t.LabelAt("Faint", {960, 900}, {300, 60}, "FAINT", 56)->color.a = 0;
             t.ImageAt("Dim", {960, 540}, {1920, 1080})->color = Color{0, 0, 0, 0.6f};
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // At this resolution one canvas unit is one pixel, so the positions in the table are
        // screen pixels.
        Screen::SetResolution(1920, 1080);
        canvas = Canvas::Create("Canvas");
        c.build(*this);
        const auto issues = CheckLayout();
        // The description of the issues is printed on failure, since the kinds alone don't say
        // which widget is at fault.
        EXPECT_EQ(Kinds(issues), c.expected) << DescribeLayoutIssues(issues);
    }
}

TEST_F(LayoutCheckTest, ARowWithAHiddenButtonMustStayCentredAndTheLayoutGroupKeepsItSo) {
    RectTransform* row = Widget("Buttons", {960, 200}, {1200, 120});
    // Three 340-wide buttons 370 apart leave gaps of 30 and fill x 420 to 1500, centred on 960.
    Button* again = ButtonAt("PlayAgain", {590, 200}, {340, 110}, "PLAY AGAIN", row);
    Button* next = ButtonAt("Next", {960, 200}, {340, 110}, "NEXT", row);
    Button* home = ButtonAt("Home", {1330, 200}, {340, 110}, "HOME", row);
    EXPECT_TRUE(CheckLayout().empty()) << DescribeLayoutIssues(CheckLayout());
    // Framed by a card, the row is judged against the card's centre.
    Image* card = ImageAt("Card", {1060, 300}, {1500, 400});
    // Keeps the world position, so the buttons stay where they are while the card, centred on
    // 1060, becomes their frame.
    row->SetParent(card->transform(), true);

    home->gameObject()->SetActive(false);
    auto issues = CheckLayout();
    // Must stop on a mismatch, because the next check reads the first issue.
    ASSERT_EQ(Kinds(issues), std::set<Kind>{Kind::RowOffCentre}) << DescribeLayoutIssues(issues);
    // Without Home the row spans 420 to 1130, whose centre is 775, and 775 - 1060 = -285.
    EXPECT_NE(issues[0].message.find("-285 px off the centre of Canvas/Card"), std::string::npos)
        << issues[0].message;

    row->SetPosition({1060, 200, 0});
    row->gameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 30;
    // The layout group needs a frame to place the buttons before they are checked.
    Frames(1);
    EXPECT_TRUE(CheckLayout().empty()) << DescribeLayoutIssues(CheckLayout());
    again->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_TRUE(CheckLayout().empty()) << DescribeLayoutIssues(CheckLayout());
    EXPECT_NEAR(RectTransform::Of(next->gameObject())->worldCenter().x, 1060, 0.5f)
        << "the lone button in the middle";
}

TEST_F(LayoutCheckTest, TextBoxesFollowAlignmentWrappingAndTheCanvasScale) {
    Text* left = LabelAt("Left", {960, 540}, {600, 100}, "HP", 40, nullptr, TextAnchor::UpperLeft);
    Rect box = TextBox(*left);
    // The box is 600 wide around 960, so upper-left text starts at 660, and its top is at 540 + 50
    // = 590.
    EXPECT_NEAR(box.x, 660, 0.5f);
    EXPECT_NEAR(box.y + box.height, 590, 0.5f);
    EXPECT_LT(box.width, 60) << "two letters, not the whole box";
    // A line too long for its box wraps at its spaces and grows downwards from the middle.
    Text* wrapped = LabelAt("Wrapped", {960, 300}, {300, 60}, "The clock ran out before the finish.", 40);
    box = TextBox(*wrapped);
    EXPECT_LE(box.width, 300.5f);
    EXPECT_GE(box.height, 2 * 40 - 0.5f) << "more than one line";
    // Adding 0.5 before the remainder keeps a height just under a multiple from wrapping: 79.99
    // would otherwise leave 39.99 instead of nearly 0. An exact 80 gives 80.5, which leaves 0.5.
    EXPECT_NEAR(std::fmod(box.height + 0.5f, 40.0f), 0.5f, 0.1f) << "whole lines";
    // At 1280x720 the 1920x1080 canvas draws two thirds the size.
    Screen::SetResolution(1280, 720);
    Frames(1);
    // A single line of 40 units becomes about 26.7 pixels.
    EXPECT_NEAR(TextBox(*left).height, 40 * 2 / 3.0f, 0.5f);
}

}  // namespace
