// Number texts of the race HUD and the end-of-race screens: fixed decimals rounded half away from
// zero (2.5 shows "3"), always with '.' whatever the locale, and the reading of a counted label.
#pragma once

#include <optional>
#include <string>

class RaceText {
public:
    // `value` with `decimals` digits after the point (0 to 9), rounded half away from zero.
    static std::string Fixed(double value, int decimals);

    // A number written with ',' as the group separator and '.' as the decimal point ("1,234.5"), with
    // optional sign and surrounding spaces; none when the text is not such a number.
    static std::optional<double> ParseNumber(const std::string& text);
};
