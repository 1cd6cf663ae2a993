// A sound player on an object. Headless it keeps the playback state only: the play position advances
// with real time times the pitch, stops (isPlaying false) when a clip that does not loop has played
// to its end, and stands still while paused or while the listener is paused (unless
// ignoreListenerPause). With playOnAwake the clip plays each time the source is enabled; disabling
// the source stops it.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; 0 stands still
    bool loop = false;
    float spatialBlend = 0;  // 0 = plain 2D, 1 = fully positional
    float minDistance = 1;
    float maxDistance = 500;
    float dopplerLevel = 1;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    bool mute = false;
    AudioMixerGroupPtr outputAudioMixerGroup;

    // Plays the clip from the start (after `delay` real seconds for PlayDelayed); without a clip,
    // nothing (a warning).
    void Play();
    void PlayDelayed(float delay);
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever plays, at volume * volumeScale; Stop ends it too.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);

    // The main clip or a one-shot is playing (a pause by the listener does not count as stopped).
    bool isPlaying() const;
    bool isPaused() const;
    // Play position of the main clip in seconds.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    uint64_t voice_ = 0;
};

}  // namespace engine
