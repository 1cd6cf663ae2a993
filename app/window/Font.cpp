/*
 * Loads a TrueType file and packs a fixed set of characters into one distance-field atlas, with
 * metrics and kerning scaled to kBaseSize. Load fills the tables, and Find and Kerning then only
 * read them. A file that cannot be read or parsed is rejected before the atlas, glyphs and metrics
 * are touched.
 */
#include "app/window/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace window {

namespace {

// Latin-1 and the few symbols the game's labels use.
std::vector<uint32_t> Repertoire() {
    // The order is a priority: Load stops when the atlas is full, so plain ASCII comes first and
    // the symbols last.
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c)
        cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c)
        cps.push_back(c);
    for (uint32_t c :
         {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u, 0x2191u,
          0x2192u, 0x2193u, 0x2605u, 0x2606u, 0x2713u, 0x2715u, 0x221Eu, 0x00D7u})
        cps.push_back(c);
    return cps;
}

}  // namespace

std::vector<std::string> DefaultFontPaths(bool bold) {
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    // The regular face follows the bold one as a second choice.
    if (bold) return {dir + "DejaVuSans-Bold.ttf", dir + "DejaVuSans.ttf"};
    return {dir + "DejaVuSans.ttf"};
}

bool Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("Font {0} cannot be read", path);
        return false;
    }
    fileData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (fileData_.empty() ||
        !stbtt_InitFont(&info, fileData_.data(), stbtt_GetFontOffsetForIndex(fileData_.data(), 0))) {
        engine::Log::Error("Font {0} is not a TrueType font", path);
        fileData_.clear();
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kBaseSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // Font units become pixels at kBaseSize; stb_truetype gives the descent as a negative number
    // for parts below the baseline.
    ascent_ = asc * scale;
    descent_ = desc * scale;
    lineGap_ = gap * scale;

    atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    glyphs_.clear();
    kerning_.clear();
    const auto cps = Repertoire();
    int penX = 1, penY = 1, rowHeight = 0;
    // The outline has the value 128, so this slope reaches 0 exactly kPadding pixels outside it,
    // using the whole padding for the falloff.
    const float distScale = 128.0f / kPadding;
    for (uint32_t cp : cps) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 means the font lacks the character. It gets no entry, so Find falls back to
        // missing_. The space is kept regardless, because its advance is needed.
        if (index == 0 && cp != ' ') continue;
        Glyph g;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
        g.advance = adv * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, scale, index, kPadding, 128, distScale, &w, &h, &xoff, &yoff);
        // A glyph without a bitmap, such as the space, skips packing but is still stored with its
        // advance.
        if (sdf && w > 0 && h > 0) {
            // Glyphs fill rows from left to right, one pixel apart so that filtering does not pick
            // up a neighbour. A new row starts below the tallest glyph of the last one.
            if (penX + w + 1 > kAtlasSize) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (penY + h + 1 > kAtlasSize) {
                // The break skips the release at the end of the loop, so the bitmap is freed here.
                stbtt_FreeSDF(sdf, nullptr);
                engine::Log::Warning("Font atlas of {0} is full; later glyphs are left out", path);
                break;
            }
            // The atlas keeps rows top-down as the glyph bitmaps come.
            for (int row = 0; row < h; ++row)
                std::copy_n(sdf + row * w, w,
                            atlas_.begin() + static_cast<long>((penY + row) * kAtlasSize + penX));
            g.u0 = static_cast<float>(penX) / kAtlasSize;
            g.u1 = static_cast<float>(penX + w) / kAtlasSize;
            g.v0 = static_cast<float>(penY) / kAtlasSize;      // top
            g.v1 = static_cast<float>(penY + h) / kAtlasSize;  // bottom
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + w);
            // The offset is measured downwards from the baseline, the quad upwards: yoff -30 with
            // height 40 gives a top of 30 and a bottom of -10.
            g.y1 = static_cast<float>(-yoff);      // top above the baseline
            g.y0 = static_cast<float>(-yoff - h);  // bottom
            g.visible = true;
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        glyphs_[cp] = g;
    }
    // Kerning between the printable ASCII letters and digits.
    for (uint32_t a = 32; a < 127; ++a)
        for (uint32_t b = 32; b < 127; ++b) {
            const int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
            // The left character fills the upper 32 bits of the key, so "AV" and "VA" stay
            // distinct. Zero pairs are not stored; Kerning returns 0 for them.
            if (k != 0) kerning_[(static_cast<uint64_t>(a) << 32) | b] = k * scale;
        }
    auto q = glyphs_.find('?');
    // Held as a copy, so Find can return a reference even for unknown characters; without a
    // question mark it is an empty glyph.
    missing_ = q != glyphs_.end() ? q->second : Glyph{};
    loaded_ = true;
    // Changes only after a successful load, so a different number means that the atlas and glyphs
    // were rebuilt.
    ++version_;
    return true;
}

const Glyph& Font::Find(uint32_t cp) const {
    // The reference points into the table, which Load clears, so it must not be kept across a
    // reload.
    auto it = glyphs_.find(cp);
    return it != glyphs_.end() ? it->second : missing_;
}

float Font::Kerning(uint32_t a, uint32_t b) const {
    auto it = kerning_.find((static_cast<uint64_t>(a) << 32) | b);
    return it == kerning_.end() ? 0.0f : it->second;
}

}  // namespace window
