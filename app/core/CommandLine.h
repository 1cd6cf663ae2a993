// The laneweaver command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    // Info lines of the game on stderr too (they always go to the log file).
    bool verbose = false;
    std::string dataDir;
    std::string assetsDir;
    std::optional<uint64_t> seed;
    // Checks and bots.
    std::string screenshot;
    int frames = -1;
    bool autoplay = false;
    int races = 1;
    // With --autoplay: what the bot races: "career" (the level map's next level), a free race
    // "oneway", "twoway", "timeattack" or "bomb", or a "duel".
    std::string mode = "career";
    std::string report;
    std::string script;
    // Start in this scene (build index or name) instead of the boot scene.
    std::string scene;
    int width = 1280;
    int height = 720;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
