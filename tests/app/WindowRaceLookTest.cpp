// The race drawn in a real window (under a virtual display; tools/window-look-check.sh runs these with
// LANEWEAVER_WINDOW_TESTS=1): at the same moment of the same race, a nitro burst widens the view,
// so the car the camera follows is drawn smaller.
#if defined(LANEWEAVER_HAS_WINDOW)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "app/window/Window.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/foundation/GameData.h"
#include "game/foundation/UserData.h"
#include "game/race/GameSceneFacade.h"
#include "game/race/NitroButtonUI.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr int kShotFrame = 600;   // 10 s into the scene: the race runs at speed
constexpr int kNitroFrame = 530;  // a burst lasts 2 s; the view is near its widest at the shot

// Presses the nitro at a frame and notes the field of view the picture is drawn with.
class NitroAt : public engine::Behaviour {
public:
    int frame = -1;
    int seen = 0;
    float* fovOut = nullptr;
    void Update() override {
        if (++seen == frame)
            if (GameSceneFacade* root = GameSceneFacade::Instance(); root && root->nitroButtonUI)
                root->nitroButtonUI->ActivateNitro();
    }
    void LateUpdate() override {
        if (engine::Camera* cam = engine::Camera::main(); cam && fovOut) *fovOut = cam->fieldOfView;
    }
};

struct Shot {
    std::string path;
    float fov = 0;
};

Shot RaceShot(const std::string& dir, bool nitro) {
    Shot shot;
    shot.path = dir + (nitro ? "/nitro.png" : "/plain.png");
    engine::EngineOptions o;
    o.dataDir = dir + (nitro ? "/data-nitro" : "/data-plain");
    o.seed = 7;
    o.headless = false;
    engine::Engine engine(o);
    engine::Screen::SetResolution(kWidth, kHeight);
    scenes::RegisterAll();
    UserData::SetTutorialComplete(3);
    engine::Prefs::SetInt("gametype", 0);
    engine::Prefs::SetInt("SelectedLVL", 0);
    GameData::SetSelectedGameMode(GameData::GameMode::CAREER);
    GameData::SetSelectedPlayerCarIndex(0);
    engine::SceneManager::LoadSceneNow(1);
    auto* probe = engine::GameObject::Create("NitroAt")->AddComponent<NitroAt>();
    probe->frame = nitro ? kNitroFrame : -1;
    probe->fovOut = &shot.fov;
    app::WindowOptions w;
    w.width = kWidth;
    w.height = kHeight;
    w.screenshot = shot.path;
    w.frames = kShotFrame;
    w.audio = false;
    w.vsync = false;
    EXPECT_EQ(app::RunWindow(w), 0);
    return shot;
}

// The widest row of the player's red car in the lower middle of the picture, in pixels.
int CarWidth(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!px) {
        ADD_FAILURE() << "cannot read " << path;
        return 0;
    }
    std::vector<int> rows;
    for (int y = h / 2; y < h * 19 / 20; ++y) {
        int lo = w, hi = -1;
        for (int x = w * 3 / 10; x < w * 7 / 10; ++x) {
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
            if (p[0] > 110 && p[0] > 2 * p[1] && p[0] > 2 * p[2]) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        if (hi >= lo) rows.push_back(hi - lo + 1);
    }
    stbi_image_free(px);
    if (rows.empty()) return 0;
    std::sort(rows.begin(), rows.end());
    return rows[rows.size() * 9 / 10];  // wide rows of the body, past a stray pixel or two
}

TEST(WindowRaceLookTest, NitroWidensTheViewSoTheFollowedCarIsDrawnSmaller) {
    const char* on = std::getenv("LANEWEAVER_WINDOW_TESTS");
    if (!on || std::string(on) != "1") GTEST_SKIP() << "needs a display (tools/window-look-check.sh)";
    testsupport::TempDir tmp;
    const char* keep = std::getenv("LANEWEAVER_WINDOW_SHOTS");
    const std::string dir = keep && *keep ? keep : tmp.path().string();

    const Shot plain = RaceShot(dir, false);
    const Shot nitro = RaceShot(dir, true);
    const int plainWidth = CarWidth(plain.path), nitroWidth = CarWidth(nitro.path);
    std::printf("field of view %.1f -> %.1f degrees; car %d -> %d pixels wide\n", plain.fov, nitro.fov,
                plainWidth, nitroWidth);
    ASSERT_GT(plainWidth, kWidth / 20) << "the car is not found in " << plain.path;
    EXPECT_GT(nitro.fov, plain.fov + 5) << "nitro widens the view";
    EXPECT_LT(nitro.fov, 65.01f);
    // The car sits at the same place behind the camera's lens; a wider lens draws it smaller, by
    // about the ratio of the half-angle tangents (a little more: the burst also pulls the car ahead).
    const double lens = std::tan(nitro.fov * M_PI / 360) / std::tan(plain.fov * M_PI / 360);
    const double ratio = static_cast<double>(nitroWidth) / plainWidth;
    EXPECT_LT(ratio, 0.95);
    EXPECT_LT(ratio, 1 / lens + 0.04) << "the car shrinks at least as the lens says";
}

}  // namespace

#endif
