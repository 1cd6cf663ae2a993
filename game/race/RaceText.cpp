/*
 * Converts numbers to text and back. Scaled turns a value into a whole count of its last decimal
 * place using integers only, and Fixed writes that count out digit by digit, turning to FixedSlow
 * when Scaled has no result for a finite value. Label compares Scaled results to skip needless
 * formatting. ParseNumber works on its own and shares nothing with the others.
 */
#include "game/race/RaceText.h"

#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Indexed by the number of decimals, which is why Scaled clamps it to 0 to 9 first. The matching
// powers of two go into the shift.
constexpr uint64_t kPow5[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125};

// The exact decimal expansion (far enough for any value the game shows), rounded by hand so that
// a tie goes away from zero instead of to the even neighbour. For numbers too large for Scaled.
std::string FixedSlow(double value, int decimals) {
    // The largest double has 309 digits before the point; with the point and at most 69 decimals
    // that is 379 characters, which fits.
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
    // The point is left out so that a carry can run from the decimals into the whole part.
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
        // The carry ran past the first digit: 9.5 with no decimals keeps "9", which turns to "0"
        // and becomes "10" here.
        if (i < 0) kept.insert(kept.begin(), '1');
    }
    // Split by counting from the right, since a carry may have added a digit in front.
    std::string out = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
    if (decimals > 0) out += "." + kept.substr(kept.size() - static_cast<size_t>(decimals));
    const bool zero = std::all_of(kept.begin(), kept.end(), [](char c) { return c == '0'; });
    return std::signbit(value) && !zero ? "-" + out : out;
}

}  // namespace

std::optional<uint64_t> RaceText::Scaled(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 9);
    if (!std::isfinite(value)) return std::nullopt;
    // |value| = mantissa * 2^exp exactly; times 10^decimals = mantissa * 5^decimals * 2^(exp + decimals).
    int exp = 0;
    const double m = std::frexp(std::fabs(value), &exp);
    if (m == 0) return 0;
    using U = unsigned __int128;
    // A double has 53 significant bits, so this product is a whole number and the cast loses
    // nothing.
    const U mantissa = static_cast<uint64_t>(std::ldexp(m, 53));
    exp -= 53;
    const U x = mantissa * kPow5[decimals];  // below 2^74
    const int shift = exp + decimals;
    if (shift >= 0) {
        if (shift > 10) return std::nullopt;  // 2^84: leave it to the slow path
        return static_cast<uint64_t>(x << shift);
    }
    const int down = -shift;
    // This also keeps the shifts below within the 128 bits of U, where a longer shift would be
    // undefined.
    if (down > 100) return 0;  // far below half a unit
    // For 2.5 with no decimals, x is 5 * 2^50 and down is 51: whole is 2, rest and half are both
    // 2^50, and the tie gives 3.
    const U whole = x >> down;
    const U rest = x - (whole << down);
    const U half = U{1} << (down - 1);
    return static_cast<uint64_t>(whole + (rest >= half ? 1 : 0));  // a tie goes away from zero
}

std::string RaceText::Fixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 9);
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    const std::optional<uint64_t> scaled = Scaled(value, decimals);
    if (!scaled) return FixedSlow(value, decimals);
    // Room enough for the 20 digits of the largest uint64_t, the point and the sign.
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    uint64_t q = *scaled;
    // Digits come out lowest first, so the buffer fills from its end. 0.05 with two decimals is
    // the count 5: this loop writes "05", and the loop after the point adds the leading "0".
    for (int i = 0; i < decimals; ++i) {
        *--p = static_cast<char>('0' + q % 10);
        q /= 10;
    }
    if (decimals > 0) *--p = '.';
    do {
        *--p = static_cast<char>('0' + q % 10);
        q /= 10;
    } while (q > 0);
    // A negative value that rounds to zero gets no sign: -0.001 with two decimals shows "0.00".
    if (std::signbit(value) && *scaled != 0) *--p = '-';
    return std::string(p, end);
}

void RaceText::Label::Show(engine::Text* text, double value, int decimals) {
    if (!text) return;
    const std::optional<uint64_t> scaled = Scaled(value, decimals);
    const bool negative = std::signbit(value);
    // Decimals are compared too, because 1.5 with one decimal and 15 with none both scale to 15.
    // The label's own text is checked in case other code has changed it. A value without a scaled
    // form is formatted on every call, as the missing result cannot tell two such values apart.
    if (scaled && text_ == text && scaled_ == scaled && negative_ == negative && decimals_ == decimals &&
        text->text == shown_)
        return;
    text_ = text;
    scaled_ = scaled;
    negative_ = negative;
    decimals_ = decimals;
    shown_ = Fixed(value, decimals);
    text->text = shown_;
}

std::optional<double> RaceText::ParseNumber(const std::string& text) {
    size_t b = 0, e = text.size();
    // The cast matters: isspace is undefined for a negative char.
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
            // Commas count only after a digit and before the point. Group lengths are not checked,
            // so "1,2" reads as 12.
            continue;  // a group separator
        } else if (c == '.' && !point) {
            plain += c;
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Rejects empty text, a lone sign and a lone point.
    if (!digit) return std::nullopt;
    return std::strtod(plain.c_str(), nullptr);
}
