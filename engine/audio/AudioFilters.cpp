/*
 * Finds the cutoffs for a game object: the first active filter of each kind counts, and without
 * one the default of AudioFilterCutoffs stays.
 */
#include "engine/audio/AudioFilters.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

AudioFilterCutoffs FilterCutoffsOf(const GameObject& go) {
    AudioFilterCutoffs c;
    for (AudioLowPassFilter* f : go.GetComponents<AudioLowPassFilter>())
        if (f->isActiveAndEnabled()) {
            // Cutoffs below 1 are raised to 1.
            c.lowPass = std::max(f->cutoffFrequency, 1.0f);
            break;
        }
    for (AudioHighPassFilter* f : go.GetComponents<AudioHighPassFilter>())
        if (f->isActiveAndEnabled()) {
            c.highPass = std::max(f->cutoffFrequency, 1.0f);
            break;
        }
    return c;
}

}  // namespace engine
