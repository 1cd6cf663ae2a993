/*
 * Reads, checks, stores and applies the player's options. Getters read the saved value and replace
 * one out of range; setters save first, then update the engine and raise OnOptionsChanged. Apply
 * rebuilds the engine's state from the saved values alone, so it can run at any time, and Install
 * repeats it after every scene load.
 */
#include "game/menus/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/Prefs.h"
#include "engine/vehicle/MobileControls.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/race/KX_RoadPooling.h"
#include "game/race/KX_TrafficPooling.h"

using engine::Prefs;

namespace {

constexpr float kDefaultMusicVolume = 0.1f;
// Traffic is kept at least this far ahead, whatever the draw distance.
constexpr float kMinTrafficAhead = 400.0f;

// Anti-aliasing is on until the player turns it off; other effects start off. The std::string
// makes this compare the text, not the pointers.
bool EffectDefault(const char* key) {
    return std::string(key) == SaveKeys::kAntiAliasing;
}

// A bad saved value is replaced only in the result, not in the save, so the warning returns with
// each read.
int ReadIndex(const char* key, int count, int fallback, const char* what) {
    const int v = Prefs::GetInt(key, fallback);
    if (v >= 0 && v < count) return v;
    engine::Log::Warning("The saved {0} {1} is not one of 0 to {2}; {3} is used", what, v, count - 1,
                         fallback);
    return fallback;
}

}  // namespace

int GameSettings::ControllerType() {
    return ReadIndex(SaveKeys::kControllerType, 4, 0, "control type");
}

// The range check comes before the cast, so only 0 to 3 reach the enum. A refused type is not
// saved and raises no event.
bool GameSettings::SetControllerType(int type) {
    if (type < 0 || type > 3) {
        engine::Log::Warning("There is no control type {0}; nothing changed", type);
        return false;
    }
    Prefs::SetInt(SaveKeys::kControllerType, type);
    engine::MobileControls::mobileController = static_cast<engine::MobileController>(type);
    Changed();
    return true;
}

int GameSettings::QualityLevel() {
    return ReadIndex(SaveKeys::kQualityLevel, 3, 2, "quality level");
}

bool GameSettings::SetQualityLevel(int level) {
    if (level < 0 || level > 2) {
        engine::Log::Warning("There is no quality level {0}; nothing changed", level);
        return false;
    }
    Prefs::SetInt(SaveKeys::kQualityLevel, level);
    engine::QualitySettings::SetQualityLevel(level);
    Changed();
    return true;
}

bool GameSettings::Effect(const char* key) {
    return Prefs::GetInt(key, EffectDefault(key) ? 1 : 0) != 0;
}

void GameSettings::SetEffect(const char* key, bool on) {
    Prefs::SetInt(key, on ? 1 : 0);
    // Apply reads the effect back from Prefs, so the value has to be stored before this call.
    Apply();
    Changed();
}

int GameSettings::DrawDistance() {
    const int v = Prefs::GetInt(SaveKeys::kDrawDistance, kDefaultDrawDistance);
    if (v >= kMinDrawDistance && v <= kMaxDrawDistance) return v;
    // Unlike the indexed options, a bad distance goes to the nearest limit and not to the default.
    const int kept = std::clamp(v, kMinDrawDistance, kMaxDrawDistance);
    engine::Log::Warning("The saved draw distance {0} is outside {1} to {2}; {3} is used", v,
                         kMinDrawDistance, kMaxDrawDistance, kept);
    return kept;
}

void GameSettings::SetDrawDistance(float distance) {
    // Converting NaN or infinity to int is undefined, so such a value is dropped with nothing
    // saved.
    if (!std::isfinite(distance)) return;
    const int whole = std::clamp(static_cast<int>(distance), kMinDrawDistance, kMaxDrawDistance);
    Prefs::SetInt(SaveKeys::kDrawDistance, whole);
    Apply();
    Changed();
}

float GameSettings::SoundVolume() {
    return UserData::SoundVolume();
}
float GameSettings::MusicVolume() {
    return UserData::MusicVolume();
}

void GameSettings::SetSoundVolume(float volume) {
    // clamp would let NaN through, as every comparison with it is false.
    if (!std::isfinite(volume)) return;
    UserData::SetSoundVolume(std::clamp(volume, 0.0f, 1.0f));
    Apply();
    Changed();
}

void GameSettings::SetMusicVolume(float volume) {
    if (!std::isfinite(volume)) return;
    UserData::SetMusicVolume(std::clamp(volume, 0.0f, 1.0f));
    Apply();
    Changed();
}

void GameSettings::Apply() {
    engine::MobileControls::mobileController = static_cast<engine::MobileController>(ControllerType());
    engine::QualitySettings::SetQualityLevel(QualityLevel());
    engine::QualitySettings::antiAliasing = Effect(SaveKeys::kAntiAliasing) ? 4 : 0;
    engine::QualitySettings::shadows = Effect(SaveKeys::kShadows);

    const int distance = DrawDistance();
    // Without a main camera this step is skipped; the next scene load tries again.
    if (engine::Camera* cam = engine::Camera::main()) cam->farClipPlane = static_cast<float>(distance);
    // Has to be set before the road's distance, which copies it.
    KX_TrafficPooling::keepAhead = std::max(kMinTrafficAhead, static_cast<float>(distance));
    // The road reaches as far as the eye and always under the whole traffic band.
    KX_RoadPooling::keepAhead = KX_TrafficPooling::keepAhead;

    // The bus level is relative to the default: a saved 0.1 plays at level 1, 0.05 at 0.5 and 1 at
    // 10.
    engine::AudioMixerGroup::Get(kMusicBus)->volume = MusicVolume() / kDefaultMusicVolume;
    engine::AudioMixerGroup::Get(kEffectsBus)->volume = SoundVolume();
}

// The flag adds the scene hook once per process, however often this is called. The direct Apply
// covers the scene that is already loaded.
void GameSettings::Install() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        engine::SceneManager::sceneLoaded.Add([](engine::Scene&) { Apply(); });
    }
    Apply();
}

// The setters call this last, so listeners that read the options back get the new values.
void GameSettings::Changed() {
    OnOptionsChanged.Invoke();
}
