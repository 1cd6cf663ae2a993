// The settings' volumes reach the window build's mixer: measured on what it writes out.
#if defined(LANEWEAVER_HAS_WINDOW)

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/window/AudioMixer.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioMixerGroup.h"
#include "game/foundation/AnimationBase.h"
#include "game/foundation/UserData.h"
#include "game/menus/GameSettings.h"
#include "tests/support/EngineTest.h"

namespace {

class SettingsMixTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        engine::AudioMixerGroup::Get(GameSettings::kMusicBus)->volume = 1;
        engine::AudioMixerGroup::Get(GameSettings::kEffectsBus)->volume = 1;
        EngineTest::TearDown();
    }
    engine::AudioSource* Play(const char* clipName) {
        auto* go = engine::GameObject::Create(clipName);
        auto* s = go->AddComponent<engine::AudioSource>();
        s->clip = engine::AudioClip::Register(clipName, 2.0f);
        s->loop = true;
        s->Play();
        return s;
    }
    // The loudest sample of 0.2 s of the mixer's output with only `source` playing.
    float Peak(engine::AudioSource* only, std::initializer_list<engine::AudioSource*> all) {
        for (auto* s : all)
            s->mute = s != only;
        Frames(1);
        return Mixed();
    }
    // The loudest sample of 0.2 s of what the mixer writes for what plays now.
    float Mixed() {
        window::ClipCache cache;
        window::AudioMixer mixer(48000);
        mixer.Update(window::CollectVoices(engine::AudioSystem::Get(), cache, window::FindEar()));
        std::vector<float> out(48000 / 5 * 2);
        mixer.Mix(out.data(), static_cast<int>(out.size() / 2));
        float peak = 0;
        for (float v : out)
            peak = std::max(peak, std::fabs(v));
        return peak;
    }
};

TEST_F(SettingsMixTest, MusicVolumeZeroSilencesTheSoundtrackButNotTheEffects) {
    auto* music = Play("RaceTheme_01");
    auto* horn = Play("Horn");
    GameSettings::Install();
    const float musicBefore = Peak(music, {music, horn});
    const float hornBefore = Peak(horn, {music, horn});
    ASSERT_GT(musicBefore, 0.01f);
    ASSERT_GT(hornBefore, 0.01f);

    GameSettings::SetMusicVolume(0);
    EXPECT_EQ(Peak(music, {music, horn}), 0.0f);
    EXPECT_NEAR(Peak(horn, {music, horn}), hornBefore, hornBefore * 0.05f);

    // Effects at half: the horn at half its level, the music still silent.
    GameSettings::SetSoundVolume(0.5f);
    EXPECT_NEAR(Peak(horn, {music, horn}), hornBefore * 0.5f, hornBefore * 0.05f);
    EXPECT_EQ(Peak(music, {music, horn}), 0.0f);
}

// An interface sound (here a popup's opening swish, played by request) takes the player's effect
// volume once, through the effects bus: at half volume it plays at half, not at a quarter.
TEST_F(SettingsMixTest, AnInterfaceSoundTakesTheEffectVolumeOnce) {
    engine::AudioClip::Register(engine::AudioManager::ClipNameOf(AnimationBase::kOpenSound), 1.0f);
    auto* popup = engine::GameObject::Create("Popup")->AddComponent<AnimationBase>();
    GameSettings::Install();
    auto opened = [&](float volume) {
        GameSettings::SetSoundVolume(volume);
        engine::AudioManager::StopAll();
        popup->Open();
        return Mixed();
    };
    const float full = opened(1);
    ASSERT_GT(full, 0.01f);
    for (float v : {0.5f, 0.25f})
        EXPECT_NEAR(opened(v), full * v, full * 0.05f) << "effect volume " << v;
    EXPECT_FLOAT_EQ(UserData::SoundVolume(), 0.25f);
}

}  // namespace

#endif
