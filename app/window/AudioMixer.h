// Mixes the engine's playing sounds into a stereo stream. The main thread hands over the voices of
// each frame (CollectVoices); the audio thread pulls samples (Mix). Each voice keeps its own play
// cursor and follows the engine's play position only when the two drift apart; volume and pan
// changes glide over one buffer, and a voice that ends or goes away fades out in a few
// milliseconds, so nothing clicks. A voice's low- and high-pass filters are first-order stages run
// at the output rate.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class AudioSystem;
class AudioClip;
}  // namespace engine

namespace window {

struct ClipPcm {
    std::vector<float> data;  // interleaved
    int channels = 1;
    int rate = 22050;
    size_t frames() const { return channels > 0 ? data.size() / static_cast<size_t>(channels) : 0; }
};

struct MixVoice {
    uint64_t id = 0;
    std::shared_ptr<const ClipPcm> pcm;
    float gainL = 0, gainR = 0;
    float pitch = 1;
    bool loop = false;
    bool held = false;    // paused or waiting: silent, the cursor stands
    double position = 0;  // the engine's play position, seconds
    float lowPassHz = 0;  // the source's filters (engine/audio/AudioFilters.h); 0: none
    float highPassHz = 0;
};

class AudioMixer {
public:
    explicit AudioMixer(int outputRate) : rate_(outputRate > 0 ? outputRate : 48000) {}

    // Replaces the set of voices (call with the audio thread locked out).
    void Update(std::vector<MixVoice> voices);
    // Writes `frames` stereo frames (interleaved) to `out`.
    void Mix(float* out, int frames);
    size_t voiceCount() const { return states_.size(); }
    // The mixer's own cursor of a voice in seconds (tests), or -1.
    double CursorOf(uint64_t id) const;

private:
    struct State {
        MixVoice v;
        double cursor = 0;  // clip frames
        float curL = 0, curR = 0;
        bool gone = false;  // no longer in the engine's list: fading out
        bool ended = false;
        float lowL = 0, lowR = 0;  // the low-pass stage's output
        float hpL = 0, hpR = 0;    // the high-pass stage's smoothed input (taken away from it)
    };
    std::vector<State> states_;
    int rate_;
};

// Sample data for the engine's clips: the clip's own samples, or a synthesised sound (SoundSynth).
class ClipCache {
public:
    explicit ClipCache(int synthRate = 22050) : synthRate_(synthRate) {}
    std::shared_ptr<const ClipPcm> Get(const engine::AudioClip& clip);
    // Synthesises every registered clip now (so the first play does not wait).
    int Prepare();
    size_t size() const { return cache_.size(); }

private:
    int synthRate_;
    std::map<std::string, std::shared_ptr<const ClipPcm>> cache_;
};

// Where the ear is: the first enabled audio listener, else the main camera, else none.
struct Ear {
    bool present = false;
    engine::Vector3 position;
    engine::Vector3 right{1, 0, 0};
};
Ear FindEar();

// Gain of a positional source at `distance`: full inside minDistance, then minDistance / distance,
// fading to silence over another maxDistance beyond maxDistance. A source without a minimum
// distance fades linearly to silence at maxDistance.
float DistanceGain(float distance, float minDistance, float maxDistance);

// The voices of the current engine's audio system as the mixer takes them.
std::vector<MixVoice> CollectVoices(engine::AudioSystem& system, ClipCache& cache, const Ear& ear);

}  // namespace window
