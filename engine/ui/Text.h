// A label: a string drawn in a font size, colour and alignment inside its rectangle.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    std::string font;  // font name; empty uses the default font
    // Whether <color=..>, <size=..>, <b> and <i> tags in `text` are markup; off for text a player
    // typed, which is shown as it stands.
    bool richText = true;
};

}  // namespace engine
