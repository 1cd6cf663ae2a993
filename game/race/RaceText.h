// Number texts of the race HUD and the end-of-race screens: fixed decimals rounded half away from
// zero (2.5 shows "3"), always with '.' whatever the locale, and the reading of a counted label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Text;
}

class RaceText {
public:
    // `value` with `decimals` digits after the point (0 to 9), rounded half away from zero.
    static std::string Fixed(double value, int decimals);
    // |value| times 10^decimals rounded as Fixed rounds, exactly; none when not finite or too large.
    static std::optional<uint64_t> Scaled(double value, int decimals);

    // A label that shows a number: the text is written only when the shown digits change.
    class Label {
    public:
        void Show(engine::Text* text, double value, int decimals);

    private:
        engine::Text* text_ = nullptr;
        std::optional<uint64_t> scaled_;
        bool negative_ = false;
        int decimals_ = -1;
        std::string shown_;
    };

    // A number written with ',' as the group separator and '.' as the decimal point ("1,234.5"), with
    // optional sign and surrounding spaces; none when the text is not such a number.
    static std::optional<double> ParseNumber(const std::string& text);
};
