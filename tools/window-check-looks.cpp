// Checks that the night and the rain race look unlike the day race: the night is much darker, with a
// dark sky but some bright lights; the rain has a grey sky (where the day's is blue) and differs from
// the day across the picture.
// Usage: window-check-looks DAY.png NIGHT.png RAIN.png. Exit 0 when they do, 1 when not, 2 when a
// picture is unreadable.
#include <cmath>
#include <cstdio>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace {

struct Picture {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    const unsigned char* At(int x, int y) const { return px + (static_cast<long>(y) * w + x) * 3; }
    // Mean brightness, mean saturation (max - min channel) and the share of bright pixels in the
    // rows from y0 to y1 (fractions of the height).
    void Rows(double y0, double y1, double& mean, double& saturation, double& bright) const {
        long n = 0, b = 0;
        double sum = 0, sat = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = At(x, y);
                const double l = (p[0] + p[1] + p[2]) / (3.0 * 255.0);
                int hi = p[0], lo = p[0];
                for (int c = 1; c < 3; ++c) {
                    hi = p[c] > hi ? p[c] : hi;
                    lo = p[c] < lo ? p[c] : lo;
                }
                sum += l;
                sat += (hi - lo) / 255.0;
                b += l > 0.75;
                ++n;
            }
        mean = n ? sum / n : 0;
        saturation = n ? sat / n : 0;
        bright = n ? static_cast<double>(b) / n : 0;
    }
};

bool Load(const char* file, Picture& p) {
    int channels = 0;
    p.px = stbi_load(file, &p.w, &p.h, &channels, 3);
    if (!p.px) std::fprintf(stderr, "window-check-looks: cannot read %s\n", file);
    return p.px != nullptr;
}

double MeanDifference(const Picture& a, const Picture& b) {
    if (a.w != b.w || a.h != b.h) return 1;
    double sum = 0;
    for (long i = 0; i < static_cast<long>(a.w) * a.h * 3; ++i)
        sum += std::fabs(a.px[i] - b.px[i]) / 255.0;
    return sum / (static_cast<double>(a.w) * a.h * 3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DAY.png NIGHT.png RAIN.png\n", argv[0]);
        return 2;
    }
    Picture day, night, rain;
    if (!Load(argv[1], day) || !Load(argv[2], night) || !Load(argv[3], rain)) return 2;
    double dayAll, daySat, dayBright, nightAll, nightSat, nightBright, rainAll, rainSat, rainBright;
    day.Rows(0, 1, dayAll, daySat, dayBright);
    night.Rows(0, 1, nightAll, nightSat, nightBright);
    rain.Rows(0, 1, rainAll, rainSat, rainBright);
    double daySky, daySkySat, b0, nightSky, s1, b1, rainSky, rainSkySat, b2;
    day.Rows(0.12, 0.3, daySky, daySkySat, b0);  // below the HUD, above the horizon
    night.Rows(0.12, 0.3, nightSky, s1, b1);
    rain.Rows(0.12, 0.3, rainSky, rainSkySat, b2);
    const double rainDiff = MeanDifference(day, rain);
    std::printf(
        "brightness day %.3f night %.3f rain %.3f; sky day %.3f (saturation %.3f) night %.3f rain %.3f "
        "(saturation %.3f); bright pixels at night %.4f; rain differs from day by %.3f\n",
        dayAll, nightAll, rainAll, daySky, daySkySat, nightSky, rainSky, rainSkySat, nightBright, rainDiff);
    int failures = 0;
    auto expect = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "window-check-looks: %s\n", what);
            ++failures;
        }
    };
    expect(nightAll < 0.6 * dayAll, "the night race is not much darker than the day race");
    expect(nightSky < 0.12, "the night sky is not dark");
    expect(nightBright > 0.0005, "no lights shine in the night race");
    expect(rainSkySat < 0.5 * daySkySat, "the rain sky is not grey");
    expect(rainDiff > 0.05, "the rain race looks like the day race");
    stbi_image_free(day.px);
    stbi_image_free(night.px);
    stbi_image_free(rain.px);
    return failures ? 1 : 0;
}
