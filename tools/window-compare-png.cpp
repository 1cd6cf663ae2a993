// Compares two screenshots of the same view: counts the pixels that differ (by more than a little
// in any channel) inside and outside a box given in fractions of the picture.
// Usage: window-compare-png A B x0 y0 x1 y1 min-inside-fraction
// Exit 0 when at least min-inside-fraction of the box's pixels differ and no pixel outside it does;
// 1 when not; 2 when a picture cannot be read or the sizes differ.
#include <cstdio>
#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: %s A B x0 y0 x1 y1 min-inside-fraction\n", argv[0]);
        return 2;
    }
    int w = 0, h = 0, n = 0, w2 = 0, h2 = 0;
    unsigned char* a = stbi_load(argv[1], &w, &h, &n, 3);
    unsigned char* b = stbi_load(argv[2], &w2, &h2, &n, 3);
    if (!a || !b || w != w2 || h != h2) {
        std::fprintf(stderr, "%s: cannot compare %s and %s\n", argv[0], argv[1], argv[2]);
        return 2;
    }
    const int x0 = static_cast<int>(std::atof(argv[3]) * w), y0 = static_cast<int>(std::atof(argv[4]) * h);
    const int x1 = static_cast<int>(std::atof(argv[5]) * w), y1 = static_cast<int>(std::atof(argv[6]) * h);
    const double minInside = std::atof(argv[7]);
    long inside = 0, outside = 0, boxPixels = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = a + (static_cast<long>(y) * w + x) * 3;
            const unsigned char* q = b + (static_cast<long>(y) * w + x) * 3;
            bool differs = false;
            for (int c = 0; c < 3; ++c)
                differs = differs || std::abs(p[c] - q[c]) > 6;
            const bool inBox = x >= x0 && x < x1 && y >= y0 && y < y1;
            boxPixels += inBox;
            if (differs) ++(inBox ? inside : outside);
        }
    const double fraction = boxPixels ? static_cast<double>(inside) / boxPixels : 0;
    std::printf("%s vs %s: %ld pixels differ inside the box (%.1f %%), %ld outside\n", argv[1], argv[2],
                inside, fraction * 100, outside);
    return fraction >= minInside && outside == 0 ? 0 : 1;
}
