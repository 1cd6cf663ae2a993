// The window build's pictures without a GPU: sprite names to shapes, primitive meshes and the
// layout of labels.
#if defined(LANEWEAVER_HAS_WINDOW)

#include <gtest/gtest.h>

#include <filesystem>

#include "app/window/Font.h"
#include "app/window/Meshes.h"
#include "app/window/Shapes.h"
#include "app/window/TextLayout.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/Text.h"

using namespace window;

namespace {

// Each row is one name and the shape expected for it, and the loop prints the name when a row
// fails. The mixed-case rows show that capitals part words as underscores, dashes and spaces do:
// "btnArrowBack" must be read as btn, arrow, back to give a left arrow, while "StartButton" must
// not match on its first four letters.
TEST(WindowShapesTest, SpriteNamesPickShapesByWholeWords) {
    struct Case {
        const char* name;
        ShapeKind kind;
    } cases[] = {
        {"", ShapeKind::Rect},
        {"panel", ShapeKind::RoundedRect},
        {"BackgroundPanel", ShapeKind::RoundedRect},  // "round" inside a word is no disc
        {"StartButton", ShapeKind::RoundedRect},      // nor is "star" inside "start"
        {"gameplay_bg", ShapeKind::RoundedRect},      // nor "play" inside "gameplay"
        {"icon_star", ShapeKind::Star},
        {"Stars", ShapeKind::Star},
        {"arrow_left", ShapeKind::ArrowLeft},
        {"btnArrowBack", ShapeKind::ArrowLeft},
        {"ArrowUp", ShapeKind::ArrowUp},
        {"arrow-down", ShapeKind::ArrowDown},
        {"arrow", ShapeKind::ArrowRight},
        {"coin_circle", ShapeKind::Disc},
        {"Round", ShapeKind::Disc},
        {"speed ring", ShapeKind::Ring},
        {"checkmark", ShapeKind::Check},
        {"close_btn", ShapeKind::Cross},
        {"PlayIcon", ShapeKind::Play},
        {"pause", ShapeKind::Pause},
        {"UISprite_White", ShapeKind::Rect},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShapeForSprite(c.name), c.kind) << c.name;
    // The two sizes fix both regimes of the radius: 50 by 20 gives 4, which fits a fifth of the
    // shorter side, while 1000 by 500 gives 18 and not 100, so the radius stops growing on large
    // panels.
    EXPECT_FLOAT_EQ(CornerRadius(50, 20), 4);
    EXPECT_FLOAT_EQ(CornerRadius(1000, 500), 18);
}

// Builds each primitive and checks its index list, its bounds and the winding of its triangles
// against the stored normals. The trace prints the enum value, so a failure inside the loops tells
// which shape it belongs to.
TEST(WindowMeshTest, PrimitivesAreClosedUnitShapesFacingOutward) {
    using engine::PrimitiveMesh;
    for (PrimitiveMesh shape :
         {PrimitiveMesh::Box, PrimitiveMesh::Plane, PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere,
          PrimitiveMesh::Capsule, PrimitiveMesh::Quad, PrimitiveMesh::Wedge}) {
        const MeshData m = BuildPrimitive(shape, 3.0f);
        SCOPED_TRACE(static_cast<int>(shape));
        ASSERT_FALSE(m.indices.empty());
        // Three indices make a triangle; the winding loop below steps by three and reads i + 2, so
        // a remainder would take it past the end of the list.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // The bounds start inverted, so the first vertex sets both the low and the high value on
        // each axis.
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : m.vertices) {
            const float p[3] = {v.px, v.py, v.pz};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
        }
        for (int k = 0; k < 3; ++k) {
            // A unit shape centred on the origin reaches half a unit each way; the extra 0.0001
            // allows for rounding in the sines and cosines of round shapes.
            EXPECT_GE(lo[k], -0.5001f);
            EXPECT_LE(hi[k], 0.5001f);
        }
        // Only x is held to the full width, because a flat shape such as a quad has no thickness
        // along one axis.
        EXPECT_NEAR(hi[0] - lo[0], 1.0f, 1e-3f);  // every shape spans the unit width
        // Flipped triangles are counted over the whole mesh, so a failure reports how many there
        // are instead of stopping at the first.
        int wrong = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &c = m.vertices[m.indices[i + 2]];
            // The cross product is not normalised: its length is twice the triangle's area. A
            // triangle collapsed to a line or a point gives about zero and passes under the small
            // tolerance below. The three normals are summed, not averaged, since only the sign of
            // the dot product matters.
            const engine::Vector3 cross = engine::Vector3::Cross({b.px - a.px, b.py - a.py, b.pz - a.pz},
                                                                 {c.px - a.px, c.py - a.py, c.pz - a.pz});
            // Counter-clockwise on screen in the engine's axes: the cross product points inward.
            if (engine::Vector3::Dot(cross, {a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz}) >
                1e-7f)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    // A capsule three times as tall as wide keeps round ends once scaled: its straight middle spans
    // two thirds of the height.
    const MeshData cap = BuildPrimitive(engine::PrimitiveMesh::Capsule, 3.0f);
    // At three times the width, the end radius is half of a third of the height, 1/6, so the
    // straight side runs from -1/3 to 1/3 (0.5 - 1/6). The vertices sought lie on that seam: their
    // normal is level (ny near 0) and their y is plus or minus 1/3.
    int onSide = 0;
    for (const MeshVertex& v : cap.vertices)
        if (std::fabs(v.ny) < 1e-4f && std::fabs(std::fabs(v.py) - 1.0f / 3) < 1e-3f) ++onSide;
    EXPECT_GT(onSide, 0);
}

// Shares one loaded font among the layout tests and skips them where no font is found, since their
// numbers depend on real glyph sizes.
class WindowTextTest : public ::testing::Test {
protected:
    // Takes the first candidate that loads. The existence check comes first because Load logs an
    // error for a file it cannot read, and a path absent from this machine is no error here.
    static void SetUpTestSuite() {
        for (const auto& p : DefaultFontPaths(false))
            if (std::filesystem::exists(p) && font_.Load(p)) break;
    }
    // A skip in SetUp keeps the test body from running, so the bodies may use the font without
    // checking it.
    void SetUp() override {
        if (!font_.loaded()) GTEST_SKIP() << "no DejaVu font on this machine";
    }
    // Left edge of the leftmost glyph quad; 1e9 when the layout has no glyphs, which fails an
    // upper limit.
    static float MinX(const TextLayoutResult& r) {
        float v = 1e9f;
        for (auto& g : r.glyphs)
            v = std::min(v, g.x0);
        return v;
    }
    // Right edge of the rightmost quad; -1e9 for an empty layout, which passes an upper limit, so
    // pair it with a glyph or line count.
    static float MaxX(const TextLayoutResult& r) {
        float v = -1e9f;
        for (auto& g : r.glyphs)
            v = std::max(v, g.x1);
        return v;
    }
    static inline Font font_;
};

TEST_F(WindowTextTest, AlignmentPlacesLinesInTheBox) {
    using engine::TextAnchor;
    const engine::Color white = engine::Color::white();
    auto left = LayoutText(font_, "Race", 40, white, 400, 100, TextAnchor::MiddleLeft);
    auto center = LayoutText(font_, "Race", 40, white, 400, 100, TextAnchor::MiddleCenter);
    auto right = LayoutText(font_, "Race", 40, white, 400, 100, TextAnchor::MiddleRight);
    ASSERT_EQ(left.glyphs.size(), 4u);
    EXPECT_EQ(left.lines, 1);
    EXPECT_LT(MinX(left), 5);
    EXPECT_NEAR(MaxX(right), 400, 6);
    // Centred means equal gaps: the space left of the first glyph matches the space right of the
    // last. The 6 units absorb the quads' margins and the letters' own side spacing.
    EXPECT_NEAR(MinX(center), 400 - MaxX(center), 6);
    // Upper sits at the top edge, lower at the bottom, middle between.
    auto top = LayoutText(font_, "Hg", 40, white, 400, 100, TextAnchor::UpperLeft);
    auto bottom = LayoutText(font_, "Hg", 40, white, 400, 100, TextAnchor::LowerLeft);
    // Here y grows upward from the bottom of the box. The upper text is therefore judged by its
    // highest edge, due between 80 and 100, and the lower text by its lowest edge, due between 0
    // and 20.
    float topMax = -1e9f, bottomMin = 1e9f;
    for (auto& g : top.glyphs)
        topMax = std::max(topMax, g.y1);
    for (auto& g : bottom.glyphs)
        bottomMin = std::min(bottomMin, g.y0);
    // Glyph quads carry the distance field's margin around the ink.
    const float margin = Font::kPadding + 0.5f;
    EXPECT_LE(topMax, 100 + margin);
    EXPECT_GT(topMax, 80);
    EXPECT_GE(bottomMin, -margin);
    EXPECT_LT(bottomMin, 20);
    EXPECT_TRUE(LayoutText(font_, "", 40, white, 400, 100, TextAnchor::UpperLeft).glyphs.empty());
}

TEST_F(WindowTextTest, LongTextWrapsAtSpacesAndBreaksOnNewlines) {
    const engine::Color white = engine::Color::white();
    // A box far wider than the text gives the unwrapped reference that the wrapped layout is
    // compared with.
    auto one =
        LayoutText(font_, "near miss combo bonus", 40, white, 2000, 100, engine::TextAnchor::UpperLeft);
    EXPECT_EQ(one.lines, 1);
    auto wrapped =
        LayoutText(font_, "near miss combo bonus", 40, white, 220, 300, engine::TextAnchor::UpperLeft);
    EXPECT_GE(wrapped.lines, 2);
    EXPECT_LE(MaxX(wrapped), 222);
    // Spaces make no glyph quad, so both layouts hold the 18 letters of the four words; an equal
    // count shows that wrapping drops no letter.
    EXPECT_EQ(wrapped.glyphs.size(), one.glyphs.size());  // the broken-at spaces are the only loss
    auto lines = LayoutText(font_, "1st\n2nd", 40, white, 400, 200, engine::TextAnchor::UpperLeft);
    EXPECT_EQ(lines.lines, 2);
    // The reported height is that of the two lines of text, not the 200 of the box.
    EXPECT_NEAR(lines.height, 2 * font_.lineHeight(), 1e-3);
    // A word wider than the box is broken between letters rather than spilling far out.
    auto word = LayoutText(font_, "Unbelievable", 40, white, 80, 400, engine::TextAnchor::UpperLeft);
    EXPECT_GE(word.lines, 2);
    EXPECT_LE(MaxX(word), 85);
}

TEST_F(WindowTextTest, RichTextTagsAndUtf8) {
    const engine::Color white = engine::Color::white();
    auto r = LayoutText(font_, "<color=#ff0000>A</color>B<b>C</b>", 40, white, 400, 100,
                        engine::TextAnchor::UpperLeft);
    ASSERT_EQ(r.glyphs.size(), 3u);
    // Hex pairs map to 0..1, so ff becomes 1 and 00 becomes 0; with no alpha in the tag the colour
    // stays opaque. The next glyph shows that the closing tag brings back the base colour.
    EXPECT_EQ(r.glyphs[0].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(r.glyphs[1].color, white);
    auto big = LayoutText(font_, "a<size=80>a</size>", 40, white, 400, 200, engine::TextAnchor::UpperLeft);
    ASSERT_EQ(big.glyphs.size(), 2u);
    // Size 80 is absolute and twice the base of 40, so the same letter comes out twice as wide,
    // within the tolerance for the quad edges.
    EXPECT_NEAR(big.glyphs[1].x1 - big.glyphs[1].x0, 2 * (big.glyphs[0].x1 - big.glyphs[0].x0), 1.5f);
    // Things that are not tags stay text.
    EXPECT_EQ(
        LayoutText(font_, "a < b > c", 40, white, 900, 100, engine::TextAnchor::UpperLeft).glyphs.size(), 5u);
    // An unknown tag is kept whole: seven characters of "<blink>" and the x make eight glyphs.
    EXPECT_EQ(LayoutText(font_, "<blink>x", 40, white, 900, 100, engine::TextAnchor::UpperLeft).glyphs.size(),
              8u);
    // A player's text is never markup: a tag in it is drawn, and sizes nothing.
    auto plain = LayoutText(font_, "<size=300>A<b>", 40, white, 900, 100, engine::TextAnchor::UpperLeft,
                            true, /*richText*/ false);
    // Ten characters for the size tag, one for A and three for the bold tag make 14.
    ASSERT_EQ(plain.glyphs.size(), 14u);
    // The height equals that of the single size 40 line above; had the 300 been obeyed, the line
    // would be far taller.
    EXPECT_NEAR(plain.height, r.height, 0.5f);

    // The two bytes c3 a9 carry the bits of 0xE9, and the three bytes e2 82 ac those of 0x20AC.
    EXPECT_EQ(DecodeUtf8("\xc3\xa9\xe2\x82\xac"), (std::vector<uint32_t>{0xE9, 0x20AC}));
    // The literal is split because a hex escape takes every hex digit after it, so "\xffb" would
    // be read as one escape. The byte ff cannot occur in UTF-8: it becomes one U+FFFD and decoding
    // resumes at b.
    EXPECT_EQ(DecodeUtf8("a\xff"
                         "b"),
              (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
    // A three-byte character cut after two bytes gives one replacement for each byte, not one for
    // the whole.
    EXPECT_EQ(DecodeUtf8("\xe2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    // Characters the font lacks are drawn as '?'.
    EXPECT_EQ(
        LayoutText(font_, "\xe4\xb8\xad", 40, white, 400, 100, engine::TextAnchor::UpperLeft).glyphs.size(),
        1u);
}

// A plain TEST outside the fixture, so it also runs on machines without the font. The capture must
// exist before Load to catch its message.
TEST(WindowFontTest, AMissingFontIsReportedAndDrawsNothing) {
    engine::LogCapture cap;
    Font f;
    EXPECT_FALSE(f.Load("/nonexistent/font.ttf"));
    EXPECT_FALSE(f.loaded());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "cannot be read"));
    EXPECT_TRUE(LayoutText(f, "text", 40, engine::Color::white(), 100, 100, engine::TextAnchor::UpperLeft)
                    .glyphs.empty());
}

// The layout check measures labels without the font; its estimate must stay close to the real text,
// also where a line wraps in its box.
TEST_F(WindowTextTest, TheLayoutCheckEstimateFollowsTheFont) {
    struct Sample {
        const char* text;
        float boxWidth;  // 0: one line
    };
    // The width of 0 keeps a label on one line; the last two samples have boxes narrow enough to
    // test where the estimate breaks lines.
    const Sample samples[] = {{"HP", 0},
                              {"SCORE", 0},
                              {"0.00", 0},
                              {"171", 0},
                              {"KM/H", 0},
                              {"58.1 M", 0},
                              {"OVERTAKES LEFT", 0},
                              {"2X CASH (AD)", 0},
                              {"YOU CRASHED", 0},
                              {"Loading... 100%", 0},
                              {"MAKE 6 NEAR MISSES IN 90 SECONDS", 0},
                              {"Too many hits: the car is wrecked.", 300},
                              {"The clock ran out before the finish.", 360}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.text);
        engine::Text label;
        label.text = s.text;
        label.fontSize = 40;
        const engine::Vector2 estimate = engine::EstimateTextSize(label, s.boxWidth);
        const TextLayoutResult real = LayoutText(font_, s.text, 40, engine::Color::white(), s.boxWidth, 0,
                                                 engine::TextAnchor::UpperLeft);
        // The allowance is 3% plus one unit, so a label 200 wide may be off by 7. The height gets
        // only half a unit, so a different number of lines fails at once.
        EXPECT_NEAR(estimate.x, real.width, real.width * 0.03f + 1);
        EXPECT_NEAR(estimate.y, real.height, 0.5f);
    }
}

}  // namespace

#endif
