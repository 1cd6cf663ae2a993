// Checks that a PNG is a real picture: it can be read and is not (nearly) one flat colour.
// Usage: window-check-png FILE [min-width min-height]. Exit 0 when it is, 1 when not, 2 when unreadable.
#include <cstdio>
#include <cstdlib>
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
    return 0;
}
