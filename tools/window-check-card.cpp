// Checks a screenshot of an end-of-race card: the card (a light panel) fills the middle of the picture
// and the race around it is dimmed, darker than the card on both sides.
// Usage: window-check-card FILE. Exit 0 when it does, 1 when not, 2 when unreadable.
#include <cstdio>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace {

struct Picture {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    double Brightness(int x, int y) const {
        const unsigned char* p = px + (static_cast<long>(y) * w + x) * 3;
        return (p[0] + p[1] + p[2]) / (3.0 * 255.0);
    }
    // Mean brightness and the share of light pixels (brightness above 0.8) in a box of fractions.
    void Box(double x0, double y0, double x1, double y1, double& mean, double& light) const {
        long n = 0, l = 0;
        double sum = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
                const double b = Brightness(x, y);
                sum += b;
                l += b > 0.8;
                ++n;
            }
        mean = n ? sum / n : 0;
        light = n ? static_cast<double>(l) / n : 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    Picture pic;
    int n = 0;
    pic.px = stbi_load(argv[1], &pic.w, &pic.h, &n, 3);
    if (!pic.px) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], argv[1], stbi_failure_reason());
        return 2;
    }
    double centre = 0, centreLight = 0, left = 0, right = 0, unused = 0;
    pic.Box(0.40, 0.40, 0.60, 0.60, centre, centreLight);
    pic.Box(0.00, 0.30, 0.06, 0.70, left, unused);
    pic.Box(0.94, 0.30, 1.00, 0.70, right, unused);
    stbi_image_free(pic.px);
    std::printf("%s: card middle %.0f%% light (mean %.2f); sides mean %.2f and %.2f\n", argv[1],
                centreLight * 100, centre, left, right);
    if (centreLight < 0.5) {
        std::printf("no card in the middle of the picture\n");
        return 1;
    }
    if (left > centre - 0.3 || right > centre - 0.3) {
        std::printf("the race beside the card is not dimmed\n");
        return 1;
    }
    return 0;
}
