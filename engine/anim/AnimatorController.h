// The data of an animator: named states with lengths, the animation events placed in them and the
// child objects they switch on and off.
// Scene data builds these (they are assets: one controller may be shared by many animators).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A call by method name at a time into a state; it goes to every behaviour on the animator's
// object that registered the method.
struct AnimationEvent {
    float time = 0;  // seconds into the state; times past the state's length fire at its end
    std::string functionName;
    MethodArg parameter;
};

// Switches a child object (by path under the animator's object, "a/b") on or off at a time into a
// state: how a state shows its pictures (countdown digits, a flash). At equal times activations go
// before events.
struct AnimationActivation {
    float time = 0;
    std::string path;
    bool active = true;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds at speed 1
    float speed = 1;
    bool loop = false;
    // The state entered when this one ends (not looping); empty keeps the last frame.
    std::string next;
    std::vector<AnimationEvent> events;
    // Applied from the start of the state, also when it is started part-way.
    std::vector<AnimationActivation> activations;
};

struct AnimatorController {
    std::string name;
    // Played whenever the animator becomes enabled; empty plays nothing.
    std::string defaultState;
    std::vector<AnimatorState> states;

    const AnimatorState* Find(std::string_view state) const {
        for (const auto& s : states)
            if (s.name == state) return &s;
        return nullptr;
    }
};

}  // namespace engine
