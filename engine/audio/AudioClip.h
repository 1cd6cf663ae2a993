// A sound: a name and a length in seconds, with sample data only where a recording exists (the
// window build synthesises sound for clips without samples). Clips are shared; the process-wide
// registry finds them by name.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, float length) : name(std::move(name)), length(length) {}

    std::string name;
    float length = 0;  // seconds
    int frequency = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1; empty when synthesised

    // A clip that is not registered.
    static std::shared_ptr<AudioClip> Make(std::string name, float length);

    // ---- registry ------------------------------------------------------------------------------
    // Registers (or replaces) a clip under its name; returns it.
    static std::shared_ptr<AudioClip> Register(std::shared_ptr<AudioClip> clip);
    static std::shared_ptr<AudioClip> Register(std::string name, float length);
    // The registered clip, or null.
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    // Registers every entry of [{"name": "...", "length": 1.5}, ...]; malformed entries are logged
    // and skipped. Returns how many were registered.
    static int LoadCatalog(const nlohmann::json& list);
    static std::vector<std::string> Names();
    static void ClearRegistry();
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
