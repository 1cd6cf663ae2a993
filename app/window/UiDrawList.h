// The UI of every overlay canvas as a list of textured quads in screen pixels, ready for the GPU:
// images become shapes (Shapes.h) with their fill, texts become glyphs of the distance-field font,
// run-time sprites (a photo) become textured quads. Alpha is the colour's alpha times the canvas
// groups above; controls that are not interactable draw dimmed and a pressed one darker; content
// of a scroll view is clipped to its viewport.
#pragma once

#include <memory>
#include <vector>

#include "app/window/Font.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace window {

struct UiVertex {
    float x, y, z, w;  // clip space
    float u, v;        // shape: 0..1 across the quad; text and pictures: texture coordinates
    float r, g, b, a;
    float kind, sizeX, sizeY, radius;  // kind: ShapeKind, -1 text, -2 picture; size in pixels
    float fill, fillMethod, fillOrigin, fillClockwise;
};

// Which shader program draws a quad: plain shapes, icons, partly filled shapes, text, pictures, and
// one each for the soft disc, the vignette and the cracked glass (full-screen effects pay for every
// line of the program they are drawn with).
enum UiProgram {
    kUiShape = 0,
    kUiIcon = 1,
    kUiFilled = 2,
    kUiText = 3,
    kUiPicture = 4,
    kUiSoftDisc = 5,
    kUiVignette = 6,
    kUiGlass = 7
};
inline constexpr int kUiProgramCount = 8;
inline int ProgramFor(float kind, float fill) {
    if (kind < -1.5f) return kUiPicture;
    if (kind < -0.5f) return kUiText;
    if (fill < 0.9999f) return kUiFilled;
    if (kind > 12.5f && kind < 13.5f) return kUiSoftDisc;
    if (kind > 13.5f && kind < 14.5f) return kUiVignette;
    if (kind > 14.5f && kind < 15.5f) return kUiGlass;
    return kind > 3.5f && kind < 12.5f ? kUiIcon : kUiShape;
}

struct UiBatch {
    size_t first = 0, count = 0;                 // vertices (six per quad)
    std::shared_ptr<engine::Texture2D> texture;  // pictures only
    const Font* font = nullptr;                  // texts only (shapes draw with any)
    int program = kUiShape;
    bool scissor = false;
    int sx = 0, sy = 0, sw = 0, sh = 0;  // pixels, origin bottom-left
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    int graphicsDrawn = 0;
    void Clear() {
        vertices.clear();
        batches.clear();
        graphicsDrawn = 0;
    }
};

struct UiFonts {
    const Font* regular = nullptr;
    const Font* bold = nullptr;  // falls back to regular
};

// Walks the canvases of the current engine into `out` for a screen of the given size.
void BuildUiDrawList(const UiFonts& fonts, int screenWidth, int screenHeight, UiDrawList& out);

}  // namespace window
