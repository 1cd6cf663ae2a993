// A TrueType font turned into a signed-distance atlas (one byte per pixel, 128 on the outline),
// so that text stays sharp at every size. Made once at start from a font file.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace window {

struct Glyph {
    // Atlas rectangle, 0..1.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // Quad relative to the pen on the baseline, in atlas pixels (y up), and the pen advance.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float advance = 0;
    bool visible = false;
};

class Font {
public:
    // Pixels per em of the atlas; layout scales by fontSize / baseSize().
    static constexpr float kBaseSize = 40.0f;
    static constexpr int kAtlasSize = 1024;
    // Pixels of distance field around each glyph.
    static constexpr int kPadding = 5;

    // Reads the font and builds the atlas; false (logged) when the file is missing or not a font.
    bool Load(const std::string& path);
    bool loaded() const { return loaded_; }

    // The glyph of a code point, or of '?' when the font has none.
    const Glyph& Find(uint32_t codepoint) const;
    float Kerning(uint32_t a, uint32_t b) const;
    float baseSize() const { return kBaseSize; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    const std::vector<uint8_t>& atlas() const { return atlas_; }
    // Bumped when the atlas changes (the renderer re-uploads).
    int version() const { return version_; }

private:
    std::vector<uint8_t> fileData_;
    std::vector<uint8_t> atlas_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;
    Glyph missing_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    bool loaded_ = false;
    int version_ = 0;
};

// The fonts the window looks for, first found wins.
std::vector<std::string> DefaultFontPaths(bool bold);

}  // namespace window
