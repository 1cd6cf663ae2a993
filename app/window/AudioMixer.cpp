/*
 * Turns the engine's playing voices into interleaved stereo samples. CollectVoices resolves each
 * voice to sample data through the clip cache and to left and right gains heard from the ear.
 * Update merges that list by id into lasting states, and Mix advances those states and sums them
 * into the output buffer. Update and Mix share the states without a lock of their own, so the
 * caller must keep them from overlapping.
 */
#include "app/window/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "app/window/SoundSynth.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFilters.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace window {

namespace {
constexpr int kFadeFrames = 256;
constexpr double kTwoPi = 6.283185307179586;

// The smoothing factor of a first-order stage with cutoff `hz` at `rate` samples a second.
float OnePole(float hz, int rate) {
    // A cutoff of 1000 Hz at 48000 gives 1 - exp(-0.131), about 0.123: each sample moves the stage
    // 12% of the way to its input. For positive cutoffs the factor stays between 0 and 1, so the
    // stage cannot overshoot.
    return static_cast<float>(1.0 - std::exp(-kTwoPi * static_cast<double>(hz) / rate));
}
}  // namespace

// Marks every state as gone first and clears the mark for each id still listed, so whatever is
// left marked fades out in Mix.
void AudioMixer::Update(std::vector<MixVoice> voices) {
    for (State& s : states_)
        s.gone = true;
    for (MixVoice& v : voices) {
        // Skipping happens before the lookup, so a known voice that loses its data stays marked as
        // gone. It also guarantees at least one frame, which the n - 1 in Mix relies on.
        if (!v.pcm || v.pcm->frames() == 0) continue;
        auto it =
            std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.v.id == v.id; });
        const double clipSeconds = static_cast<double>(v.pcm->frames()) / v.pcm->rate;
        if (it == states_.end()) {
            State s;
            // The cursor counts clip frames, not seconds, and is computed before v is moved away.
            // The gains of a new state start at zero, so the voice rises over its first buffer.
            s.cursor = std::clamp(v.position, 0.0, clipSeconds) * v.pcm->rate;
            s.v = std::move(v);
            states_.push_back(std::move(s));
            continue;
        }
        State& s = *it;
        s.gone = false;
        // Follow the engine's position when it jumped (a seek) or drifted far from ours.
        double ours = s.cursor / v.pcm->rate, theirs = v.position;
        // Positions in a loop are compared the short way round. In a 2 s clip, 1.95 s against 0.05
        // s differs by 1.9 directly but by 0.1 across the seam, so the cursor is left alone.
        if (v.loop && clipSeconds > 0) {
            theirs = std::fmod(theirs, clipSeconds);
            double d = std::fabs(ours - theirs);
            d = std::min(d, clipSeconds - d);
            if (d > 0.25) s.cursor = theirs * v.pcm->rate;
        } else if (std::fabs(ours - theirs) > 0.25 && !s.ended) {
            s.cursor = std::clamp(theirs, 0.0, clipSeconds) * v.pcm->rate;
        }
        // Must run before the assignment below, which overwrites the old clip pointer; a frame
        // count in one clip means nothing in another.
        if (s.v.pcm != v.pcm) s.cursor = std::clamp(theirs, 0.0, clipSeconds) * v.pcm->rate;
        s.v = std::move(v);
    }
}

double AudioMixer::CursorOf(uint64_t id) const {
    for (const State& s : states_)
        if (s.v.id == id) return s.cursor / s.v.pcm->rate;
    return -1;
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (State& s : states_) {
        const ClipPcm& pcm = *s.v.pcm;
        const size_t n = pcm.frames();
        const int ch = pcm.channels;
        const bool silent = s.v.held || s.ended;
        float targetL = silent || s.gone ? 0.0f : s.v.gainL, targetR = silent || s.gone ? 0.0f : s.v.gainR;
        // A gone voice fades within kFadeFrames, while other gain changes spread over the whole
        // buffer.
        const int ramp = s.gone ? std::min(frames, kFadeFrames) : frames;
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 and 48000 Hz output moves on by
        // about 0.459.
        const double step = static_cast<double>(s.v.pitch) * pcm.rate / rate_;
        if (s.v.held && std::fabs(s.curL) + std::fabs(s.curR) < 1e-6f) continue;
        const float lowA = s.v.lowPassHz > 0 ? OnePole(s.v.lowPassHz, rate_) : 0;
        const float highA = s.v.highPassHz > 0 ? OnePole(s.v.highPassHz, rate_) : 0;
        for (int i = 0; i < frames; ++i) {
            // Counting from i + 1 makes the ramp land on its target at its last frame: from 0 to
            // 0.8 over four frames gives 0.2, 0.4, 0.6, 0.8.
            const float t = i < ramp ? static_cast<float>(i + 1) / ramp : 1.0f;
            const float gl = s.curL + (targetL - s.curL) * t, gr = s.curR + (targetR - s.curR) * t;
            if (gl == 0 && gr == 0 && (silent || s.gone) && i >= ramp) break;
            if (s.ended) break;
            const size_t i0 = static_cast<size_t>(s.cursor);
            const float frac = static_cast<float>(s.cursor - static_cast<double>(i0));
            size_t i1 = i0 + 1;
            // The neighbour of the last frame is the first one in a loop, so the seam is
            // interpolated too; a one-shot repeats its last frame rather than read past the end.
            if (i1 >= n) i1 = s.v.loop ? 0 : n - 1;
            float l, r;
            if (ch == 1) {
                l = r = pcm.data[i0] + (pcm.data[i1] - pcm.data[i0]) * frac;
            } else {
                const float* a = &pcm.data[i0 * ch];
                const float* b = &pcm.data[i1 * ch];
                l = a[0] + (b[0] - a[0]) * frac;
                r = a[1] + (b[1] - a[1]) * frac;
            }
            // The filter memory lives in the state, so it carries on from one buffer to the next
            // without a step.
            if (lowA > 0) {
                s.lowL += lowA * (l - s.lowL);
                s.lowR += lowA * (r - s.lowR);
                l = s.lowL;
                r = s.lowR;
            }
            if (highA > 0) {
                // The high-pass is the input minus its own smoothed copy, leaving the fast
                // changes.
                s.hpL += highA * (l - s.hpL);
                s.hpR += highA * (r - s.hpR);
                l -= s.hpL;
                r -= s.hpR;
            }
            out[i * 2] += l * gl;
            out[i * 2 + 1] += r * gr;
            if (!s.v.held) {
                s.cursor += step;
                if (s.cursor >= static_cast<double>(n)) {
                    if (s.v.loop && n > 0) {
                        // Keeps the overshoot, so the loop stays in time: with 100 frames, 100.4
                        // becomes 0.4. The remainder also copes with a step longer than the clip.
                        s.cursor = std::fmod(s.cursor, static_cast<double>(n));
                    } else {
                        s.cursor = static_cast<double>(n - 1);
                        s.ended = true;
                    }
                }
            }
        }
        // The reached gains are the next buffer's starting point. A voice that ended during this
        // call still stores its full gain here, so the next Mix, whose target is zero, is the one
        // that removes it.
        s.curL = targetL;
        s.curR = targetR;
    }
    // Voices are summed without limit above, so the total is clipped only once, after the last of
    // them.
    for (size_t i = 0; i < static_cast<size_t>(frames) * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    std::erase_if(states_, [](const State& s) { return (s.gone || s.ended) && s.curL == 0 && s.curR == 0; });
}

std::shared_ptr<const ClipPcm> ClipCache::Get(const engine::AudioClip& clip) {
    // The same name with another length or sample count gets its own entry.
    const std::string key =
        clip.name + "#" + std::to_string(clip.length) + "#" + std::to_string(clip.samples.size());
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    auto pcm = std::make_shared<ClipPcm>();
    if (!clip.samples.empty() && clip.channels > 0 && clip.frequency > 0) {
        pcm->data = clip.samples;
        pcm->channels = std::min(clip.channels, 2);
        if (clip.channels > 2) {
            // Keep the first two channels.
            std::vector<float> two;
            // Takes whole frames only: 14 samples of 6 channels give two frames, and the last two
            // samples are dropped.
            for (size_t f = 0; f + clip.channels <= clip.samples.size(); f += clip.channels) {
                two.push_back(clip.samples[f]);
                two.push_back(clip.samples[f + 1]);
            }
            pcm->data = std::move(two);
        }
        pcm->rate = clip.frequency;
    } else {
        SynthClip s = Synthesize(clip.name, clip.length, synthRate_);
        pcm->data = std::move(s.samples);
        pcm->rate = s.rate;
        pcm->channels = 1;
    }
    return cache_[key] = pcm;
}

int ClipCache::Prepare() {
    int n = 0;
    for (const auto& name : engine::AudioClip::Names())
        if (auto c = engine::AudioClip::Find(name)) {
            Get(*c);
            ++n;
        }
    return n;
}

// With no engine, listener or camera the ear is not present, and CollectVoices then applies
// neither distance nor pan.
Ear FindEar() {
    Ear ear;
    if (!engine::Engine::TryCurrent()) return ear;
    const engine::Transform* t = nullptr;
    if (auto* l = engine::FindObjectOfType<engine::AudioListener>(false)) t = l->transform();
    if (!t)
        if (auto* c = engine::Camera::main()) t = c->transform();
    if (!t) return ear;
    ear.present = true;
    ear.position = t->position();
    ear.right = t->right();
    return ear;
}

// With distances 5 and 50, a source at 10 gets 0.5, at 50 gets 0.1, at 75 gets 0.05 and at 100
// nothing; both formulas give minD / maxD at maxD, so there is no jump.
float DistanceGain(float d, float minD, float maxD) {
    maxD = std::max(maxD, 0.01f);
    if (minD <= 0) return std::clamp(1.0f - d / maxD, 0.0f, 1.0f);
    if (d <= minD) return 1.0f;
    float g = minD / d;
    if (d > maxD) g = (minD / maxD) * std::clamp(1.0f - (d - maxD) / maxD, 0.0f, 1.0f);
    return std::clamp(g, 0.0f, 1.0f);
}

std::vector<MixVoice> CollectVoices(engine::AudioSystem& system, ClipCache& cache, const Ear& ear) {
    std::vector<MixVoice> out;
    for (const engine::AudioVoice& v : system.voices()) {
        if (!v.clip) continue;
        MixVoice m;
        m.id = v.id;
        m.pcm = cache.Get(*v.clip);
        m.loop = v.loop;
        m.position = v.time;
        m.held = system.IsHeld(v) || v.delay > 0;
        // A negative pitch becomes zero, since Mix has no handling for a cursor that runs below
        // the first frame.
        m.pitch = std::max(system.EffectivePitch(v), 0.0f);
        float gain = system.EffectiveVolume(v);
        float pan = 0;
        if (const engine::AudioSource* src = v.source.get(); src && src->spatialBlend > 0 && ear.present) {
            const float blend = std::clamp(src->spatialBlend, 0.0f, 1.0f);
            const engine::Vector3 to = src->transform()->position() - ear.position;
            const float d = to.magnitude();
            const float g = DistanceGain(d, src->minDistance, src->maxDistance);
            // Only the blended share is attenuated: blend 0.5 with distance gain 0.2 leaves 0.6 of
            // the volume.
            gain *= 1 - blend + blend * g;
            // The pan is how far the direction points along the ear's right, at most 0.8 either
            // way. Very near sources stay centred, which also avoids dividing by zero.
            if (d > 1e-3f) pan = engine::Vector3::Dot(to / d, ear.right) * blend * 0.8f;
        }
        if (const engine::AudioSource* src = v.source.get()) {
            const engine::AudioFilterCutoffs cut = engine::FilterCutoffsOf(*src->gameObject());
            m.lowPassHz = cut.lowPass;
            m.highPassHz = cut.highPass;
        }
        // Panning only lowers the far side: a pan of 0.8 gives 0.2 left and 1 right.
        m.gainL = gain * std::min(1.0f, 1.0f - pan);
        m.gainR = gain * std::min(1.0f, 1.0f + pan);
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace window
