/*
 * Turns request names into voices of the AudioSystem and hands back handles that know a voice only
 * by its id. Play strips the identifier, records the request, looks up the clip and starts a voice
 * that has no source. The handle's methods look the voice up again on each call, so a sound that
 * has ended is simply not found. Without an engine the calls do nothing and give empty results.
 */
#include "engine/audio/AudioManager.h"

#include <cctype>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

AudioSystem* Audio() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->GetSystem<AudioSystem>() : nullptr;
}

bool IsHex(std::string_view s) {
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"
bool IsIdentifier(std::string_view s) {
    if (s.size() != 36) return false;
    static constexpr size_t dashes[] = {8, 13, 18, 23};
    size_t start = 0;
    // Checks the groups before each dash, characters 0-7, 9-12, 14-17 and 19-22, moving start one
    // past the dash each time; the last group, 24-35, is left for the return.
    for (size_t d : dashes) {
        if (s[d] != '-' || !IsHex(s.substr(start, d - start))) return false;
        start = d + 1;
    }
    return IsHex(s.substr(start));
}

}  // namespace

std::string AudioManager::ClipNameOf(const std::string& request) {
    // 37 is the dash plus the 36 characters of the identifier, and the strict comparison leaves at
    // least one character of clip name. "popUpOpen-" plus an identifier is 46 long, so the dash is
    // at index 9 and the first 9 characters are returned.
    if (request.size() > 37) {
        std::string_view tail(request.data() + request.size() - 36, 36);
        if (request[request.size() - 37] == '-' && IsIdentifier(tail))
            return request.substr(0, request.size() - 37);
    }
    return request;
}

SoundHandle AudioManager::Play(const std::string& request, float volume, float pitch, float delay,
                               const std::string& mixerGroup) {
    SoundOptions o;
    o.volume = volume;
    o.pitch = pitch;
    o.delay = delay;
    o.mixerGroup = mixerGroup;
    return Play(request, o);
}

SoundHandle AudioManager::Play(const std::string& request, const SoundOptions& options) {
    AudioSystem* sys = Audio();
    if (!sys) return {};
    SoundRequest record;
    record.request = request;
    record.clipName = ClipNameOf(request);
    record.volume = options.volume;
    record.pitch = options.pitch;
    record.delay = options.delay;
    record.mixerGroup = options.mixerGroup;
    record.frame = Time::frameCount();
    AudioClipPtr clip = AudioClip::Find(record.clipName);
    record.played = clip != nullptr;
    // Recorded before the clip check, so a request that plays nothing still counts; the record
    // keeps the caller's volume and delay unclamped.
    sys->requests.push_back(record);
    if (!clip) {
        Log::Warning("Sound request \"{0}\": no clip named \"{1}\" is registered", request, record.clipName);
        return {};
    }
    AudioVoice v;
    v.clip = std::move(clip);
    v.request = request;
    v.volume = Mathf::Clamp01(options.volume);
    v.pitch = options.pitch;
    v.delay = options.delay > 0 ? options.delay : 0;
    v.loop = options.loop;
    v.ignoreListenerPause = options.ignoreListenerPause;
    if (!options.mixerGroup.empty()) {
        v.group = AudioMixerGroup::Find(options.mixerGroup);
        if (!v.group) {
            Log::Warning("Sound request \"{0}\": no mixer group \"{1}\"; it plays through the master",
                         request, options.mixerGroup);
        }
    }
    return SoundHandle(sys->Start(std::move(v)));
}

void AudioManager::StopAll() {
    AudioSystem* sys = Audio();
    if (!sys) return;
    // The ids are gathered first because StopVoice erases from the vector being walked. Voices
    // with a source token belong to an AudioSource and go on playing.
    std::vector<uint64_t> ids;
    for (const AudioVoice& v : sys->voices())
        if (!v.source.token()) ids.push_back(v.id);
    for (uint64_t id : ids)
        sys->StopVoice(id);
}

const std::vector<SoundRequest>& AudioManager::requests() {
    static const std::vector<SoundRequest> none;
    AudioSystem* sys = Audio();
    return sys ? sys->requests : none;
}

void AudioManager::ClearRequests() {
    if (AudioSystem* sys = Audio()) sys->requests.clear();
}

int AudioManager::RequestCount(const std::string& request) {
    int n = 0;
    for (const SoundRequest& r : requests())
        if (r.request == request) ++n;
    return n;
}

void SoundHandle::Stop() {
    if (AudioSystem* sys = Audio()) sys->StopVoice(id_);
}

bool SoundHandle::isPlaying() const {
    AudioSystem* sys = Audio();
    const AudioVoice* v = sys ? sys->Find(id_) : nullptr;
    // A voice still waiting out its delay, or held by the listener pause, counts as playing.
    return v && !v->paused;
}

float SoundHandle::time() const {
    AudioSystem* sys = Audio();
    const AudioVoice* v = sys ? sys->Find(id_) : nullptr;
    return v ? v->time : 0;
}

}  // namespace engine
