// The player's settings: how the car is steered, the quality level and graphics switches, the draw
// distance and the music and effect volumes. Each change is saved at once, applied at once and
// announced by OnOptionsChanged; Apply() puts the saved state into effect at start and after every
// scene load (Install), so a restart comes back as the player left it.
//
// Where each setting goes:
//   control type   MobileControls::mobileController (the race's on-screen controls)
//   quality        QualitySettings (level, anti-aliasing samples, shadows), read by the renderer
//   draw distance  the main camera's far plane, and how far ahead road and traffic are kept
//   volumes        the mixer's "Music" and "Effects" buses; the music bus is relative to the
//                  default music volume (0.1 plays the soundtracks as composed, 0 silences them)
#pragma once

#include "engine/core/Event.h"

class GameSettings {
public:
    static constexpr int kDefaultDrawDistance = 300;
    static constexpr int kMinDrawDistance = 100;
    static constexpr int kMaxDrawDistance = 1200;
    static constexpr const char* kMusicBus = "Music";
    static constexpr const char* kEffectsBus = "Effects";

    // Raised after every change (only when someone listens).
    static inline engine::Event<> OnOptionsChanged;

    // 0 touch buttons, 1 tilt, 2 steering wheel, 3 joystick; other values are refused.
    static int ControllerType();
    static bool SetControllerType(int type);

    static int QualityLevel();  // 0 low, 1 medium, 2 high
    static bool SetQualityLevel(int level);

    // The graphics switches by saved key (SaveKeys::kAntiAliasing ...).
    static bool Effect(const char* key);
    static void SetEffect(const char* key, bool on);

    // Whole world units, kept within kMin..kMaxDrawDistance.
    static int DrawDistance();
    static void SetDrawDistance(float distance);

    static float SoundVolume();
    static float MusicVolume();
    static void SetSoundVolume(float volume);
    static void SetMusicVolume(float volume);

    // Puts every saved setting into effect.
    static void Apply();
    // Applies the saved state now and again after every scene load (once per process).
    static void Install();

private:
    static void Changed();
};
