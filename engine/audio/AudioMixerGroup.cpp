/*
 * Keeps the process-wide table of mixer groups: Get adds a missing name, while Find leaves the
 * table as it is.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<AudioMixerGroup>>& Groups() {
    static std::map<std::string, std::shared_ptr<AudioMixerGroup>> groups;
    return groups;
}
}  // namespace

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Get(const std::string& name) {
    auto& g = Groups()[name];
    // operator[] has just inserted a null pointer for a new name, so the group is made here before
    // the pointer is returned.
    if (!g) g = std::make_shared<AudioMixerGroup>(name);
    return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Find(const std::string& name) {
    auto it = Groups().find(name);
    return it == Groups().end() ? nullptr : it->second;
}

std::vector<std::string> AudioMixerGroup::Names() {
    std::vector<std::string> out;
    for (auto& [name, g] : Groups())
        out.push_back(name);
    return out;
}

}  // namespace engine
