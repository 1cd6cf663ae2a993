// The window build's sound without a device: synthesised clips, distance attenuation, the mixer
// and how the engine's voices reach it.
#if defined(LANEWEAVER_HAS_WINDOW)

#include <gtest/gtest.h>

#include <cmath>

#include "app/window/AudioMixer.h"
#include "app/window/SoundSynth.h"
#include "engine/audio/Audio.h"
#include "game/foundation/KX_CreateAudioSource.h"
#include "tests/support/EngineTest.h"

using namespace window;

namespace {

TEST(WindowSoundSynthTest, ClipNamesPickSounds) {
    struct Case {
        const char* name;
        SoundKind kind;
    } cases[] = {
        {"Engine Sound", SoundKind::Engine},
        {"horn", SoundKind::Horn},
        {"PoliceSiren", SoundKind::Siren},
        {"GamePlay Soundtrack", SoundKind::Music},
        {"Main Menu Music 2", SoundKind::Music},
        {"popUpOpen", SoundKind::PopUp},
        {"ButtonClick", SoundKind::Click},
        {"mission fail sound", SoundKind::Fail},
        {"camera-shutter-6305", SoundKind::Shutter},
        {"SlowMoStart", SoundKind::Whoosh},
        {"NearMiss", SoundKind::Whoosh},
        {"Car Crash 3", SoundKind::Crash},
        {"BombTimer", SoundKind::Beep},
        {"New Level Unlock", SoundKind::Reward},
        {"zzz", SoundKind::Blip},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyClip(c.name), c.kind) << c.name;
}

TEST(WindowSoundSynthTest, ClipsHaveTheirLengthAndLoopsCloseSeamlessly) {
    const int rate = 22050;
    for (const char* name : {"Engine Sound", "horn", "siren", "GamePlay Soundtrack"}) {
        const SynthClip c = Synthesize(name, 3.0f, rate);
        SCOPED_TRACE(name);
        ASSERT_EQ(c.samples.size(), static_cast<size_t>(3.0f * rate));
        // The step from the last sample back to the first is no bigger than steps inside the clip.
        float biggestStep = 0;
        for (size_t i = 1; i < c.samples.size(); ++i)
            biggestStep = std::max(biggestStep, std::fabs(c.samples[i] - c.samples[i - 1]));
        EXPECT_LE(std::fabs(c.samples.front() - c.samples.back()), biggestStep + 1e-4f);
    }
    for (const char* name :
         {"ButtonClick", "Car Crash", "popUpOpen", "mystery", "coin", "fail", "beep", "whoosh"}) {
        SCOPED_TRACE(name);
        const SynthClip natural = Synthesize(name, 0, rate);
        EXPECT_EQ(natural.samples.size(), static_cast<size_t>(NaturalLength(natural.kind) * rate));
        const SynthClip fitted = Synthesize(name, 2.5f, rate);
        ASSERT_EQ(fitted.samples.size(), static_cast<size_t>(2.5f * rate));
        float peak = 0;
        for (float v : fitted.samples) {
            ASSERT_LE(std::fabs(v), 1.0f);
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.05f);                                           // audible
        EXPECT_EQ(Synthesize(name, 2.5f, rate).samples, fitted.samples);  // the same every start
    }
    // Nonsense lengths fall back to the natural length.
    EXPECT_EQ(Synthesize("beep", NAN, rate).samples.size(),
              static_cast<size_t>(NaturalLength(SoundKind::Beep) * rate));
    EXPECT_EQ(Synthesize("beep", -4, rate).samples.size(),
              static_cast<size_t>(NaturalLength(SoundKind::Beep) * rate));
}

TEST(WindowAudioMixerTest, DistanceGain) {
    struct Case {
        float d, min, max, gain;
    } cases[] = {
        {1, 2, 5, 1.0f},    {2, 2, 5, 1.0f},   {4, 2, 5, 0.5f},         {5, 2, 5, 0.4f},
        {7.5f, 2, 5, 0.2f}, {10, 2, 5, 0.0f},  {50, 2, 5, 0.0f},        {0, 0, 10, 1.0f},
        {5, 0, 10, 0.5f},   {12, 0, 10, 0.0f}, {30, 10, 100, 1.0f / 3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DistanceGain(c.d, c.min, c.max), c.gain, 1e-5) << c.d << " " << c.min << " " << c.max;
}

std::shared_ptr<ClipPcm> Constant(float value, size_t frames, int rate = 1000) {
    auto p = std::make_shared<ClipPcm>();
    p->data.assign(frames, value);
    p->rate = rate;
    return p;
}

MixVoice Voice(uint64_t id, std::shared_ptr<ClipPcm> pcm, float l, float r, bool loop = true) {
    MixVoice v;
    v.id = id;
    v.pcm = std::move(pcm);
    v.gainL = l;
    v.gainR = r;
    v.loop = loop;
    return v;
}

TEST(WindowAudioMixerTest, MixesGainsGlidesInAndFadesOutWhatGoesAway) {
    AudioMixer mixer(1000);
    mixer.Update({Voice(1, Constant(0.5f, 500), 1, 0), Voice(2, Constant(0.25f, 500), 0, 1)});
    std::vector<float> out(2 * 64);
    mixer.Mix(out.data(), 64);  // gains glide in over the first buffer
    EXPECT_LT(out[0], 0.5f);
    EXPECT_NEAR(out[2 * 63], 0.5f, 1e-5);
    mixer.Mix(out.data(), 64);
    EXPECT_NEAR(out[0], 0.5f, 1e-5);   // left: voice 1 only
    EXPECT_NEAR(out[1], 0.25f, 1e-5);  // right: voice 2 only
    // Voice 2 leaves the engine's list: it fades to nothing and is dropped.
    mixer.Update({Voice(1, Constant(0.5f, 500), 1, 0)});
    mixer.Mix(out.data(), 64);
    EXPECT_GT(out[1], 0.0f);
    EXPECT_NEAR(out[2 * 63 + 1], 0.0f, 1e-5);
    mixer.Mix(out.data(), 64);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    // Loud sums are held to the valid range.
    mixer.Update({Voice(1, Constant(0.9f, 500), 1, 1), Voice(3, Constant(0.9f, 500), 1, 1)});
    mixer.Mix(out.data(), 64);
    mixer.Mix(out.data(), 64);
    EXPECT_FLOAT_EQ(out[10], 1.0f);
}

std::shared_ptr<ClipPcm> Tone(float hz, int rate) {
    auto p = std::make_shared<ClipPcm>();
    for (int i = 0; i < rate; ++i)  // one second, a whole number of periods for the tones below
        p->data.push_back(0.5f * static_cast<float>(std::sin(6.283185307179586 * hz * i / rate)));
    p->rate = rate;
    return p;
}

// A source's low-pass filter takes away what lies above its cutoff and keeps what lies below; a
// high-pass the other way round. Measured as the loudness of the mixed samples of a steady tone.
TEST(WindowAudioMixerTest, ASourcesFiltersShapeItsMixedSamples) {
    constexpr int kRate = 8000;
    auto loudness = [&](float toneHz, float lowPassHz, float highPassHz) {
        AudioMixer mixer(kRate);
        MixVoice v = Voice(1, Tone(toneHz, kRate), 1, 1);
        v.lowPassHz = lowPassHz;
        v.highPassHz = highPassHz;
        mixer.Update({v});
        std::vector<float> out(2 * 800);
        for (int i = 0; i < 4; ++i)  // past the glide-in and the filters' settling
            mixer.Mix(out.data(), 800);
        double sum = 0;
        for (size_t i = 0; i < out.size(); i += 2)
            sum += out[i] * out[i];
        return std::sqrt(sum / 800);
    };
    const double plain = loudness(2000, 0, 0);
    EXPECT_NEAR(plain, 0.5 / std::sqrt(2.0), 0.01);
    struct Case {
        const char* what;
        float tone, lowPass, highPass;
        double least, most;  // of the plain loudness
    };
    const Case cases[] = {
        {"low-pass, tone far above", 2000, 100, 0, 0, 0.15},
        {"low-pass, tone far below", 20, 1000, 0, 0.95, 1.0},
        {"high-pass, tone far below", 20, 0, 1000, 0, 0.1},
        {"high-pass, tone far above", 2000, 0, 100, 0.9, 1.0},
        {"both, tone between", 400, 2000, 80, 0.75, 1.0},
    };
    for (const Case& c : cases) {
        const double ratio = loudness(c.tone, c.lowPass, c.highPass) / loudness(c.tone, 0, 0);
        EXPECT_GE(ratio, c.least) << c.what;
        EXPECT_LE(ratio, c.most) << c.what;
    }
}

TEST(WindowAudioMixerTest, CursorsFollowPitchHoldsEndsAndSeeks) {
    AudioMixer mixer(1000);
    auto clip = Constant(0.5f, 1000);  // one second
    MixVoice v = Voice(1, clip, 1, 1);
    v.pitch = 2;
    mixer.Update({v});
    std::vector<float> out(2 * 100);
    mixer.Mix(out.data(), 100);
    EXPECT_NEAR(mixer.CursorOf(1), 0.2, 1e-6);  // twice as fast
    // Held (paused or waiting): silent after the glide, the cursor stands.
    v.held = true;
    v.position = 0.2;
    mixer.Update({v});
    mixer.Mix(out.data(), 100);
    mixer.Mix(out.data(), 100);
    EXPECT_NEAR(mixer.CursorOf(1), 0.2, 1e-6);
    EXPECT_FLOAT_EQ(out[50], 0.0f);
    // A seek in the engine (far from our cursor) is followed; small drift is not.
    v.held = false;
    v.pitch = 1;
    v.position = 0.7;
    mixer.Update({v});
    EXPECT_NEAR(mixer.CursorOf(1), 0.7, 1e-6);
    v.position = 0.8;
    mixer.Update({v});
    EXPECT_NEAR(mixer.CursorOf(1), 0.7, 1e-6);
    // A one-shot ends at its last sample and is dropped.
    mixer.Update({Voice(9, Constant(0.5f, 50), 1, 1, false)});
    for (int i = 0; i < 3; ++i)
        mixer.Mix(out.data(), 100);
    EXPECT_EQ(mixer.CursorOf(9), -1);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    // Empty clips are not taken.
    mixer.Update({Voice(4, Constant(0.5f, 0), 1, 1)});
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

class WindowAudioVoicesTest : public testsupport::EngineTest {};

TEST_F(WindowAudioVoicesTest, EngineSourcesBecomeVoicesWithDistanceAndListenerPause) {
    auto clip = engine::AudioClip::Register("Engine Sound test", 2.0f);
    auto* earGo = engine::GameObject::Create("ear");
    earGo->AddComponent<engine::AudioListener>();
    auto make = [&](const char* name, engine::Vector3 pos) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* s = go->AddComponent<engine::AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->spatialBlend = 1;
        s->minDistance = 2;
        s->maxDistance = 50;
        s->Play();
        return s;
    };
    make("near", {1, 0, 0});
    make("far", {-20, 0, 0});
    Frames(2);
    ClipCache cache;
    auto voices = CollectVoices(engine::AudioSystem::Get(), cache, FindEar());
    ASSERT_EQ(voices.size(), 2u);
    const MixVoice& nearV = voices[0].gainR > voices[1].gainR ? voices[0] : voices[1];
    const MixVoice& farV = &nearV == &voices[0] ? voices[1] : voices[0];
    EXPECT_NEAR(nearV.gainR, 1.0f, 1e-4);  // inside the minimum distance, to the right
    EXPECT_LT(nearV.gainL, nearV.gainR);
    EXPECT_NEAR(farV.gainL, 0.1f, 1e-3);  // 2 / 20, to the left
    EXPECT_LT(farV.gainR, farV.gainL);
    EXPECT_TRUE(nearV.loop);
    EXPECT_EQ(nearV.pcm->frames(),
              static_cast<size_t>(2.0f * nearV.pcm->rate));  // synthesised to the clip's length
    EXPECT_EQ(cache.size(), 1u);                             // one clip, made once

    engine::AudioListener::SetPause(true);
    Frames(1);
    for (const MixVoice& v : CollectVoices(engine::AudioSystem::Get(), cache, FindEar()))
        EXPECT_TRUE(v.held);
    engine::AudioListener::SetPause(false);
}

// The filters the game adds to a source reach the mixer with its voice; a disabled one does not.
TEST_F(WindowAudioVoicesTest, ASourcesFiltersTravelWithItsVoice) {
    auto clip = engine::AudioClip::Register("Filter test", 1.0f);
    auto* go = engine::GameObject::Create("radio");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->loop = true;
    source->Play();
    engine::AudioLowPassFilter* low = KX_CreateAudioSource::NewLowPassFilter(source, 800);
    engine::AudioHighPassFilter* high = KX_CreateAudioSource::NewHighPassFilter(source, 120, 1);
    ASSERT_TRUE(low && high);
    EXPECT_EQ(go->GetComponent<engine::AudioLowPassFilter>(), low);
    EXPECT_EQ(KX_CreateAudioSource::NewLowPassFilter(nullptr, 800), nullptr);
    Frames(1);
    ClipCache cache;
    auto voices = CollectVoices(engine::AudioSystem::Get(), cache, FindEar());
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].lowPassHz, 800);
    EXPECT_FLOAT_EQ(voices[0].highPassHz, 120);
    high->SetEnabled(false);
    voices = CollectVoices(engine::AudioSystem::Get(), cache, FindEar());
    EXPECT_FLOAT_EQ(voices[0].highPassHz, 0) << "a disabled filter lets the sound through";
}

}  // namespace

#endif
