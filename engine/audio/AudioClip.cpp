/*
 * Keeps a process-wide map from names to shared audio clips, filled one by one or from a JSON
 * list. The Register overloads and LoadCatalog all end in the one that takes a pointer, which
 * rejects null and unnamed clips. The map is accessed without a lock, so callers must not use it
 * from several threads at once.
 */
#include "engine/audio/AudioClip.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Built on first use, so clips can be registered even during static initialisation.
std::map<std::string, std::shared_ptr<AudioClip>>& Registry() {
    static std::map<std::string, std::shared_ptr<AudioClip>> clips;
    return clips;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, float length) {
    return std::make_shared<AudioClip>(std::move(name), length < 0 ? 0 : length);
}

std::shared_ptr<AudioClip> AudioClip::Register(std::shared_ptr<AudioClip> clip) {
    if (!clip || clip->name.empty()) {
        Log::Error("An audio clip without a name cannot be registered");
        return nullptr;
    }
    // Replacing a name only redirects later lookups; holders of the old clip keep it alive.
    Registry()[clip->name] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Register(std::string name, float length) {
    return Register(Make(std::move(name), length));
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

int AudioClip::LoadCatalog(const nlohmann::json& list) {
    if (!list.is_array()) {
        Log::Error("The audio clip catalogue is not a list");
        return 0;
    }
    int count = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        // The order matters: each type check guards the read that follows it.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            e["name"].get<std::string>().empty() || !e.contains("length") || !e["length"].is_number() ||
            e["length"].get<double>() < 0) {
            Log::Error("Audio clip catalogue entry {0} is malformed (needs a name and a length of 0 or more)",
                       i);
            continue;
        }
        Register(e["name"].get<std::string>(), e["length"].get<float>());
        // Counts accepted entries, so a name listed twice adds 2 but leaves one clip.
        ++count;
    }
    return count;
}

std::vector<std::string> AudioClip::Names() {
    std::vector<std::string> out;
    // The map yields the names in sorted order.
    for (auto& [name, clip] : Registry())
        out.push_back(name);
    return out;
}

void AudioClip::ClearRegistry() {
    Registry().clear();
}

}  // namespace engine
