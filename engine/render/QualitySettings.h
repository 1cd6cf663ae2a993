// The engine's quality level (0 low, 1 medium, 2 high) and the switches the settings screen
// turns. The window build reads them: the level sets how many point lights shade a pixel and
// whether particles are drawn; antiAliasing and shadows are kept for the settings screen.
#pragma once

#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel() { return level_; }
    // Levels outside 0..2 are refused with a warning.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

    static inline int antiAliasing = 2;  // samples: 0, 2, 4 or 8
    static inline bool shadows = true;

    // Point lights per pixel for the current level.
    static int pixelLightCount();

private:
    static inline int level_ = 2;
};

}  // namespace engine
