// A named bus that sources play through, with its own volume and mute. Groups are process-wide and
// found by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name) : name(std::move(name)) {}

    std::string name;
    float volume = 1;
    bool mute = false;

    // The group of that name, made on first use.
    static std::shared_ptr<AudioMixerGroup> Get(const std::string& name);
    // The group of that name, or null.
    static std::shared_ptr<AudioMixerGroup> Find(const std::string& name);
    static std::vector<std::string> Names();
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

}  // namespace engine
