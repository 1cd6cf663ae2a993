/*
 * Lays out UTF-8 text in a box and returns a quad for each visible glyph plus the size of the text
 * block. LayoutText decodes the bytes, lets Parse turn tags into a colour and size per character,
 * breaks the characters into Line ranges, measures these and then places the glyphs. The ranges
 * index the parsed characters, so removed tags take no room. The origin is the box's lower left
 * corner and y grows upwards.
 */
#include "app/window/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace window {

namespace {

struct Char {
    uint32_t cp;
    engine::Color color;
    float size;
};

// All digits are checked first because strtol would silently stop at a bad one. "FF8000" gives 1,
// 0.502, 0 and alpha 1; on failure `out` is untouched.
bool ParseHex(const std::string& hex, engine::Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    auto byte = [&](size_t i) { return std::strtol(hex.substr(i, 2).c_str(), nullptr, 16) / 255.0f; };
    out = {byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f};
    return true;
}

// The match is exact, so "Red" is unknown and its tag stays in the text.
bool NamedColor(const std::string& name, engine::Color& out) {
    static const std::pair<const char*, engine::Color> names[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},      {"lime", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}}};
    for (auto& [n, c] : names)
        if (name == n) {
            out = c;
            return true;
        }
    return false;
}

// Splits the text into characters with their colour and size, taking the tags out.
std::vector<Char> Parse(const std::vector<uint32_t>& cps, engine::Color color, float size, bool richText) {
    std::vector<Char> out;
    // The back of each stack is the style in force. The base value at the bottom is never popped,
    // so surplus closing tags do nothing; colours and sizes nest independently.
    std::vector<engine::Color> colors{color};
    std::vector<float> sizes{size};
    for (size_t i = 0; i < cps.size(); ++i) {
        if (richText && cps[i] == '<') {
            size_t end = i + 1;
            // The search gives up at another '<' or after about 40 characters, so a stray '<' in
            // ordinary text stays text.
            while (end < cps.size() && cps[end] != '>' && cps[end] != '<' && end - i < 40)
                ++end;
            if (end < cps.size() && cps[end] == '>') {
                std::string tag;
                for (size_t k = i + 1; k < end; ++k)
                    tag.push_back(cps[k] < 128 ? static_cast<char>(cps[k]) : '?');
                bool known = true;
                engine::Color c;
                // Bold and italic tags are taken out but change nothing.
                if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                } else if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2)
                        v = v.substr(1, v.size() - 2);
                    if ((v.size() > 1 && v[0] == '#' && ParseHex(v.substr(1), c)) || NamedColor(v, c))
                        colors.push_back(c);
                    else
                        known = false;
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    float s = std::strtof(tag.c_str() + 5, nullptr);
                    if (s > 0)
                        sizes.push_back(s);
                    else
                        known = false;
                } else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else {
                    known = false;
                }
                // Only a known tag is skipped; otherwise the '<' is kept below and the rest of the
                // tag follows as plain characters.
                if (known) {
                    i = end;
                    continue;
                }
            }
        }
        out.push_back({cps[i], colors.back(), sizes.back()});
    }
    return out;
}

struct Line {
    size_t begin, end;  // characters [begin, end)
    float width = 0;
    float maxSize = 0;
};

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A bad lead byte or a cut-off sequence gives one replacement character and moves on by a
        // single byte, so decoding recovers at the next valid lead byte.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: C3 A9 starts as 3, and (3 << 6) | 0x29
        // gives 0xE9.
        uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? len : 1;
    }
    return out;
}

TextLayoutResult LayoutText(const Font& font, const std::string& text, float fontSize, engine::Color color,
                            float boxWidth, float boxHeight, engine::TextAnchor alignment, bool wrap,
                            bool richText) {
    TextLayoutResult result;
    if (!font.loaded() || text.empty() || fontSize <= 0) return result;
    const std::vector<Char> chars = Parse(DecodeUtf8(text), color, fontSize, richText);
    // Multiplied by a character's size, this turns font units into pixels.
    const float k0 = 1.0f / font.baseSize();
    auto advance = [&](size_t i) {
        float a = font.Find(chars[i].cp).advance;
        if (i + 1 < chars.size()) a += font.Kerning(chars[i].cp, chars[i + 1].cp);
        return a * chars[i].size * k0;
    };

    // Break into lines.
    std::vector<Line> lines;
    Line cur{0, 0};
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const uint32_t cp = chars[i].cp;
        if (cp == '\n') {
            cur.end = i;
            lines.push_back(cur);
            cur = {i + 1, i + 1};
            lastSpace = SIZE_MAX;
            continue;
        }
        const float a = advance(i);
        // Spaces may hang over the edge, and a line takes at least one character, so a box
        // narrower than a glyph still makes progress. The 0.01 absorbs rounding.
        if (wrap && boxWidth > 0 && cur.width + a > boxWidth + 0.01f && cp != ' ' && i > cur.begin) {
            if (lastSpace != SIZE_MAX && lastSpace > cur.begin) {
                // Break at the last space: it is dropped.
                Line done{cur.begin, lastSpace, widthAtSpace, 0};
                lines.push_back(done);
                cur.begin = lastSpace + 1;
                // The characters after the space move to the new line, so their width is summed
                // again. At 10 per character in a box of 40, "ab cd" breaks on reaching d: the
                // first line keeps 20 and the new one starts at 10 for the c.
                cur.width = 0;
                for (size_t j = cur.begin; j < i; ++j)
                    cur.width += advance(j);
            } else {
                cur.end = i;
                lines.push_back(cur);
                cur = {i, i};
            }
            lastSpace = SIZE_MAX;
        }
        if (cp == ' ') {
            lastSpace = i;
            widthAtSpace = cur.width;
        }
        cur.width += a;
    }
    cur.end = chars.size();
    lines.push_back(cur);

    // Line heights follow the largest size on each line.
    float total = 0;
    for (Line& l : lines) {
        // Starting from fontSize gives empty lines a height and keeps smaller text from shrinking
        // a line.
        l.maxSize = fontSize;
        for (size_t i = l.begin; i < l.end; ++i)
            l.maxSize = std::max(l.maxSize, chars[i].size);
        // Trailing spaces do not count for alignment.
        for (size_t i = l.end; i > l.begin && chars[i - 1].cp == ' '; --i)
            l.width -= advance(i - 1);
        total += font.lineHeight() * l.maxSize * k0;
        result.width = std::max(result.width, l.width);
    }
    result.lines = static_cast<int>(lines.size());
    result.height = total;

    using engine::TextAnchor;
    // Relies on the anchors being numbered row by row, three to a row: 4 gives column 1 and row 1,
    // the very middle.
    const int col = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;  // upper, middle, lower
    float top = boxHeight;
    // For a box 100 high and text 40 high the block runs from 70 down to 30.
    if (row == 1) top = boxHeight * 0.5f + total * 0.5f;
    if (row == 2) top = total;

    float y = top;
    for (const Line& l : lines) {
        const float lk = l.maxSize * k0;
        // One baseline per line, set by its largest size, so characters of mixed sizes stand
        // level.
        const float baseline = y - font.ascent() * lk;
        float x = 0;
        if (col == 1) x = (boxWidth - l.width) * 0.5f;
        if (col == 2) x = boxWidth - l.width;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = font.Find(chars[i].cp);
            const float k = chars[i].size * k0;
            // A glyph that is not visible adds no quad but still moves x on.
            if (g.visible)
                result.glyphs.push_back({x + g.x0 * k, baseline + g.y0 * k, x + g.x1 * k, baseline + g.y1 * k,
                                         g.u0, g.v0, g.u1, g.v1, chars[i].color, chars[i].size});
            x += advance(i);
        }
        y -= font.lineHeight() * lk;
    }
    return result;
}

}  // namespace window
