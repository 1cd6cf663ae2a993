// Checks that a PNG is a real picture: it can be read and is not (nearly) one flat colour. With
// --smooth-edges it also checks that edges are anti-aliased: where dark asphalt meets bright lane
// paint along a row, most steps pass through intermediate shades instead of jumping at once.
// Usage: window-check-png FILE [min-width min-height] [--smooth-edges]. Exit 0 when it is, 1 when
// not, 2 when unreadable.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [min-width min-height]\n", argv[0]);
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
    if (!px) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], argv[1], stbi_failure_reason());
        return 2;
    }
    const int minW = argc > 3 ? std::atoi(argv[2]) : 1, minH = argc > 3 ? std::atoi(argv[3]) : 1;
    const bool smoothEdges = std::strcmp(argv[argc - 1], "--smooth-edges") == 0;
    int steps = 0, smooth = 0;
    if (smoothEdges) {
        auto luma = [&](int x, int y) {
            const unsigned char* p = px + (static_cast<long>(y) * w + x) * 3;
            return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
        };
        auto asphalt = [&](int x, int y) {
            const unsigned char* p = px + (static_cast<long>(y) * w + x) * 3;
            const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            return luma(x, y) < 90 && hi - lo < 30;
        };
        // Rows of the lower half, where the road is; a step is the last asphalt pixel, then paint
        // within four pixels to the right or left.
        for (int y = h / 2; y < h; ++y) {
            for (int x = 4; x < w - 4; ++x) {
                if (!asphalt(x, y)) continue;
                for (int dir : {1, -1}) {
                    if (asphalt(x + dir, y)) continue;  // the step starts at the last asphalt pixel
                    int end = 0;
                    for (int k = 1; k <= 4 && !end; ++k)
                        if (luma(x + dir * k, y) > 170) end = k;
                    if (!end) continue;
                    const int dark = luma(x, y), bright = luma(x + dir * end, y);
                    const int lowCut = dark + (bright - dark) / 5, highCut = bright - (bright - dark) / 5;
                    bool between = false;
                    for (int k = 1; k < end; ++k) {
                        const int l = luma(x + dir * k, y);
                        between = between || (l > lowCut && l < highCut);
                    }
                    ++steps;
                    smooth += between;
                }
            }
        }
    }
    std::map<unsigned, long> colours;
    const long total = static_cast<long>(w) * h;
    for (long i = 0; i < total; ++i) {
        const unsigned char* p = px + i * 3;
        // Group nearly equal colours (4 bits a channel) so noise does not count as variety.
        ++colours[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
    }
    stbi_image_free(px);
    long most = 0;
    for (auto& [c, count] : colours)
        if (count > most) most = count;
    const double share = total > 0 ? static_cast<double>(most) / total : 1.0;
    std::printf("%s: %dx%d, %zu colour groups, the commonest covers %.1f%%\n", argv[1], w, h, colours.size(),
                share * 100);
    if (w < minW || h < minH) {
        std::printf("too small: wanted at least %dx%d\n", minW, minH);
        return 1;
    }
    if (colours.size() < 8 || share > 0.97) {
        std::printf("the picture is (nearly) one colour\n");
        return 1;
    }
    if (smoothEdges) {
        std::printf("edges: %d steps from asphalt to paint, %d through intermediate shades\n", steps, smooth);
        if (steps < 20 || smooth * 2 < steps) {
            std::printf("the edges are not anti-aliased\n");
            return 1;
        }
    }
    return 0;
}
