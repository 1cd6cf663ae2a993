// A developer scene: the garage's car (GARAGE_SELECTED_CAR_INDEX) standing still on a plain floor
// under a fixed camera, wearing its saved customisation. The window checks draw it to compare
// looks.
#pragma once

inline constexpr int kCarShowcaseIndex = 105;
inline constexpr const char* kCarShowcaseName = "CarShowcase";

void RegisterCarShowcase();
