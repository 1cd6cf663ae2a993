// The data of a timeline: a length, signals at times that call methods by name and activations that
// switch bound objects on and off. A signal goes to the object bound to its track on the director
// (the director's own object when unbound).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct TimelineSignal {
    double time = 0;  // seconds; times past the duration fire at the end
    std::string method;
    MethodArg argument;
    std::string track;  // binding name on the director; empty: the director's own object
};

// Switches the object bound to `track` on or off at a time (cut-scene cameras, overlays). At equal
// times activations go before signals.
struct TimelineActivation {
    double time = 0;
    std::string track;
    bool active = true;
};

struct TimelineAsset {
    std::string name;
    double duration = 0;
    std::vector<TimelineSignal> signals;
    std::vector<TimelineActivation> activations;
};

}  // namespace engine
