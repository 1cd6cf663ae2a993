/*
 * Turns a sprite name into the shape drawn for it and gives the corner radius of rounded
 * rectangles. ShapeForSprite cuts the name into lower-case words with Words and runs them through
 * an ordered list of keyword tests, where the first hit decides. Nothing is kept between calls.
 */
#include "app/window/Shapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace window {

namespace {

// "btnArrowLeft_2" -> {"btn", "arrow", "left", "2"}.
std::vector<std::string> Words(const std::string& name) {
    std::vector<std::string> words;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) words.push_back(cur);
        cur.clear();
    };
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c)) {
            flush();
            continue;
        }
        if (!cur.empty()) {
            const unsigned char prev = static_cast<unsigned char>(name[i - 1]);
            // A word also ends where lower case turns to upper and where letters meet digits;
            // capitals in a row stay together, so "HUDRing2" gives "hudring" and "2". A filled cur
            // means the previous character belongs to it, so name[i - 1] exists.
            if ((std::isupper(c) && std::islower(prev)) ||
                (std::isdigit(c) != 0) != (std::isdigit(prev) != 0))
                flush();
        }
        cur.push_back(static_cast<char>(std::tolower(c)));
    }
    flush();
    return words;
}

}  // namespace

ShapeKind ShapeForSprite(const std::string& spriteName) {
    if (spriteName.empty()) return ShapeKind::Rect;
    const auto words = Words(spriteName);
    auto has = [&](std::initializer_list<const char*> options) {
        for (const auto& w : words)
            for (const char* o : options)
                if (w == o || w == std::string(o) + "s") return true;
        return false;
    };
    // The order of the tests matters when a name holds several keywords: "closeCircle" becomes a
    // disc because that test comes before the cross.
    if (has({"arrow"})) {
        if (has({"left", "back", "prev", "previous"})) return ShapeKind::ArrowLeft;
        if (has({"up"})) return ShapeKind::ArrowUp;
        if (has({"down"})) return ShapeKind::ArrowDown;
        return ShapeKind::ArrowRight;
    }
    if (has({"star"})) return ShapeKind::Star;
    if (has({"ring"})) return ShapeKind::Ring;
    if (has({"circle", "round", "dot", "knob", "disc"})) return ShapeKind::Disc;
    if (has({"check", "tick", "checkmark"})) return ShapeKind::Check;
    if (has({"close", "cross"})) return ShapeKind::Cross;
    if (has({"pause"})) return ShapeKind::Pause;
    if (has({"play"})) return ShapeKind::Play;
    if (has({"glow", "particle", "soft"})) return ShapeKind::SoftDisc;
    if (has({"vignette"})) return ShapeKind::Vignette;
    if (has({"glass", "crack", "cracked"})) return ShapeKind::Glass;
    if (has({"square", "white", "pixel", "fade", "black"})) return ShapeKind::Rect;
    return ShapeKind::RoundedRect;
}

float CornerRadius(float width, float height) {
    // The shorter side decides, its sign ignored: 60 x 40 gives 8, and from 90 up the cap of 18
    // holds.
    const float m = std::min(std::fabs(width), std::fabs(height));
    return std::min(m * 0.2f, 18.0f);
}

}  // namespace window
