// The audio-manager package: plays a sound by its request name, "<clip name>-<identifier>" such as
// "popUpOpen-bd2bc65e-79c4-4f31-ae75-e6c734ce6f94", whose clip is the registered clip named by the
// part before the identifier (a name without an identifier is the clip name itself). Sounds play on
// real time, through a mixer group when one is named, and by default go on while the listener is
// paused (interface sounds, such as the popup that pauses the game). Every request is recorded.
//
//   engine::SoundHandle h = engine::AudioManager::Play("SEARCHING SOUND-199032ee-...", volume, 1);
//   h.Stop();
//
// A request whose clip is not registered plays nothing and logs a warning; its handle is empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct SoundOptions {
    float volume = 1;
    float pitch = 1;
    float delay = 0;  // real seconds
    std::string mixerGroup;
    bool loop = false;
    bool ignoreListenerPause = true;
};

// A playing sound of the audio manager. Safe to keep after the sound ended (then not playing).
class SoundHandle {
public:
    SoundHandle() = default;
    explicit SoundHandle(uint64_t id) : id_(id) {}
    void Stop();
    bool isPlaying() const;
    float time() const;
    uint64_t id() const { return id_; }
    bool valid() const { return id_ != 0; }
    explicit operator bool() const { return valid(); }

private:
    uint64_t id_ = 0;
};

struct SoundRequest {
    std::string request;
    std::string clipName;
    float volume = 1;
    float pitch = 1;
    float delay = 0;
    std::string mixerGroup;
    bool played = false;  // a clip was found
    int frame = 0;
};

class AudioManager {
public:
    static SoundHandle Play(const std::string& request, float volume = 1, float pitch = 1, float delay = 0,
                            const std::string& mixerGroup = {});
    static SoundHandle Play(const std::string& request, const SoundOptions& options);
    static void StopAll();

    // The clip part of a request name.
    static std::string ClipNameOf(const std::string& request);

    // The requests made since the engine started (for tests and diagnostics).
    static const std::vector<SoundRequest>& requests();
    static void ClearRequests();
    // How many of the requests named `request` (exactly) were made.
    static int RequestCount(const std::string& request);
};

}  // namespace engine
