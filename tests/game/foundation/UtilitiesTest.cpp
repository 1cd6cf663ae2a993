/*
 * Covers the small helpers for sound, buttons, message panels and persistent holders. Each fixture
 * builds the few objects its helper needs, then the tests act on it and step frames with a fixed
 * time step until timers, clips or tweens should have run out. Objects expected to vanish are
 * watched through Ref, which reads false after destruction. Pause state, time scale, clip registry
 * and scene registrations are set through static engine calls, so a test sets up what it depends
 * on itself.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/foundation/AudioManager_MM.h"
#include "game/foundation/KX_CreateAudioSource.h"
#include "game/foundation/KX_UIButtonSound.h"
#include "game/foundation/KX_UIInfoDisplayer.h"
#include "game/foundation/KX_UIKeyEnter.h"
#include "game/foundation/RemoteConfig.h"
#include "tests/support/EngineTest.h"

using engine::Vector3;

namespace {

// A power of two, so frame times add up without rounding error: 64 frames make exactly 1 s.
constexpr float kDt = 1.0f / 64;

class AudioSourceFactoryTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        owner = engine::GameObject::Create("Owner");
        // An owner away from the origin and turned by 90 degrees gives the placement checks
        // something to prove. With default values, a source left at the world origin would pass
        // them as well.
        owner->transform()->SetPosition({3, 1, -2});
        owner->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        // Two seconds long; the one-shot test below times its checks around this length.
        clip = engine::AudioClip::Make("Beep", 2);
    }
    engine::GameObject* owner = nullptr;
    engine::AudioClipPtr clip;
};

TEST_F(AudioSourceFactoryTest, DistancesDecideTwoDOrPositional) {
    struct Case {
        // Both distances at 0 mean a flat 2D source with blend 0. The row {0, 5} shows that a
        // maximum distance alone is enough to make the source fully positional.
        float minD, maxD, blend;
    } cases[] = {{0, 0, 0}, {2, 5, 1}, {0, 5, 1}};
    for (const auto& c : cases) {
        // The three flags at the end are loop, play at once, and remove after playing. Loop is on
        // and play is off here, so a swap of the two would be caught.
        auto* s = KX_CreateAudioSource::NewAudioSource(owner, "Src", c.minD, c.maxD, 0.7f, clip, true, false,
                                                       false);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->spatialBlend, c.blend) << c.minD << "," << c.maxD;
        EXPECT_FLOAT_EQ(s->minDistance, c.minD);
        EXPECT_FLOAT_EQ(s->maxDistance, c.maxD);
        EXPECT_FLOAT_EQ(s->dopplerLevel, 0);
        EXPECT_FLOAT_EQ(s->volume, 0.7f);
        EXPECT_EQ(s->clip, clip);
        EXPECT_TRUE(s->loop);
        EXPECT_FALSE(s->playOnAwake);
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST_F(AudioSourceFactoryTest, SourcesShareOneHolderPlacedAtTheOwner) {
    auto* a = KX_CreateAudioSource::NewAudioSource(owner, "A", 0, 0, 1, clip, false, true, false);
    auto* b = KX_CreateAudioSource::NewAudioSource(owner, "B", 0, 0, 1, clip, false, true, false);
    engine::Transform* holder = owner->transform()->Find("All Audio Sources");
    ASSERT_NE(holder, nullptr);
    // Still one child after two calls: the second call finds the holder made by the first and
    // reuses it.
    EXPECT_EQ(owner->transform()->childCount(), 1);
    EXPECT_EQ(a->transform()->parent(), holder);
    EXPECT_EQ(b->transform()->parent(), holder);
    EXPECT_EQ(holder->position(), owner->transform()->position());
    EXPECT_EQ(a->transform()->position(), owner->transform()->position());
    EXPECT_EQ(a->transform()->rotation(), owner->transform()->rotation());
    EXPECT_EQ(a->gameObject()->name(), "A");
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(a->playOnAwake);
}

TEST_F(AudioSourceFactoryTest, OneShotsRemoveThemselves) {
    // Both are Refs because the sources delete themselves during the test. The one without a clip
    // has no length to wait for, so it may not outlive its first frame.
    engine::Ref<engine::AudioSource> timed =
        KX_CreateAudioSource::NewAudioSource(owner, "Timed", 0, 0, 1, clip, false, true, true);
    engine::Ref<engine::AudioSource> noClip =
        KX_CreateAudioSource::NewAudioSource(owner, "NoClip", 0, 0, 1, nullptr, false, true, true);
    Frames(1, kDt);
    EXPECT_FALSE(noClip) << "without a clip: gone at the end of the frame";
    // With the frame above, about 1.92 s have passed, just short of the 2 s clip. The next 0.2 s
    // bring it to about 2.12 s, past the end.
    Seconds(1.9f, kDt);
    EXPECT_TRUE(timed);
    Seconds(0.2f, kDt);
    EXPECT_FALSE(timed) << "gone after the clip's length";
}

TEST_F(AudioSourceFactoryTest, NullOwnerIsAnError) {
    // Captures the log from here on, so the count covers just this call.
    engine::LogCapture cap;
    EXPECT_EQ(KX_CreateAudioSource::NewAudioSource(nullptr, "X", 0, 0, 1, clip, false, true, true), nullptr);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1);
}

TEST_F(AudioSourceFactoryTest, MixerGroupOverloadRoutesTheSource) {
    auto group = engine::AudioMixerGroup::Get("Effects");
    auto* s =
        KX_CreateAudioSource::NewAudioSource(group, owner, "Routed", 0, 0, 1, clip, false, false, false);
    EXPECT_EQ(s->outputAudioMixerGroup, group);
}

// ---- buttons ------------------------------------------------------------------------------------

class ButtonTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* canvas = engine::Canvas::Create("Canvas");
        auto* rt = engine::RectTransform::Create("Button", canvas->transform());
        rt->gameObject()->AddComponent<engine::Image>();
        button = rt->gameObject()->AddComponent<engine::Button>();
        sound = rt->gameObject()->AddComponent<KX_UIButtonSound>();
        // Counts clicks separately from the sound, so a click that plays nothing can still be seen
        // to have reached the button.
        button->onClick.AddListener([this] { ++clicks; });
    }
    // Kept out of SetUp so that a test can click while there is no main camera yet.
    void AddMainCamera() {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
    }
    // Goes through the event system instead of calling onClick, so both the sound component and
    // the counter react as they would to a real tap. The frame afterwards lets the result settle.
    void Click() {
        engine::EventSystem::Get().Click(button->gameObject());
        Frames(1, kDt);
    }
    engine::Button* button = nullptr;
    KX_UIButtonSound* sound = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClickSoundPlaysThroughAPausedListener) {
    // A quarter of a second long, so the source is still playing after the one frame in Click and
    // gone after the further 0.3 s.
    engine::AudioClip::Register("ButtonClick", 0.25f);
    AddMainCamera();
    engine::AudioListener::SetPause(true);
    Click();
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(sound->clickSound);
    EXPECT_TRUE(sound->clickSound->ignoreListenerPause);
    EXPECT_TRUE(sound->clickSound->isPlaying());
    EXPECT_FLOAT_EQ(sound->clickSound->volume, 1);
    EXPECT_FLOAT_EQ(sound->clickSound->spatialBlend, 0);
    EXPECT_EQ(sound->clickSound->gameObject()->name(), "ButtonClick");
    // Two levels up, because the source sits under a holder object, which in turn is a child of
    // the camera.
    EXPECT_EQ(sound->clickSound->transform()->parent()->parent(), engine::Camera::main()->transform());
    Seconds(0.3f, kDt);
    EXPECT_FALSE(sound->clickSound) << "a one-shot";
    // The pause and the clip registry are static state, so both are put back for the tests that
    // follow.
    engine::AudioListener::SetPause(false);
    engine::AudioClip::ClearRegistry();
}

TEST_F(ButtonTest, NoCameraOrNoClipPlaysNothing) {
    Click();
    EXPECT_FALSE(sound->clickSound) << "no main camera";
    AddMainCamera();
    // The camera now exists, so an empty clip registry is the one remaining reason for silence.
    engine::AudioClip::ClearRegistry();
    Click();
    EXPECT_FALSE(sound->clickSound) << "the click clip is not registered";
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, SubmitPressesTheButtonOncePerPressWhenATapWouldReachIt) {
    auto* key = button->gameObject()->AddComponent<KX_UIKeyEnter>();
    EXPECT_EQ(key->inputName, "Submit");
    // Holds the button for three frames, then spends one frame released. Without that last frame,
    // the next press would look like the same one still held and would not count.
    auto press = [&] {
        engine::Input::SetButton("Submit", true);
        Frames(3, kDt);
        engine::Input::SetButton("Submit", false);
        Frames(1, kDt);
    };
    press();
    EXPECT_EQ(clicks, 1) << "held down counts once";
    press();
    EXPECT_EQ(clicks, 2);

    // What a tap could not press, the key does not press either.
    button->interactable = false;
    press();
    EXPECT_EQ(clicks, 2) << "not interactable";
    button->interactable = true;
    // Created after the button under the same parent, so it is drawn on top, and at 4000 x 4000 it
    // covers the button completely. A tap would hit this image first.
    auto* cover = engine::RectTransform::Create("Dim", button->transform()->parent());
    cover->SetSizeDelta({4000, 4000});
    cover->gameObject()->AddComponent<engine::Image>();
    press();
    EXPECT_EQ(clicks, 2) << "covered by a popup's dim";
    cover->gameObject()->SetActive(false);
    // The block is registered under this test object as its key, and the removal below has to pass
    // the same key.
    engine::EventSystem::Get().AddInputBlock(this);
    press();
    EXPECT_EQ(clicks, 2) << "input blocked";
    engine::EventSystem::Get().RemoveInputBlock(this);
    press();
    EXPECT_EQ(clicks, 3);
}

// ---- message box --------------------------------------------------------------------------------

class InfoTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* root = engine::GameObject::Create("Info");
        box = root->AddComponent<KX_UIInfoDisplayer>();
        // Builds one panel with its text child and stores both in the box's fields. Each panel
        // starts hidden, so a panel found active later was opened by ShowInfo.
        auto panel = [&](const char* name, engine::Ref<engine::GameObject>& go,
                         engine::Ref<engine::Text>& text) {
            go = engine::GameObject::Create(name, root->transform());
            text = engine::GameObject::Create("Desc", go->transform())->AddComponent<engine::Text>();
            go->SetActive(false);
        };
        panel("NotEnoughMoney", box->notEnoughMoney, box->notEnoughMoneyDescText);
        panel("Reward", box->reward, box->rewardDescText);
        panel("Info", box->info, box->infoDescText);
    }
    KX_UIInfoDisplayer* box = nullptr;
};

TEST_F(InfoTest, InstanceFindsTheScenesBox) {
    EXPECT_EQ(KX_UIInfoDisplayer::Instance(), box);
}

TEST_F(InfoTest, EachMessageHidesEverything3SecondsAfterItsOwnStart) {
    using T = KX_UIInfoDisplayer::InfoType;
    box->ShowInfo("Not Enough Coins", "Need 500 more", T::NotEnoughMoney);
    EXPECT_TRUE(box->notEnoughMoney->activeSelf());
    EXPECT_EQ(box->notEnoughMoneyDescText->text, "Need 500 more");
    Seconds(2, kDt);
    // Shown 2 s into the first message. Its own timer would end at 5 s, so the reward panel being
    // hidden at 3 s can only be the work of the first timer.
    box->ShowInfo("", "Got 100", T::Rewarded);
    EXPECT_TRUE(box->reward->activeSelf());
    EXPECT_EQ(box->rewardDescText->text, "Got 100");
    // One frame past the 3 s mark of the first message, and just over 1 s into the second.
    Seconds(1 + kDt, kDt);
    EXPECT_FALSE(box->notEnoughMoney->activeSelf());
    EXPECT_FALSE(box->reward->activeSelf()) << "the first message's timer hides all panels";
}

TEST_F(InfoTest, TypesAndClosing) {
    using T = KX_UIInfoDisplayer::InfoType;
    box->ShowInfo("", "Note", T::Info);
    EXPECT_TRUE(box->info->activeSelf());
    EXPECT_EQ(box->infoDescText->text, "Note");
    // The value 7 matches no named type. The call must open neither of the other two panels, and
    // the Info panel opened before it is still up further down.
    box->ShowInfo("", "Odd", static_cast<T>(7));
    EXPECT_FALSE(box->notEnoughMoney->activeSelf());
    EXPECT_FALSE(box->reward->activeSelf());
    box->ShowInfo("", "Short", T::NotEnoughMoney);
    // Closes the panel for missing money and leaves the Info panel alone, although both were open.
    box->CloseInfo();
    EXPECT_FALSE(box->notEnoughMoney->activeSelf());
    EXPECT_TRUE(box->info->activeSelf()) << "the close button hides only its own panel";
    // Four seconds of frames would outlast the 3 s timer, but no game time passes at scale 0, so
    // the panel stays.
    engine::Time::SetTimeScale(0);
    Seconds(4, kDt);
    EXPECT_TRUE(box->info->activeSelf()) << "the timer runs on game time";
}

// ---- persistent holders -------------------------------------------------------------------------

class HolderTest : public testsupport::EngineTest {};

TEST_F(HolderTest, RemoteConfigLogsItsRecordAndSurvivesSceneLoads) {
    engine::SceneManager::RegisterScene(93, "HolderScene", [](engine::Scene&) {
        auto* rc = engine::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
        // Set after AddComponent has returned, yet the values appear in the logged record, so the
        // component writes its log later than its creation.
        rc->allConfigData.interstitialAd = 2;
        rc->allConfigData.rewardedAd = 1;
    });
    engine::SceneManager::RegisterScene(94, "Elsewhere", [](engine::Scene&) {});
    engine::LogCapture cap;
    engine::SceneManager::LoadSceneNow(93);
    ASSERT_GE(cap.entries().size(), 2u);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info,
                             "json:{\"appOpenAd\":0,\"bannerAd\":0,\"interstitialAd\":2,\"rewardedAd\":1}"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Fetching data..."));
    // The second scene creates no RemoteConfig, so an instance found afterwards, still holding the
    // 2, must be the one from the first scene.
    engine::SceneManager::LoadSceneNow(94);
    ASSERT_NE(RemoteConfig::Instance(), nullptr);
    EXPECT_EQ(RemoteConfig::Instance()->allConfigData.interstitialAd, 2);

    engine::CancellationSource never;
    // A task whose condition never comes true, which stands for a fetch still running. The token
    // is passed as a parameter, so the coroutine keeps its own copy; a capture would be lost with
    // the temporary lambda.
    auto pending = [](engine::CancellationToken t) -> engine::Task<> {
        co_await engine::WaitUntilTrue([] { return false; }, t);
    }(never.Token());
    RemoteConfig::Instance()->FetchComplete(pending);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Retrieval hasn't finished."));
    // Lets go of the unfinished task, as nothing is going to await it.
    pending.Forget();
}

TEST_F(HolderTest, MenuSoundPlayerReplacesWhatItPlays) {
    auto* go = engine::GameObject::Create("Menu Audio");
    auto* player = go->AddComponent<AudioManager_MM>();
    player->audiosource_menu = go->AddComponent<engine::AudioSource>();
    // Both clips last 5 s, so the first is still playing when the second is selected and has to be
    // replaced in the middle.
    auto first = engine::AudioClip::Make("First", 5);
    auto second = engine::AudioClip::Make("Second", 5);
    player->PlayAudio_Select(first);
    player->PlayAudio_Select(second);
    EXPECT_EQ(player->audiosource_menu->clip, second);
    EXPECT_TRUE(player->audiosource_menu->isPlaying());
    EXPECT_EQ(AudioManager_MM::Instance(), player);
    engine::SceneManager::RegisterScene(94, "Elsewhere", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow(94);
    EXPECT_EQ(AudioManager_MM::Instance(), player) << "it survives scene loads";
}

}  // namespace
