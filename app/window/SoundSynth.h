// The game ships no recordings: every clip is synthesised at start from its name. Keywords in the
// name (case-insensitive) pick the sound:
//   engine, motor, rpm                      -> engine drone (loops; pitch makes it rev)
//   horn, honk                              -> two-tone horn (loops)
//   siren, police                           -> wailing siren (loops)
//   soundtrack, music, theme, gameplay, menu, bgm, track -> a looping tune
//   beep, count, timer, bomb, tick, clock   -> beep
//   whoosh, swoosh, swish, nitro, boost, slowmo, slow, near, miss, wind, slide, label -> whoosh
//   crash, hit, collision, explo, break, glass, impact, smash, bump -> crash
//   click, button, tap, select, toggle      -> UI click
//   pop                                     -> popup blip
//   coin, cash, money, reward, unlock, win, complete, success, purchase, buy, fill, counting,
//   points, score, gold, level              -> rising chime
//   fail, lose, lost, gameover              -> falling tones
//   shutter, camera, photo                  -> camera shutter
//   anything else                           -> a short blip
// A clip with a length gets exactly that length (loops repeat seamlessly over it); without one the
// sound's own length is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace window {

enum class SoundKind {
    Engine,
    Horn,
    Siren,
    Music,
    Beep,
    Whoosh,
    Crash,
    Click,
    PopUp,
    Reward,
    Fail,
    Shutter,
    Blip
};

SoundKind ClassifyClip(const std::string& clipName);
const char* SoundKindName(SoundKind kind);
bool KindLoops(SoundKind kind);
// Seconds of the sound when the clip names no length.
float NaturalLength(SoundKind kind);

struct SynthClip {
    std::vector<float> samples;  // mono, -1..1
    int rate = 22050;
    SoundKind kind = SoundKind::Blip;
};

// Deterministic for a name, length and rate.
SynthClip Synthesize(const std::string& clipName, float lengthSeconds, int rate = 22050);

}  // namespace window
