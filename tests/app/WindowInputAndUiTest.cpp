// The window build's input mapping and its UI draw list, on a headless engine.
#if defined(LANEWEAVER_HAS_WINDOW)

#include <gtest/gtest.h>

#include <filesystem>

#include "app/window/Font.h"
#include "app/window/InputMapper.h"
#include "app/window/Shapes.h"
#include "app/window/UiDrawList.h"
#include "engine/ui/UI.h"
#include "tests/support/EngineTest.h"

using namespace window;

namespace {

class WindowInputTest : public testsupport::EngineTest {};

TEST_F(WindowInputTest, KeysAndPadDriveTheNamedButtonsAndAxes) {
    struct Case {
        Key key;
        const char* button;
    } cases[] = {
        {Key::Up, "Gas"},       {Key::W, "Gas"},           {Key::Down, "Brake"},    {Key::S, "Brake"},
        {Key::Left, "Left"},    {Key::A, "Left"},          {Key::Right, "Right"},   {Key::D, "Right"},
        {Key::Space, "Nitro"},  {Key::Shift, "Handbrake"}, {Key::Escape, "Cancel"}, {Key::Escape, "Pause"},
        {Key::Enter, "Submit"}, {Key::H, "Horn"},          {Key::Ctrl, "SlowMo"},   {Key::C, "ChangeCamera"}};
    for (const Case& c : cases) {
        // A fresh mapper for each key, so no earlier key is still held when the buttons are
        // counted.
        InputMapper m;
        m.SetKey(c.key, true);
        EXPECT_TRUE(m.Button(c.button)) << c.button;
        // Each button adds 0 or 1, so a key that also set off unrelated buttons would push the sum
        // past 2.
        int pressed = 0;
        for (int i = 0; i < InputMapper::kButtonCount; ++i)
            pressed += m.Button(InputMapper::kButtons[i]);
        EXPECT_LE(pressed, 2) << c.button;  // one key, one meaning (Escape is both Cancel and Pause)
    }

    InputMapper m;
    // An arrow and a letter together, so the two key sets must feed one axis: -1 and +1 give 0,
    // and letting D go leaves -1.
    m.SetKey(Key::Left, true);
    m.SetKey(Key::D, true);
    EXPECT_FLOAT_EQ(m.Axis("Horizontal"), 0);  // both ways at once cancel out
    m.SetKey(Key::D, false);
    EXPECT_FLOAT_EQ(m.Axis("Horizontal"), -1);
    m.SetKey(Key::Left, false);
    m.SetPadStickX(0.1f);  // inside the dead zone
    EXPECT_FLOAT_EQ(m.Axis("Horizontal"), 0);
    EXPECT_FALSE(m.Button("Right"));
    m.SetPadStickX(0.9f);
    // The travel past the dead zone is stretched to the full range. With a dead zone of 0.2, 0.9
    // gives (0.9 - 0.2) / (1 - 0.2) = 0.875.
    EXPECT_NEAR(m.Axis("Horizontal"), 0.875f, 1e-5);
    EXPECT_TRUE(m.Button("Right"));
    m.SetPadTriggers(0, 1);
    // The second trigger value acts as both the button and the axis, as a key and a stick would.
    EXPECT_TRUE(m.Button("Gas"));
    EXPECT_FLOAT_EQ(m.Axis("Vertical"), 1);
    // The right stick turns the showroom camera and steers nothing; pushed up, it tilts it up.
    m.SetPadRightStick(0.1f, -0.9f);
    EXPECT_FLOAT_EQ(m.Axis("OrbitHorizontal"), 0);
    // The sign is turned round: -0.9 from the stick becomes +0.875, with the same dead zone as the
    // left stick.
    EXPECT_NEAR(m.Axis("OrbitVertical"), 0.875f, 1e-5);
    EXPECT_NEAR(m.Axis("Horizontal"), 0.875f, 1e-5);  // still the left stick's
    m.SetPadRightStick(0, 0);
    // One pad button serves both driving and menus, so it sets two names at once.
    m.SetPadButton(PadButton::A, true);
    EXPECT_TRUE(m.Button("Nitro"));
    EXPECT_TRUE(m.Button("Submit"));

    // Applied to the engine, a press reads as down for one frame and held after.
    m.Apply();
    // Gas is still held by the trigger and Horizontal by the left stick set above. The engine
    // takes the applied state in with the next frame, hence a step after each Apply.
    Frames(1);
    EXPECT_TRUE(engine::Input::GetButtonDown("Gas"));
    EXPECT_NEAR(engine::Input::GetAxis("Horizontal"), 0.875f, 1e-5);
    // The same state applied again must not count as a new press.
    m.Apply();
    Frames(1);
    EXPECT_FALSE(engine::Input::GetButtonDown("Gas"));
    EXPECT_TRUE(engine::Input::GetButton("Gas"));
    // Drops the trigger and the stick together, so the next frame sees Gas released and the axis
    // at rest.
    m.Clear();
    m.Apply();
    Frames(1);
    EXPECT_TRUE(engine::Input::GetButtonUp("Gas"));
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 0);
}

// Builds a small canvas, turns it into a draw list and checks the vertices and batches. Each plain
// graphic or glyph makes one quad of six vertices, so vertex counts show what was drawn.
class WindowUiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The screen size outlives a test, so TearDown sets 1920x1080 again.
        engine::Screen::SetResolution(1280, 720);
        canvas = engine::Canvas::Create("Canvas");
    }
    // Loads the font once for the suite, from the first path that exists and parses. If none does,
    // the font stays unloaded and the glyph test skips itself.
    static void SetUpTestSuite() {
        for (const auto& p : DefaultFontPaths(false))
            if (std::filesystem::exists(p) && font.Load(p)) break;
    }
    void TearDown() override {
        engine::Screen::SetResolution(1920, 1080);
        EngineTest::TearDown();
    }
    // Position and size are in the canvas's 1920x1080 reference units, with the position measured
    // from the parent's centre.
    engine::Image* AddImage(const char* name, engine::Transform* parent, engine::Vector2 pos,
                            engine::Vector2 size, const char* sprite = "panel") {
        auto* rt = engine::RectTransform::Create(name, parent);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        auto* img = rt->gameObject()->AddComponent<engine::Image>();
        img->sprite = sprite;
        return img;
    }
    // Steps a frame first so that changes just made to the objects are taken in. The list is
    // returned by value, so results from before and after a change can be held side by side.
    UiDrawList Build() {
        Frames(1);
        UiDrawList list;
        BuildUiDrawList({&font, nullptr}, 1280, 720, list);
        return list;
    }
    // Pixel bounds of the quads of one graphic (six vertices from `first`).
    static engine::Rect PixelRect(const UiDrawList& l, size_t first) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t i = first; i < first + 6; ++i) {
            // Vertices are in clip space from -1 to 1; half the window, 640 by 360, brings them to
            // pixels, so x = 0 lands on 640. At least six vertices must follow `first`.
            const float x = (l.vertices[i].x + 1) * 640, y = (l.vertices[i].y + 1) * 360;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    engine::Canvas* canvas = nullptr;
    // Shared by the tests of the suite; text batches point at this very object.
    static inline Font font;
};

TEST_F(WindowUiTest, ReferenceLayoutScalesToTheWindowAndAlphaMultipliesDown) {
    auto* group = engine::RectTransform::Create("Group", canvas->transform())
                      ->gameObject()
                      ->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    auto* img = AddImage("Panel", group->transform(), {480, 0}, {192, 108});
    img->color = {1, 0, 0, 0.5f};
    UiDrawList l = Build();
    ASSERT_EQ(l.vertices.size(), 6u);
    // 1920x1080 drawn on 1280x720: everything at two thirds, around the screen centre.
    const engine::Rect r = PixelRect(l, 0);
    // 480 units right of centre become 320 pixels, and half the width, 192 * 2/3 / 2 = 64, is
    // taken off for the left edge: 896.
    EXPECT_NEAR(r.x, 640 + 320 - 64, 0.01);
    EXPECT_NEAR(r.y, 360 - 36, 0.01);
    EXPECT_NEAR(r.width, 128, 0.01);
    EXPECT_NEAR(r.height, 72, 0.01);
    // The group's 0.5 times the colour's own 0.5.
    EXPECT_NEAR(l.vertices[0].a, 0.25f, 1e-5);
    EXPECT_EQ(l.vertices[0].kind, static_cast<float>(ShapeKind::RoundedRect));
    // The vertices also carry the size, in window pixels rather than reference units.
    EXPECT_NEAR(l.vertices[0].sizeX, 128, 0.01);

    // Invisible things cost nothing: alpha 0, a disabled graphic, an inactive object.
    group->alpha = 0;
    EXPECT_TRUE(Build().vertices.empty());
    // Each cause of invisibility is undone before the next is tried, so each is shown to be enough
    // by itself.
    group->alpha = 1;
    img->SetEnabled(false);
    EXPECT_TRUE(Build().vertices.empty());
    img->SetEnabled(true);
    group->gameObject()->SetActive(false);
    EXPECT_TRUE(Build().vertices.empty());
}

TEST_F(WindowUiTest, FilledImagesCarryTheirFillAndEmptyOnesVanish) {
    auto* img = AddImage("Gauge", canvas->transform(), {0, 0}, {100, 100}, "ring");
    img->type = engine::Image::Type::Filled;
    img->fillMethod = engine::Image::FillMethod::Radial360;
    img->fillOrigin = 2;
    img->fillClockwise = false;
    img->SetFillAmount(0.3f);
    UiDrawList l = Build();
    ASSERT_EQ(l.vertices.size(), 6u);
    EXPECT_FLOAT_EQ(l.vertices[0].fill, 0.3f);
    EXPECT_FLOAT_EQ(l.vertices[0].fillMethod, static_cast<float>(engine::Image::FillMethod::Radial360));
    EXPECT_FLOAT_EQ(l.vertices[0].fillOrigin, 2);
    EXPECT_FLOAT_EQ(l.vertices[0].fillClockwise, 0);
    img->SetFillAmount(0);
    EXPECT_TRUE(Build().vertices.empty());
    // A simple image ignores the fill amount.
    img->type = engine::Image::Type::Simple;
    // The fill amount is still 0 from above, yet the image is drawn with a full fill.
    EXPECT_FLOAT_EQ(Build().vertices.at(0).fill, 1.0f);
}

TEST_F(WindowUiTest, ControlsShowTheirStateAndScrollViewsClip) {
    auto* img = AddImage("Button", canvas->transform(), {0, 0}, {200, 80});
    auto* button = img->gameObject()->AddComponent<engine::Button>();
    EXPECT_FLOAT_EQ(Build().vertices.at(0).r, 1.0f);
    button->interactable = false;
    UiDrawList dim = Build();
    // Disabled dims the colour and fades the alpha to 0.6; pressed, below, dims the colour alike
    // but keeps alpha 1, which tells the two apart.
    EXPECT_NEAR(dim.vertices.at(0).r, 0.78f, 1e-5);
    EXPECT_NEAR(dim.vertices.at(0).a, 0.6f, 1e-5);
    button->interactable = true;
    auto& events = engine::EventSystem::Get();
    events.Press(img->gameObject());
    UiDrawList pressed = Build();
    EXPECT_NEAR(pressed.vertices.at(0).r, 0.78f, 1e-5);
    EXPECT_NEAR(pressed.vertices.at(0).a, 1.0f, 1e-5);
    events.Release(img->gameObject());
    EXPECT_FLOAT_EQ(Build().vertices.at(0).r, 1.0f);

    // Hides the button so that the list holds just the view and its item.
    img->gameObject()->SetActive(false);
    auto* view = AddImage("View", canvas->transform(), {0, 0}, {300, 300});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    auto* content = engine::RectTransform::Create("Content", view->transform());
    content->SetSizeDelta({300, 900});
    scroll->content = content;
    AddImage("Item", content, {0, 0}, {280, 100});
    UiDrawList l = Build();
    // The change of clipping splits the list in two. Content has no graphic of its own and adds
    // nothing.
    ASSERT_EQ(l.batches.size(), 2u);
    EXPECT_FALSE(l.batches[0].scissor);  // the view itself
    EXPECT_TRUE(l.batches[1].scissor);   // what scrolls inside it
    EXPECT_EQ(l.batches[1].sw, 200);     // 300 reference units at two thirds
    // The clip follows the view's 300, not the content's 900: 300 * 2/3 = 200.
    EXPECT_EQ(l.batches[1].sh, 200);
}

TEST_F(WindowUiTest, TextsBecomeGlyphsOfTheFontAndPicturesTheirTexture) {
    if (!font.loaded()) GTEST_SKIP() << "no DejaVu font on this machine";
    auto* rt = engine::RectTransform::Create("Label", canvas->transform());
    rt->SetSizeDelta({600, 100});
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->text = "12 450";
    text->color = {1, 1, 0, 0.5f};
    UiDrawList l = Build();
    ASSERT_EQ(l.vertices.size(), 5u * 6);  // the space draws nothing
    // Glyph quads are marked -1 and textured ones -2, where shapes carry their ShapeKind.
    EXPECT_EQ(l.vertices[0].kind, -1.0f);
    EXPECT_FLOAT_EQ(l.vertices[0].a, 0.5f);
    // No font size is set above, so 36 is the component's default: 36 * 2/3 = 24 pixels.
    EXPECT_NEAR(l.vertices[0].sizeX, 36 * 2.0f / 3, 1e-3);  // the font size in pixels
    ASSERT_EQ(l.batches.size(), 1u);
    EXPECT_EQ(l.batches[0].font, &font);
    auto* outline = rt->gameObject()->AddComponent<engine::Outline>();
    // Five glyphs of six vertices, drawn five times: four copies and the text itself, 150 in all.
    EXPECT_EQ(Build().vertices.size(), 5u * 6 * 5);  // four shadow copies under the text
    outline->SetEnabled(false);

    auto photo = std::make_shared<engine::Texture2D>(64, 32);
    // Images refer to sprites by name, so the picture must be registered before the list is built.
    engine::RuntimeSprites::Register("photo-test",
                                     engine::Sprite::Create(photo, {0, 0, 64, 32}, {0.5f, 0.5f}));
    // With the text off, the six vertices belong to the photo alone.
    text->SetEnabled(false);
    AddImage("Photo", canvas->transform(), {0, 0}, {320, 180}, "photo-test");
    UiDrawList p = Build();
    ASSERT_EQ(p.vertices.size(), 6u);
    EXPECT_EQ(p.vertices[0].kind, -2.0f);
    EXPECT_EQ(p.batches.at(0).texture, photo);
    // Once the name is gone, the same image falls back to a plain rounded rectangle. Removing it
    // also keeps the entry from reaching later tests.
    engine::RuntimeSprites::Remove("photo-test");
    EXPECT_EQ(Build().vertices.at(0).kind, static_cast<float>(ShapeKind::RoundedRect));
}

}  // namespace

#endif
