/*
 * Holds the current quality level as an index into the list of names.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"

namespace engine {

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Low", "Medium", "High"};
    return n;
}

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    // An unknown level leaves the current one in force, which keeps level_ usable as an index.
    if (level < 0 || level >= static_cast<int>(names().size())) {
        Log::Warning("Quality level {0} does not exist; keeping {1}", level, level_);
        return;
    }
    level_ = level;
}

int QualitySettings::pixelLightCount() {
    // Needs one entry per name, in the same order.
    static const int counts[] = {2, 4, 8};
    return counts[level_];
}

}  // namespace engine
