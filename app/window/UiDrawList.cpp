/*
 * Turns the enabled UI graphics of the current engine into vertices in clip space, plus batches
 * that say which program, texture, font and scissor rectangle a run of vertices needs. Controls,
 * scroll views and pressed objects are gathered first; a single walk in draw order then looks them
 * up. In that walk a graphic gets its colour, clip and Frame and goes to DrawImage, DrawText or a
 * plain rectangle, and all three end in Builder::Quad. The order of the walk is kept in the vertex
 * list, because later quads cover earlier ones.
 */
#include "app/window/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "app/window/Shapes.h"
#include "app/window/TextLayout.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace window {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

struct Clip {
    bool on = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Builder {
public:
    Builder(UiDrawList& out, int w, int h)
        : out_(out), w_(static_cast<float>(w)), h_(static_cast<float>(h)) {}

    // A quad through four screen points (lower-left, upper-left, upper-right, lower-right).
    void Quad(const Vector2 p[4], const float uv[4][2], Color c, float kind, float sx, float sy, float radius,
              const float fill[4], const std::shared_ptr<engine::Texture2D>& tex, const Clip& clip,
              const Font* font = nullptr) {
        // This test comes before Batch, so a quad too faint to see never opens an empty batch.
        if (c.a <= 0.002f) return;
        Batch(tex, font, clip, ProgramFor(kind, fill[0]));
        static const int order[6] = {0, 3, 2, 0, 2, 1};  // counter-clockwise on screen
        for (int i : order) {
            UiVertex v{};
            // Pixels become clip coordinates from -1 to 1: on a screen 1920 wide, x = 480 gives
            // 0.25 * 2 - 1 = -0.5. With w = 1 the perspective divide changes nothing.
            v.x = p[i].x / w_ * 2 - 1;
            v.y = p[i].y / h_ * 2 - 1;
            v.z = 0;
            v.w = 1;
            v.u = uv[i][0];
            v.v = uv[i][1];
            v.r = c.r;
            v.g = c.g;
            v.b = c.b;
            v.a = c.a;
            v.kind = kind;
            v.sizeX = sx;
            v.sizeY = sy;
            v.radius = radius;
            v.fill = fill[0];
            v.fillMethod = fill[1];
            v.fillOrigin = fill[2];
            v.fillClockwise = fill[3];
            out_.vertices.push_back(v);
        }
        out_.batches.back().count += 6;
    }

private:
    // Only the last batch can be extended: joining an earlier one would draw the quad beneath
    // things it should cover. A change of program, texture, font or scissor rectangle starts a new
    // batch.
    void Batch(const std::shared_ptr<engine::Texture2D>& tex, const Font* font, const Clip& clip,
               int program) {
        int sx = 0, sy = 0, sw = 0, sh = 0;
        if (clip.on) {
            // Rounds outward so that partly covered pixels stay visible: edges 10.4 and 20.2 give
            // sx = 10 and sw = 21 - 10 = 11.
            sx = static_cast<int>(std::floor(clip.x0));
            sy = static_cast<int>(std::floor(clip.y0));
            sw = std::max(0, static_cast<int>(std::ceil(clip.x1)) - sx);
            sh = std::max(0, static_cast<int>(std::ceil(clip.y1)) - sy);
        }
        if (!out_.batches.empty()) {
            UiBatch& b = out_.batches.back();
            if (b.program == program && b.texture == tex &&
                (font == nullptr || b.font == nullptr || b.font == font) && b.scissor == clip.on &&
                (!clip.on || (b.sx == sx && b.sy == sy && b.sw == sw && b.sh == sh))) {
                if (font) b.font = font;
                return;
            }
        }
        UiBatch b;
        // Points at the vertex about to be added, which is why Quad calls Batch before it pushes
        // anything.
        b.first = out_.vertices.size();
        b.texture = tex;
        b.font = font;
        b.program = program;
        b.scissor = clip.on;
        b.sx = sx;
        b.sy = sy;
        b.sw = sw;
        b.sh = sh;
        out_.batches.push_back(b);
    }

    UiDrawList& out_;
    float w_, h_;
};

// The rectangle's local frame in screen space: origin at its lower-left corner, axes along its edges.
struct Frame {
    Vector2 origin, ax, ay;  // ax spans the width, ay the height
    float width = 0, height = 0;
    // Maps rectangle units to screen pixels by way of fractions of the two edges, so scale and
    // rotation come along. With width 200 and ax = (100, 0), x = 50 moves a quarter of the edge,
    // 25 pixels. A side of length zero contributes nothing instead of dividing by zero.
    Vector2 At(float x, float y) const {
        const float fx = width != 0 ? x / width : 0, fy = height != 0 ? y / height : 0;
        return origin + ax * fx + ay * fy;
    }
    float pixelsPerUnit() const { return width != 0 ? ax.magnitude() / std::fabs(width) : 1.0f; }
};

// Takes the corners as lower-left, upper-left, upper-right, lower-right and uses their x and y
// directly as screen pixels; depth is dropped.
Frame FrameOf(const engine::RectTransform& rt) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    Frame f;
    f.origin = {c[0].x, c[0].y};
    f.ax = Vector2{c[3].x, c[3].y} - f.origin;
    f.ay = Vector2{c[1].x, c[1].y} - f.origin;
    const engine::Rect r = rt.rect();
    f.width = r.width;
    f.height = r.height;
    return f;
}

// With no clip yet, the rectangle itself becomes the clip. Rectangles that do not meet collapse to
// zero size with the clip still on: 0..100 against 150..200 gives x0 = 150 and x1 = 100, which is
// raised to 150, so nothing shows through it.
Clip Intersect(Clip a, const engine::Rect& r) {
    if (!a.on) return {true, r.x, r.y, r.x + r.width, r.y + r.height};
    a.x0 = std::max(a.x0, r.x);
    a.y0 = std::max(a.y0, r.y);
    a.x1 = std::min(a.x1, r.x + r.width);
    a.y1 = std::min(a.y1, r.y + r.height);
    if (a.x1 < a.x0) a.x1 = a.x0;
    if (a.y1 < a.y0) a.y1 = a.y0;
    return a;
}

constexpr float kNoFill[4] = {1, 0, 0, 1};

void DrawImage(Builder& b, const engine::Image& img, const Frame& f, Color c, const Clip& clip) {
    const Vector2 p[4] = {f.At(0, 0), f.At(0, f.height), f.At(f.width, f.height), f.At(f.width, 0)};
    const float sx = f.ax.magnitude(), sy = f.ay.magnitude();
    float fill[4] = {1, 0, 0, 1};
    if (img.type == engine::Image::Type::Filled) {
        fill[0] = img.fillAmount();
        fill[1] = static_cast<float>(img.fillMethod);
        fill[2] = static_cast<float>(img.fillOrigin);
        fill[3] = img.fillClockwise ? 1.0f : 0.0f;
        if (fill[0] <= 0) return;
    }
    if (auto sprite = engine::RuntimeSprites::Find(img.sprite); sprite && sprite->texture) {
        const auto& t = *sprite->texture;
        // The sprite's pixel rectangle as a share of its texture: x = 64 and width = 64 in a
        // texture 256 wide give u from 0.25 to 0.5. A rectangle without width or height takes the
        // full 0 to 1 on that axis.
        const float u0 = sprite->rect.width > 0 ? sprite->rect.x / t.width() : 0;
        const float v0 = sprite->rect.height > 0 ? sprite->rect.y / t.height() : 0;
        const float u1 = sprite->rect.width > 0 ? (sprite->rect.x + sprite->rect.width) / t.width() : 1;
        const float v1 = sprite->rect.height > 0 ? (sprite->rect.y + sprite->rect.height) / t.height() : 1;
        const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        b.Quad(p, uv, c, -2, sx, sy, 0, fill, sprite->texture, clip);
        return;
    }
    const ShapeKind kind = ShapeForSprite(img.sprite);
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    b.Quad(p, uv, c, static_cast<float>(kind), sx, sy, CornerRadius(sx, sy), fill, nullptr, clip);
}

// Lays the text out in the rectangle's own units, then maps the glyphs through the Frame. The
// shift is in pixels and is added after that mapping, so it is not scaled or rotated again.
void DrawText(Builder& b, const UiFonts& fonts, const engine::Text& text, const Frame& f, Color c,
              Vector2 shift, const Clip& clip) {
    const bool bold =
        text.fontStyle == engine::FontStyle::Bold || text.fontStyle == engine::FontStyle::BoldAndItalic;
    const Font* font = bold && fonts.bold && fonts.bold->loaded() ? fonts.bold : fonts.regular;
    if (!font || !font->loaded()) return;
    const bool italic =
        text.fontStyle == engine::FontStyle::Italic || text.fontStyle == engine::FontStyle::BoldAndItalic;
    // Tag colours bring their own alpha; the label's alpha (groups included) applies to all.
    const Color base{c.r, c.g, c.b, 1};
    TextLayoutResult lay = LayoutText(*font, text.text, text.fontSize, base, f.width, f.height,
                                      text.alignment, true, text.richText);
    const float ppu = f.pixelsPerUnit();
    const float slant = italic ? 0.2f : 0.0f;
    for (const PlacedGlyph& g : lay.glyphs) {
        // Slanting moves just the top edge to the right: a glyph 20 units tall leans by 4, and its
        // foot stays where the layout put it.
        const float lean = slant * (g.y1 - g.y0);
        Vector2 p[4] = {f.At(g.x0, g.y0), f.At(g.x0 + lean, g.y1), f.At(g.x1 + lean, g.y1), f.At(g.x1, g.y0)};
        for (auto& q : p)
            q += shift;
        const float uv[4][2] = {{g.u0, g.v1}, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}};
        Color gc = g.color;
        gc.a *= c.a;
        b.Quad(p, uv, gc, -1, g.fontSize * ppu, 0, 0, kNoFill, nullptr, clip, font);
    }
}

}  // namespace

void BuildUiDrawList(const UiFonts& fonts, int screenWidth, int screenHeight, UiDrawList& out) {
    out.Clear();
    engine::Engine* eng = engine::Engine::TryCurrent();
    if (!eng || screenWidth <= 0 || screenHeight <= 0) return;
    auto& events = engine::EventSystem::Get();

    // Controls by the graphic that shows them, for the dimmed and pressed looks.
    std::unordered_map<const engine::Graphic*, const engine::Selectable*> controls;
    // If two controls name the same graphic, the later one in this loop replaces the earlier.
    for (auto* s : engine::FindObjectsOfType<engine::Selectable>(false)) {
        if (auto* g = s->targetGraphic.get()) controls[g] = s;
    }
    // Views of scroll rects clip what lies inside them.
    std::unordered_map<const engine::GameObject*, engine::Rect> clips;
    for (auto* sr : engine::FindObjectsOfType<engine::ScrollRect>(false)) {
        if (auto* view = sr->viewRect()) clips[view->gameObject()] = view->worldRect();
    }
    // What the mouse (pointer 0) and the first fingers hold down.
    std::vector<engine::GameObject*> pressed;
    for (int id = 0; id <= 10; ++id)
        if (auto* go = events.pressedObject(id)) pressed.push_back(go);
    // A press can land on a child, such as the label on a button, so an object below the control
    // counts as well.
    auto isPressed = [&](const engine::Selectable& s) {
        for (engine::GameObject* go : pressed)
            if (go == s.gameObject() || go->transform()->IsChildOf(s.transform())) return true;
        return false;
    };

    Builder b(out, screenWidth, screenHeight);
    events.VisitGraphicsInDrawOrder([&](engine::Graphic& g, bool) {
        if (!g.enabled()) return;
        engine::Canvas* canvas = g.canvas();
        if (!canvas) return;
        engine::Canvas* root = canvas->rootCanvas();
        if (root && root->renderMode == engine::Canvas::RenderMode::WorldSpace) return;
        engine::RectTransform* rt = g.rectTransform();
        if (!rt) return;
        Color c = g.color;
        c.a = engine::Mathf::Clamp01(g.EffectiveAlpha());
        if (auto it = controls.find(&g); it != controls.end()) {
            const engine::Selectable* s = it->second;
            // A control that is not interactable dims even while it is held down, since this test
            // comes first.
            if (!s->IsInteractable()) {
                c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.6f};
            } else if (isPressed(*s)) {
                c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
            }
        }
        if (c.a <= 0.002f) return;
        Clip clip;
        // The walk starts at the parent, so a viewport's own graphic is not cut by its own
        // rectangle, while nested scroll views narrow the clip step by step.
        for (const engine::GameObject* up = g.gameObject()->parentObject(); up; up = up->parentObject())
            if (auto it = clips.find(up); it != clips.end()) clip = Intersect(clip, it->second);
        const Frame f = FrameOf(*rt);
        const auto* outline = g.GetComponent<engine::Outline>();
        const bool hasOutline = outline && outline->isActiveAndEnabled() && outline->effectColor.a > 0;
        if (auto* img = dynamic_cast<engine::Image*>(&g)) {
            if (hasOutline) {
                Color oc = outline->effectColor;
                oc.a *= c.a;
                const float d =
                    std::max(std::fabs(outline->effectDistance.x), std::fabs(outline->effectDistance.y)) *
                    f.pixelsPerUnit();
                // The outline of an image is the same image in a larger frame, drawn first so that
                // only its rim shows. For width 100 and an outline of 2 units, the origin moves to
                // (-2, -2), the edge is scaled by 104 / 100 and the width becomes 104, so At still
                // maps the new corners exactly.
                Frame grown = f;
                const float ux = f.width != 0 ? d / f.pixelsPerUnit() : 0;
                grown.origin = f.At(-ux, -ux);
                grown.ax = f.ax * ((f.width + 2 * ux) / (f.width != 0 ? f.width : 1));
                grown.ay = f.ay * ((f.height + 2 * ux) / (f.height != 0 ? f.height : 1));
                grown.width = f.width + 2 * ux;
                grown.height = f.height + 2 * ux;
                DrawImage(b, *img, grown, oc, clip);
            }
            DrawImage(b, *img, f, c, clip);
            ++out.graphicsDrawn;
        } else if (auto* text = dynamic_cast<engine::Text*>(&g)) {
            if (hasOutline) {
                Color oc = outline->effectColor;
                oc.a *= c.a;
                const float ppu = f.pixelsPerUnit();
                const Vector2 d{outline->effectDistance.x * ppu, outline->effectDistance.y * ppu};
                // Text is outlined by four copies moved diagonally: a distance of (1, -1) at 2
                // pixels per unit shifts them by plus or minus 2 pixels on both axes. Each copy
                // lays the text out anew.
                for (Vector2 s :
                     {Vector2{d.x, d.y}, Vector2{-d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, -d.y}})
                    DrawText(b, fonts, *text, f, oc, s, clip);
            }
            DrawText(b, fonts, *text, f, c, {0, 0}, clip);
            ++out.graphicsDrawn;
        } else {
            // Any other graphic: its rectangle in its colour.
            const Vector2 p[4] = {f.At(0, 0), f.At(0, f.height), f.At(f.width, f.height), f.At(f.width, 0)};
            const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            b.Quad(p, uv, c, static_cast<float>(ShapeKind::Rect), f.ax.magnitude(), f.ay.magnitude(), 0,
                   kNoFill, nullptr, clip);
            ++out.graphicsDrawn;
        }
    });
}

}  // namespace window
