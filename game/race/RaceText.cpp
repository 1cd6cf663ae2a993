#include "game/race/RaceText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

std::string RaceText::Fixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 9);
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    const bool negative = std::signbit(value);
    // The exact decimal expansion (far enough for any value the game shows), rounded by hand so that
    // a tie goes away from zero instead of to the even neighbour.
    std::vector<char> buf(400);
    int n = std::snprintf(buf.data(), buf.size(), "%.*f", decimals + 60, std::fabs(value));
    if (n < 0 || static_cast<size_t>(n) >= buf.size()) {
        buf.resize(static_cast<size_t>(std::max(n, 0)) + 1);
        std::snprintf(buf.data(), buf.size(), "%.*f", decimals + 60, std::fabs(value));
    }
    std::string digits(buf.data());
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string frac = digits.substr(point + 1);
    const bool roundUp = frac[static_cast<size_t>(decimals)] >= '5';
    std::string kept = whole + frac.substr(0, static_cast<size_t>(decimals));
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) kept.insert(kept.begin(), '1');
    }
    std::string out = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
    if (decimals > 0) out += "." + kept.substr(kept.size() - static_cast<size_t>(decimals));
    const bool zero = std::all_of(kept.begin(), kept.end(), [](char c) { return c == '0'; });
    return negative && !zero ? "-" + out : out;
}

std::optional<double> RaceText::ParseNumber(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    std::string plain;
    bool digit = false, point = false;
    for (size_t i = b; i < e; ++i) {
        const char c = text[i];
        if ((c == '+' || c == '-') && i == b) {
            plain += c;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            plain += c;
            digit = true;
        } else if (c == ',' && !point && digit) {
            continue;  // a group separator
        } else if (c == '.' && !point) {
            plain += c;
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    return std::strtod(plain.c_str(), nullptr);
}
