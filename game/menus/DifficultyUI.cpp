/*
 * Turns the rating raised by the level selection into the badge's look. Each rating is stored in a
 * static shared by the whole process, picks a base colour and a word, and is then passed on
 * through OnLevelDifficultyChanged. Both texts use shades of the base colour made by AdjustColor.
 */
#include "game/menus/DifficultyUI.h"

#include <algorithm>
#include <cmath>

#include "game/menus/LevelSelection.h"

void DifficultyUI::Awake() {
    rating_ = LevelSelection::OnDifficultyCheck.Add(this, [this](Difficulty d) { SetDifficulty(d); });
}

void DifficultyUI::OnDestroy() {
    LevelSelection::OnDifficultyCheck.Remove(rating_);
}

void DifficultyUI::SetDifficulty(Difficulty d) {
    currentDifficulty = d;
    engine::Color base;
    const char* word = nullptr;
    switch (d) {
        case Difficulty::Hard:
            base = hardBaseColor;
            word = "HARD";
            break;
        case Difficulty::Medium:
            base = mediumBaseColor;
            word = "MEDIUM";
            break;
        case Difficulty::Easy:
            base = easyBaseColor;
            word = "EASY";
            // Raised before the badge is recoloured and before OnLevelDifficultyChanged, but after
            // currentDifficulty holds the new rating.
            OnDifficultyEasy.Invoke();
            break;
        default:
            return;
    }
    if (difficultyImage) difficultyImage->color = base;
    if (difficultyText) difficultyText->color = AdjustColor(base, 0.1f, 1.2f);
    if (currentDifficultyText) {
        currentDifficultyText->color = AdjustColor(base, 1.2f, 0.8f);
        currentDifficultyText->text = word;
    }
    OnLevelDifficultyChanged.Invoke(d);
}

// Goes through hue, saturation and value. Easy green (0.2, 0.8, 0.3) with b 1.2 and s 0.8 goes
// from saturation 0.75 to 0.6 and value 0.8 to 0.96, giving about (0.38, 0.96, 0.48).
engine::Color DifficultyUI::AdjustColor(engine::Color c, float b, float s) {
    float maxc = std::max({c.r, c.g, c.b}), minc = std::min({c.r, c.g, c.b});
    float v = maxc, delta = maxc - minc;
    float sat = maxc > 0 ? delta / maxc : 0;
    float h = 0;
    if (delta > 0) {
        if (maxc == c.r)
            h = std::fmod((c.g - c.b) / delta, 6.0f);
        else if (maxc == c.g)
            h = (c.b - c.r) / delta + 2;
        else
            h = (c.r - c.g) / delta + 4;
        h /= 6;
        // fmod keeps the sign, so a red with more blue than green gives a negative hue.
        if (h < 0) h += 1;
    }
    sat = std::clamp(sat * s, 0.0f, 1.0f);
    v = std::clamp(v * b, 0.0f, 1.0f);
    // Back to RGB.
    float hh = h * 6, cc = v * sat, x = cc * (1 - std::fabs(std::fmod(hh, 2.0f) - 1)), m = v - cc;
    float r = 0, g = 0, bl = 0;
    // The remainder brings a hue rounded up to exactly 1 back to the first sector.
    switch (static_cast<int>(hh) % 6) {
        case 0:
            r = cc, g = x;
            break;
        case 1:
            r = x, g = cc;
            break;
        case 2:
            g = cc, bl = x;
            break;
        case 3:
            g = x, bl = cc;
            break;
        case 4:
            r = x, bl = cc;
            break;
        default:
            r = cc, bl = x;
            break;
    }
    return {r + m, g + m, bl + m, 1};
}
