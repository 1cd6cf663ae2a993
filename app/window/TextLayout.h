// Lays a label out in its rectangle: lines broken at '\n' and, when the words do not fit, at word
// boundaries; each line aligned by the label's anchor. A few rich-text tags are understood:
// <color=#RRGGBB[AA]> or <color=name>, <size=N> and their closing tags; <b> and <i> are dropped.
// Without `richText` the text is laid out as it stands, tags included.
#pragma once

#include <string>
#include <vector>

#include "app/window/Font.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace window {

struct PlacedGlyph {
    // Quad in the rectangle's space (x right, y up, the rectangle's lower-left corner at 0, 0).
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;  // v0 at the top edge
    engine::Color color;
    float fontSize;  // for the edge softness
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    int lines = 0;
    float width = 0;   // widest line
    float height = 0;  // all lines
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& s);

TextLayoutResult LayoutText(const Font& font, const std::string& text, float fontSize, engine::Color color,
                            float boxWidth, float boxHeight, engine::TextAnchor alignment, bool wrap = true,
                            bool richText = true);

}  // namespace window
