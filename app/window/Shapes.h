// There are no picture files: a sprite name picks a shape drawn by the UI shader. The name is cut
// into words ("btnArrowLeft" -> btn, arrow, left; a trailing "s" is ignored) and matched: "circle", "round",
// "dot", "knob" -> disc; "ring" -> ring; "star" -> star; "arrow" (with "left", "back", "prev", "up", "down")
// -> arrow; "check", "tick" -> check mark; "close", "cross" -> X; "play" -> triangle; "pause" -> two bars;
// "vignette" -> edges; "glass", "crack" -> cracked glass;
// "square", "white", "pixel", "fade", "black" -> plain rectangle; any other name -> rounded rectangle; no
// name -> plain rectangle.
#pragma once

#include <string>

namespace window {

enum class ShapeKind {
    Rect = 0,
    RoundedRect = 1,
    Disc = 2,
    Ring = 3,
    Star = 4,
    ArrowRight = 5,
    ArrowLeft = 6,
    ArrowUp = 7,
    ArrowDown = 8,
    Check = 9,
    Cross = 10,
    Play = 11,
    Pause = 12,
    SoftDisc = 13,  // a blurred disc: particles and glows
    Vignette = 14,  // clear in the middle, the colour at the edges
    Glass = 15,     // cracks around an impact point
};

ShapeKind ShapeForSprite(const std::string& spriteName);

// Corner radius in pixels of a rounded rectangle of the given size.
float CornerRadius(float width, float height);

}  // namespace window
