/*
 * Makes sound clips out of sines, filtered noise and envelopes, with the clip's name as the
 * recipe. Synthesize classifies the name, seeds a Noise from it and hands a zeroed buffer to the
 * generator of that kind. Looping kinds are generated at the requested length, with pitches
 * shifted by LoopFrequency so that their tones close at the end; one-shots are made at their
 * natural length and then cut or padded by FitLength. All changing state is local to a call, so
 * equal arguments give equal samples.
 */
#include "app/window/SoundSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace window {

namespace {

constexpr float kTwoPi = 6.28318530718f;

struct Noise {
    uint32_t state;
    // Xorshift never leaves zero, so a zero seed is swapped for a fixed one.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x12345678u) {}
    float Next() {  // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits fit a float exactly; scaled and shifted they run from -1 to just under
        // 1.
        return (state & 0xFFFFFF) / static_cast<float>(0x800000) - 1.0f;
    }
};

// FNV-1a; the unsigned product wraps modulo 2^32. Case counts here but not in ClassifyClip, so
// "Hit" and "hit" are both crashes with different noise.
uint32_t HashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

// A frequency rounded so that a whole number of cycles fits into `length` seconds.
float LoopFrequency(float f, float length) {
    if (length <= 0) return f;
    // At least one cycle is kept, so the result is never zero. For 466 Hz over 0.75 s, 349.5
    // cycles round to 350, which gives 466.67 Hz.
    const float cycles = std::max(1.0f, std::round(f * length));
    return cycles / length;
}

// Linear rise to 1 over `attack`, then a fall to about 0.37 of the level with every further
// `decay` seconds. An attack of 0 never reaches the division.
float Env(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// 1 except in the last 10 ms before `dur`, where it falls to 0 (no click when the next note starts).
float Gate(float t, float dur) {
    return std::clamp((dur - t) / 0.01f, 0.0f, 1.0f);
}

// Twelve semitones double the frequency, so -12 gives 220 Hz.
float NoteFrequency(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

void EngineDrone(std::vector<float>& out, int rate, float length, Noise& noise) {
    // The throb is fitted to the length as well as the pitch; the harmonics are whole multiples of
    // f and so close with it.
    const float f = LoopFrequency(48.0f, length);
    const float wobble = LoopFrequency(6.0f, length);
    float lp = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float s = 0;
        for (int h = 1; h <= 7; ++h)
            s += std::sin(kTwoPi * f * h * t) / (h * 0.9f);
        // Firing pulses: a brighter second harmonic that throbs.
        s += 0.5f * std::sin(kTwoPi * f * 2 * t) * (0.6f + 0.4f * std::sin(kTwoPi * wobble * t));
        // One-pole low-pass: lp moves 8% of the way to a new noise value per sample, which leaves
        // a rumble.
        lp += 0.08f * (noise.Next() - lp);
        s += lp * 0.8f;
        out[i] = std::tanh(s * 0.45f) * 0.45f;
    }
}

// Odd harmonics weighted by 1/h lean towards a square wave, for two notes about four semitones
// apart. The tanh keeps the sum within 0.3 of zero.
void Horn(std::vector<float>& out, int rate, float length) {
    const float f1 = LoopFrequency(370.0f, length), f2 = LoopFrequency(466.0f, length);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float s = 0;
        for (int h = 1; h <= 5; h += 2)
            s += (std::sin(kTwoPi * f1 * h * t) + std::sin(kTwoPi * f2 * h * t)) / h;
        out[i] = std::tanh(s * 0.8f) * 0.3f;
    }
}

void Siren(std::vector<float>& out, int rate, float length) {
    // The tone sweeps 650..1250 Hz once per `length`; the mean frequency is rounded so the phase closes.
    const float sweep = 1.0f / length;
    const float mean = LoopFrequency(950.0f, length), depth = 300.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // The phase, in cycles, is the integral of mean + depth * sin(2 pi * sweep * t); the
        // momentary frequency times t would give other pitches. At t = length the cosine is back
        // at 1, so the last two terms cancel and a whole number of cycles remains.
        const float phase =
            mean * t - depth / (kTwoPi * sweep) * std::cos(kTwoPi * sweep * t) + depth / (kTwoPi * sweep);
        out[i] = std::sin(kTwoPi * phase) * 0.25f;
    }
}

void Music(std::vector<float>& out, int rate, float length, Noise& noise) {
    // Am - F - C - G, one bar each, four beats a bar; bars stretched to fill the length exactly.
    static const int roots[4] = {-12, -16, -9, -14};  // A3, F3, C4, G3 relative to A4
    static const int chords[4][3] = {{0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}};
    // Bars stay near 2 s: 16 s gives 8 bars, so the four chords run twice, while 5 s gives 3 bars
    // of 1.67 s.
    const int bars = std::max(1, static_cast<int>(std::lround(length / 2.0f)));
    const float bar = length / bars, beat = bar / 4, eighth = beat / 2;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // Rounding could push the quotient up to the bar count at the very end; the caps on the
        // eighth and beat indices below guard against the same.
        const int b = std::min(static_cast<int>(t / bar), bars - 1);
        const int chord = b % 4;
        const float inBar = t - b * bar;
        const float inBeat = std::fmod(inBar, beat), inEighth = std::fmod(inBar, eighth);
        const int eighthIndex = std::min(static_cast<int>(inBar / eighth), 7);
        float s = 0;
        // Bass on every beat.
        const float bf = NoteFrequency(roots[chord] - 12);
        // An octave under the root, 110 Hz in the Am bar. The phase restarts with every beat, so
        // Env has to open from 0 and Gate close to 0 around the jump.
        s += 0.35f * std::tanh(2.5f * std::sin(kTwoPi * bf * inBeat)) * Env(inBeat, 0.01f, beat * 0.5f) *
             Gate(inBeat, beat);
        // Arpeggio of the chord, up and down, in eighths.
        static const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        const float af = NoteFrequency(roots[chord] + 12 + chords[chord][pattern[eighthIndex]]);
        // Triangle wave from the fractional phase: 0 gives 1, 0.5 gives -1. It starts at its peak,
        // so the 5 ms attack is needed to avoid a click.
        const float tri = 2.0f * std::fabs(2.0f * std::fmod(af * inEighth, 1.0f) - 1.0f) - 1.0f;
        s += 0.18f * tri * Env(inEighth, 0.005f, eighth * 0.6f) * Gate(inEighth, eighth);
        // Kick on beats 1 and 3, hat on the off-beats.
        const int beatIndex = std::min(static_cast<int>(inBar / beat), 3);
        // The factor in the sine starts at 130 and falls towards 50 within the beat, which makes
        // the thump.
        if (beatIndex % 2 == 0)
            s += 0.5f * std::sin(kTwoPi * (50 + 80 * std::exp(-inBeat * 30)) * inBeat) *
                 Env(inBeat, 0.002f, 0.12f) * Gate(inBeat, beat);
        if (eighthIndex % 2 == 1) s += 0.08f * noise.Next() * Env(inEighth, 0.001f, 0.03f);
        out[i] = std::tanh(s) * 0.5f;
    }
}

// Adds a note to what the buffer already holds, so notes can overlap and the buffer must start
// zeroed. Samples past its end are dropped.
void Tone(std::vector<float>& out, int rate, float start, float freq, float dur, float amp,
          bool square = false) {
    const size_t a = static_cast<size_t>(std::max(0.0f, start) * rate);
    const size_t n = static_cast<size_t>(dur * rate);
    for (size_t k = 0; k < n && a + k < out.size(); ++k) {
        const float t = static_cast<float>(k) / rate;
        float s = std::sin(kTwoPi * freq * t);
        if (square) s = std::tanh(4 * s);
        const float env = std::min(1.0f, t / 0.005f) * std::min(1.0f, (dur - t) / 0.02f);
        out[a + k] += s * env * amp;
    }
}

void Whoosh(std::vector<float>& out, int rate, Noise& noise) {
    float lp = 0, lp2 = 0;
    const float n = static_cast<float>(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = i / n;
        // The filter opens from 0.02 to 0.27 at the midpoint and closes again, and the volume
        // follows the same half sine. Both go by the position in the buffer, not by seconds.
        const float cutoff = 0.02f + 0.25f * std::sin(3.14159f * x);
        lp += cutoff * (noise.Next() - lp);
        lp2 += cutoff * (lp - lp2);
        out[i] = lp2 * std::sin(3.14159f * x) * 1.6f;
    }
    (void)rate;
}

// Layers a low-passed noise burst, a thump whose frequency factor falls from 105 towards 45, and
// rare spikes: a value above 0.995 comes up for about one sample in 400, some 55 a second at 22050
// Hz.
void Crash(std::vector<float>& out, int rate, Noise& noise) {
    float lp = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        lp += 0.3f * (noise.Next() - lp);
        float s = lp * Env(t, 0.002f, 0.18f) * 1.2f;
        s += 0.7f * std::sin(kTwoPi * (45 + 60 * std::exp(-t * 12)) * t) * Env(t, 0.002f, 0.2f);
        // Bits of glass and metal.
        if (noise.Next() > 0.995f) s += 0.5f * noise.Next() * Env(t, 0.0f, 0.3f);
        out[i] = std::tanh(s * 1.5f) * 0.6f;
    }
}

void Click(std::vector<float>& out, int rate, Noise& noise) {
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        out[i] = (0.6f * std::sin(kTwoPi * 1600 * t) + 0.3f * noise.Next()) * Env(t, 0.0005f, 0.012f) * 0.5f;
    }
}

void PopUp(std::vector<float>& out, int rate) {
    float phase = 0;
    const float dur = static_cast<float>(out.size()) / rate;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // Summing the frequency sample by sample keeps the phase continuous while the pitch glides
        // from 400 to 900 Hz.
        phase += (400 + 500 * t / dur) / rate;
        out[i] = std::sin(kTwoPi * phase) * Env(t, 0.005f, dur * 0.4f) * 0.35f;
    }
}

void Shutter(std::vector<float>& out, int rate, Noise& noise) {
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // Two bursts 80 ms apart: Env gives 0 for negative times, so the second stays silent until
        // its turn.
        const float e = Env(t, 0.0005f, 0.01f) + 0.8f * Env(t - 0.08f, 0.0005f, 0.015f);
        out[i] = noise.Next() * e * 0.5f;
    }
}

// Fits a one-shot into the clip's length: silence after it, or a short fade when it is cut.
void FitLength(std::vector<float>& s, size_t n, int rate) {
    if (s.size() > n) {
        s.resize(n);
        // At 22050 Hz the fade takes 220 samples, the last of which becomes 0. With n = 0 the loop
        // does not run, so nothing is divided by zero.
        const size_t fade = std::min<size_t>(n, static_cast<size_t>(0.01f * rate));
        for (size_t k = 0; k < fade; ++k)
            s[n - 1 - k] *= static_cast<float>(k) / fade;
    } else {
        s.resize(n, 0.0f);
    }
}

}  // namespace

// Keywords match anywhere in the lower-cased name, not just as whole words, and the first group
// that hits wins. The order is therefore part of the mapping: "Counting" is a Reward because that
// group is tested before the Beep group with its "count".
SoundKind ClassifyClip(const std::string& clipName) {
    std::string n(clipName);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    auto any = [&](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (n.find(w) != std::string::npos) return true;
        return false;
    };
    if (any({"engine", "motor", "rpm"})) return SoundKind::Engine;
    if (any({"horn", "honk"})) return SoundKind::Horn;
    if (any({"siren", "police"})) return SoundKind::Siren;
    if (any({"shutter", "camera", "photo"})) return SoundKind::Shutter;
    if (any({"fail", "lose", "lost", "gameover", "game over"})) return SoundKind::Fail;
    if (any({"crash", "hit", "collision", "explo", "break", "glass", "impact", "smash", "bump"}))
        return SoundKind::Crash;
    if (any({"transition"})) return SoundKind::Whoosh;  // "Menu transition" is a swish, not music
    if (any({"soundtrack", "music", "theme", "gameplay", "menu", "bgm", "track"})) return SoundKind::Music;
    if (any({"whoosh", "swoosh", "swish", "nitro", "boost", "slowmo", "slow", "near", "miss", "wind", "slide",
             "label"}))
        return SoundKind::Whoosh;
    if (any({"coin", "cash", "money", "reward", "unlock", "win", "complete", "success", "purchase", "buy",
             "fill", "counting", "points", "score", "gold", "level"}))
        return SoundKind::Reward;
    if (any({"beep", "count", "timer", "bomb", "tick", "clock"})) return SoundKind::Beep;
    if (any({"click", "button", "tap", "select", "toggle"})) return SoundKind::Click;
    if (any({"pop"})) return SoundKind::PopUp;
    return SoundKind::Blip;
}

// Indexed by the enum value: the names must stay in the order of SoundKind, and a new kind needs
// its entry at the same position.
const char* SoundKindName(SoundKind k) {
    static const char* names[] = {"engine", "horn",  "siren",  "music", "beep",    "whoosh", "crash",
                                  "click",  "popup", "reward", "fail",  "shutter", "blip"};
    return names[static_cast<int>(k)];
}

bool KindLoops(SoundKind k) {
    return k == SoundKind::Engine || k == SoundKind::Horn || k == SoundKind::Siren || k == SoundKind::Music;
}

float NaturalLength(SoundKind k) {
    switch (k) {
        case SoundKind::Engine:
            return 2.0f;
        case SoundKind::Horn:
            return 1.0f;
        case SoundKind::Siren:
            return 2.0f;
        case SoundKind::Music:
            return 16.0f;
        case SoundKind::Beep:
            return 0.18f;
        case SoundKind::Whoosh:
            return 0.6f;
        case SoundKind::Crash:
            return 0.9f;
        case SoundKind::Click:
            return 0.06f;
        case SoundKind::PopUp:
            return 0.18f;
        case SoundKind::Reward:
            return 0.6f;
        case SoundKind::Fail:
            return 1.0f;
        case SoundKind::Shutter:
            return 0.25f;
        case SoundKind::Blip:
            return 0.12f;
    }
    return 0.12f;
}

SynthClip Synthesize(const std::string& clipName, float lengthSeconds, int rate) {
    SynthClip c;
    c.rate = std::max(rate, 8000);
    c.kind = ClassifyClip(clipName);
    Noise noise(HashName(clipName));
    const bool loops = KindLoops(c.kind);
    // Zero, negative, NaN and infinite lengths count as not given, and so does anything up to a
    // millisecond.
    const bool given = lengthSeconds > 0.001f && std::isfinite(lengthSeconds);
    // A looping sound fills the clip's length; a one-shot is made at its own length and then fitted.
    const float made = loops && given ? std::min(lengthSeconds, 600.0f) : NaturalLength(c.kind);
    std::vector<float>& s = c.samples;
    s.assign(static_cast<size_t>(made * c.rate), 0.0f);
    switch (c.kind) {
        case SoundKind::Engine:
            EngineDrone(s, c.rate, made, noise);
            break;
        case SoundKind::Horn:
            Horn(s, c.rate, made);
            break;
        case SoundKind::Siren:
            Siren(s, c.rate, made);
            break;
        case SoundKind::Music:
            Music(s, c.rate, made, noise);
            break;
        case SoundKind::Beep:
            Tone(s, c.rate, 0, 880, made, 0.4f);
            break;
        case SoundKind::Whoosh:
            Whoosh(s, c.rate, noise);
            break;
        case SoundKind::Crash:
            Crash(s, c.rate, noise);
            break;
        case SoundKind::Click:
            Click(s, c.rate, noise);
            break;
        case SoundKind::PopUp:
            PopUp(s, c.rate);
            break;
        case SoundKind::Reward:
            // Notes 3, 7, 11 and 14 semitones above A4, started 0.1 s apart. Each lasts 0.25 s and
            // overlaps the next; the last ends at 0.55 s, inside the natural 0.6 s.
            for (int k = 0; k < 4; ++k)
                Tone(s, c.rate, k * 0.1f, NoteFrequency(3 + k * 4 - (k == 3 ? 1 : 0)), 0.25f, 0.25f);
            break;
        case SoundKind::Fail:
            // Notes 2, 5 and 8 semitones below A4; the first two leave 0.02 s of silence before
            // the next.
            for (int k = 0; k < 3; ++k)
                Tone(s, c.rate, k * 0.28f, NoteFrequency(-2 - k * 3), k == 2 ? 0.45f : 0.26f, 0.22f, true);
            break;
        case SoundKind::Shutter:
            Shutter(s, c.rate, noise);
            break;
        case SoundKind::Blip:
            Tone(s, c.rate, 0, 660, made, 0.3f);
            break;
    }
    // The cap of 600 s, also applied to loops above, limits a clip to 13,230,000 samples at 22050
    // Hz.
    if (!loops && given) FitLength(s, static_cast<size_t>(std::min(lengthSeconds, 600.0f) * c.rate), c.rate);
    // Overlapping Tone notes add up and some generators do not end in a tanh, so the range is
    // enforced here for all kinds.
    for (float& v : s)
        v = std::clamp(v, -1.0f, 1.0f);
    return c;
}

}  // namespace window
