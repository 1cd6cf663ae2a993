// Settings: each one saved, applied at once, and applied again after a restart over the same data.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/vehicle/MobileControls.h"
#include "game/foundation/SaveKeys.h"
#include "game/menus/GameSettings.h"
#include "game/race/KX_TrafficPooling.h"
#include "tests/support/EngineTest.h"

namespace {

// Checks that the saved preferences and the engine's live values stay in step. The tests change
// settings through GameSettings, then read the result from the controller, quality, audio, traffic
// and camera state. Much of that state is static, so it is set back to known values around each
// test, and once more after a restart to prove that Install brings it back from the saved data.
constexpr int kCameraScene = 241;

class SettingsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ForgetAppliedState();
        engine::SceneManager::RegisterScene(kCameraScene, "SettingsCamera", [](engine::Scene&) {
            auto* go = engine::GameObject::Create("Main Camera");
            go->tag = "MainCamera";
            // The camera starts at 1000, which is neither the 300 nor the 812 expected below, so
            // those readings can only come from the settings.
            go->AddComponent<engine::Camera>()->farClipPlane = 1000;
        });
    }
    void TearDown() override {
        ForgetAppliedState();
        EngineTest::TearDown();
    }
    // What a new process starts with, before the settings are applied.
    static void ForgetAppliedState() {
        engine::MobileControls::mobileController = engine::MobileController::TouchScreen;
        engine::QualitySettings::SetQualityLevel(2);
        engine::QualitySettings::antiAliasing = 2;
        // Shadows start on although a fresh install turns them off, so the first test can see the
        // default being applied.
        engine::QualitySettings::shadows = true;
        engine::AudioMixerGroup::Get(GameSettings::kMusicBus)->volume = 1;
        engine::AudioMixerGroup::Get(GameSettings::kEffectsBus)->volume = 1;
        KX_TrafficPooling::keepAhead = 400;
    }
    // Loads the scene anew on each call, so the reading comes from a camera created after the
    // setting was made.
    float FarPlane() {
        engine::SceneManager::LoadSceneNow(kCameraScene);
        return engine::Camera::main()->farClipPlane;
    }
    static float Bus(const char* name) { return engine::AudioMixerGroup::Get(name)->volume; }
};

TEST_F(SettingsTest, AFreshInstallAppliesTheDefaults) {
    GameSettings::Install();
    EXPECT_EQ(FarPlane(), 300);
    EXPECT_EQ(engine::MobileControls::mobileController, engine::MobileController::TouchScreen);
    EXPECT_TRUE(GameSettings::Effect(SaveKeys::kAntiAliasing));
    EXPECT_FALSE(GameSettings::Effect(SaveKeys::kShadows));
    EXPECT_FALSE(engine::QualitySettings::shadows);
    EXPECT_FLOAT_EQ(GameSettings::SoundVolume(), 1.0f);
    // The music setting and its bus have different scales: 0.1 here gives 1.0 on the bus, and 0.05
    // in the next test gives 0.5, ten times the setting.
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(Bus(GameSettings::kMusicBus), 1.0f);  // the soundtracks as composed
    // The default draw distance of 300 leaves this at 400, while 812 in the next test raises it to
    // 812.
    EXPECT_EQ(KX_TrafficPooling::keepAhead, 400);
}

TEST_F(SettingsTest, EverySettingSurvivesARestartAndIsAppliedAgain) {
    GameSettings::Install();
    int changes = 0;
    auto token = GameSettings::OnOptionsChanged.Add([&] { ++changes; });
    EXPECT_TRUE(GameSettings::SetControllerType(3));
    EXPECT_TRUE(GameSettings::SetQualityLevel(0));
    // Shadows on and anti-aliasing off are the opposite of a fresh install, so falling back to the
    // defaults after the restart would show.
    GameSettings::SetEffect(SaveKeys::kShadows, true);
    GameSettings::SetEffect(SaveKeys::kAntiAliasing, false);
    // The fraction is dropped: 812.7 reads back as 812.
    GameSettings::SetDrawDistance(812.7f);
    GameSettings::SetSoundVolume(0.4f);
    GameSettings::SetMusicVolume(0.05f);
    // The listener refers to a local counter, so it must be gone before the test ends. Seven
    // setter calls give seven notices.
    GameSettings::OnOptionsChanged.Remove(token);
    EXPECT_EQ(changes, 7);
    // Applied at once.
    EXPECT_EQ(engine::MobileControls::mobileController, engine::MobileController::Joystick);
    EXPECT_EQ(FarPlane(), 812);

    Frames(1);
    Restart();
    // The restart stays in the same process, so without this the old static values could pass for
    // restored ones.
    ForgetAppliedState();
    GameSettings::Install();
    EXPECT_EQ(GameSettings::ControllerType(), 3);
    EXPECT_EQ(engine::MobileControls::mobileController, engine::MobileController::Joystick);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(engine::QualitySettings::shadows);
    EXPECT_EQ(engine::QualitySettings::antiAliasing, 0);
    EXPECT_EQ(GameSettings::DrawDistance(), 812);
    EXPECT_EQ(FarPlane(), 812);
    EXPECT_EQ(KX_TrafficPooling::keepAhead, 812);
    EXPECT_FLOAT_EQ(Bus(GameSettings::kEffectsBus), 0.4f);
    EXPECT_FLOAT_EQ(Bus(GameSettings::kMusicBus), 0.5f);
}

TEST_F(SettingsTest, BadValuesAreRefusedOrKeptInRange) {
    GameSettings::Install();
    EXPECT_FALSE(GameSettings::SetControllerType(4));
    EXPECT_FALSE(GameSettings::SetQualityLevel(-1));
    // A refused value must not reach the store. Install writes no such key either, so its absence
    // proves the point.
    EXPECT_FALSE(engine::Prefs::HasKey(SaveKeys::kControllerType));
    GameSettings::SetDrawDistance(5);
    EXPECT_EQ(GameSettings::DrawDistance(), GameSettings::kMinDrawDistance);
    GameSettings::SetMusicVolume(7);
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 1.0f);

    // Saved values from elsewhere (an older build, a hand-edited store).
    engine::Prefs::SetInt(SaveKeys::kControllerType, 9);
    engine::Prefs::SetInt(SaveKeys::kDrawDistance, 100000);
    // Capturing starts before Apply so that the warnings for both bad values, 9 and 100000, are
    // counted.
    engine::LogCapture log;
    GameSettings::Apply();
    // An unknown controller falls back to the touch screen and is not moved to the nearest valid
    // value, 3, which is the joystick. The draw distance is limited instead.
    EXPECT_EQ(engine::MobileControls::mobileController, engine::MobileController::TouchScreen);
    EXPECT_EQ(FarPlane(), GameSettings::kMaxDrawDistance);
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 2);
}

}  // namespace
