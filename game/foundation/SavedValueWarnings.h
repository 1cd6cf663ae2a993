// A saved value out of range is told once per key in a run: readers read the store on every
// access (the effect volume for nearly every sound), and one line says all there is to say.
#pragma once

#include <set>
#include <string>

#include "game/foundation/EngineScoped.h"

// True the first time a bad value under `key` is met in this run.
inline bool FirstWarningFor(const std::string& key) {
    struct Told {
        std::set<std::string> keys;
    };
    return EngineScoped<Told>().keys.insert(key).second;
}
