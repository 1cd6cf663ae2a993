// An audio clip named by an asset, found in the clip registry on each use (clips may be registered
// after the asset loads).
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

struct ClipRef {
    std::string name;

    // The registered clip, or null when the name is empty or not registered.
    engine::AudioClipPtr get() const { return name.empty() ? nullptr : engine::AudioClip::Find(name); }
    bool empty() const { return name.empty(); }
};
