// A check of what the UI tree shows, without drawing it: the faults a player sees at once on a
// screen. It looks at every visible label (active, enabled, drawn with some alpha, not empty, not
// wholly off screen) of every canvas in draw order and reports
//   - a label whose text runs off the screen or off its panel (the nearest drawn picture above it),
//   - two labels whose texts overlap,
//   - a label covered by a widget drawn after it (full-screen dims, fades and flashes don't count:
//     what lies under them is dimmed, not hidden),
//   - a row of buttons with hidden members whose shown buttons are not centred in the row.
// Text boxes are where the glyphs go: the string's laid-out size placed in the label's rectangle by
// its alignment, so a short word in a wide box takes only its own width. Sizes come from `measure`,
// by default an estimate from the metrics of the game's font.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Text;

struct LayoutIssue {
    enum class Kind { OffScreen, OutsidePanel, Overlap, Covered, RowOffCentre };
    Kind kind;
    std::string message;  // names the widgets by their paths
};

// The width and height a label's string takes when laid out `boxWidth` wide (its own units),
// wrapped at spaces; rich-text tags take no room.
using TextMeasure = std::function<Vector2(const Text& text, float boxWidth)>;

// The estimate: per-character advances of the game's font (bold a tenth wider), a line height of
// one font size.
Vector2 EstimateTextSize(const Text& text, float boxWidth);

struct LayoutCheckOptions {
    TextMeasure measure = EstimateTextSize;
    float tolerance = 1.0f;   // screen pixels a box may cross an edge or another box by
    float minAlpha = 0.02f;   // a label drawn fainter than this is not visible
    float coverAlpha = 0.3f;  // a widget drawn fainter than this does not hide what is under it
};

// The screen rectangle a label's glyphs take (see the top of this file).
Rect TextBox(const Text& text, const TextMeasure& measure = EstimateTextSize);

// Checks every canvas of the loaded scenes at the current screen size.
std::vector<LayoutIssue> CheckLayout(const LayoutCheckOptions& options = {});

// One issue per line, for test failure messages.
std::string DescribeLayoutIssues(const std::vector<LayoutIssue>& issues);
// "Canvas/Panel/Label", for messages.
std::string PathOf(const class GameObject* go);

}  // namespace engine
