// Filters on an audio source's object: what the source plays goes through them in the window
// build's mixer (headless nothing is mixed, so they only hold their settings). Each is one simple
// first-order stage: a low-pass keeps what lies below its cutoff (muffled, as behind a wall), a
// high-pass what lies above it (thin, as through a small speaker). Disabled, a filter lets the
// sound through unchanged.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioLowPassFilter : public Behaviour {
public:
    float cutoffFrequency = 5000;  // Hz
};

class AudioHighPassFilter : public Behaviour {
public:
    float cutoffFrequency = 5000;  // Hz
};

// The cutoffs the mixer applies to a source's sound: 0 where the object has no enabled filter of
// that kind (the first enabled one counts).
struct AudioFilterCutoffs {
    float lowPass = 0;
    float highPass = 0;
};
class GameObject;
AudioFilterCutoffs FilterCutoffsOf(const GameObject& go);

}  // namespace engine
