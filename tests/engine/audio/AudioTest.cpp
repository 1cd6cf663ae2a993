/*
 * Plays sounds in two ways, by request name through the manager and by component through a source,
 * and checks the voices both leave in the shared audio system. A request name is first cut down to
 * its clip name, which is looked up in a static registry; the resulting handle then follows that
 * one sound. Time passes only when a test runs frames, so each check depends on the seconds run
 * before it. Registry, request log and listener state are shared as well, so clips are registered
 * afresh for each fixture test.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// A request name is the clip name, a hyphen and an identifier; SetUp registers the clips under the
// first part alone.
constexpr const char* kPopUpOpen = "popUpOpen-bd2bc65e-79c4-4f31-ae75-e6c734ce6f94";
constexpr const char* kSearching = "SEARCHING SOUND-199032ee-c24e-4d61-95ec-57ca2ee77427";

class AudioTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The registry is static, so clips from an earlier test could still be in it.
        AudioClip::ClearRegistry();
        AudioClip::Register("popUpOpen", 0.5f);
        AudioClip::Register("SEARCHING SOUND", 2.0f);
        AudioMixerGroup::Get("PopUp");
    }
    void TearDown() override {
        AudioClip::ClearRegistry();
        EngineTest::TearDown();
    }
    // Lengths are in seconds at pitch 1. The returned pointer is borrowed from its object and is
    // dead once that object is destroyed.
    AudioSource* Source(float length, bool loop = false) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->clip = AudioClip::Make("Engine", length);
        s->loop = loop;
        return s;
    }
};

// The tail is cut only if it is a full identifier of 8-4-4-4-12 hex digits; in all other cases the
// name is passed on whole, hyphens included.
TEST(AudioManagerNames, RequestNamesMapToTheirClipPart) {
    struct Case {
        const char* request;
        const char* clip;
    } cases[] = {
        {kPopUpOpen, "popUpOpen"},
        {"NEAR MISS SOUND 7-c3645a29-a163-48f2-9cb0-aa84f71ad34b", "NEAR MISS SOUND 7"},
        {"Menu transition-16997e13-1145-4e80-a2e1-02867d7ba6b1", "Menu transition"},
        {"ButtonClick", "ButtonClick"},  // no identifier
        {"Engine-1234", "Engine-1234"},  // not an identifier
        {"x-zz345678-1234-1234-1234-123456789012", "x-zz345678-1234-1234-1234-123456789012"},  // not hex
    };
    for (const Case& c : cases)
        EXPECT_EQ(AudioManager::ClipNameOf(c.request), c.clip) << c.request;
}

TEST_F(AudioTest, AManagerSoundPlaysOnRealTimeUntilItsClipEnds) {
    SoundHandle h = AudioManager::Play(kPopUpOpen, 0.8f, 1, 0, "PopUp");
    ASSERT_TRUE(h.valid());
    EXPECT_TRUE(h.isPlaying());
    // Refers into the live voice list, so it must not be read after the sound has ended.
    const AudioVoice& v = AudioSystem::Get().voices().front();
    EXPECT_EQ(v.group->name, "PopUp");
    EXPECT_FLOAT_EQ(AudioSystem::Get().EffectiveVolume(v), 0.8f);
    Time::SetTimeScale(0);  // sounds go on at time scale 0
    Seconds(0.4f);
    EXPECT_TRUE(h.isPlaying());
    EXPECT_NEAR(h.time(), 0.4f, 0.02f);
    // 0.6 s in all, past the clip's 0.5 s: the voice is removed, not just silent.
    Seconds(0.2f);
    EXPECT_FALSE(h.isPlaying());
    EXPECT_TRUE(AudioSystem::Get().voices().empty());
    h.Stop();  // stopping an ended sound is harmless

    // The log of requests outlasts the sound itself.
    ASSERT_EQ(AudioManager::requests().size(), 1u);
    const SoundRequest& r = AudioManager::requests()[0];
    EXPECT_EQ(r.clipName, "popUpOpen");
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
    EXPECT_EQ(r.mixerGroup, "PopUp");
    EXPECT_TRUE(r.played);
}

TEST_F(AudioTest, HandlesStopTheirSoundAndDelaysWait) {
    SoundHandle search = AudioManager::Play(kSearching);
    SoundHandle later = AudioManager::Play(kPopUpOpen, 1, 1, 0.25f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(later.time(), 0);
    // During its delay the sound already has a voice, which Find returns, but at volume 0 and time
    // 0.
    EXPECT_FLOAT_EQ(AudioSystem::Get().EffectiveVolume(*AudioSystem::Get().Find(later.id())), 0);
    Seconds(0.1f);
    EXPECT_GT(later.time(), 0);
    // A handle stops its own sound; the other plays on until StopAll.
    search.Stop();
    EXPECT_FALSE(search.isPlaying());
    EXPECT_TRUE(later.isPlaying());
    AudioManager::StopAll();
    EXPECT_FALSE(later.isPlaying());
    EXPECT_EQ(AudioManager::RequestCount(kSearching), 1);
}

TEST_F(AudioTest, UnknownClipsAndGroupsAreLogged) {
    LogCapture cap;
    SoundHandle none = AudioManager::Play("VS SOUND-b48345f0-1c4e-46bc-ac6c-b3e87f8d1b0b");
    // A failed request returns a handle that is not valid, yet may be used like any other.
    EXPECT_FALSE(none.valid());
    none.Stop();
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "no clip named \"VS SOUND\""));
    EXPECT_FALSE(AudioManager::requests().back().played);
    // An unknown group costs a warning, not the sound, unlike an unknown clip.
    SoundHandle h = AudioManager::Play(kPopUpOpen, 1, 1, 0, "Nowhere");
    EXPECT_TRUE(h.isPlaying());
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "no mixer group \"Nowhere\""));

    nlohmann::json catalog = nlohmann::json::parse(R"([{"name": "Horn", "length": 1.5}, {"name": ""},
        {"length": 2}, {"name": "Siren", "length": -1}, "junk"])");
    // Horn alone is accepted. An empty name, a missing name, a negative length and an entry that
    // is no object give one error each, and none of them ends the load.
    EXPECT_EQ(AudioClip::LoadCatalog(catalog), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error), 4);
    ASSERT_TRUE(AudioClip::Find("Horn"));
    EXPECT_FLOAT_EQ(AudioClip::Find("Horn")->length, 1.5f);
}

TEST_F(AudioTest, ListenerPauseHoldsGameSoundsButNotThoseThatIgnoreIt) {
    AudioSource* engineLoop = Source(10, true);
    AudioSource* click = Source(10);
    click->ignoreListenerPause = true;
    engineLoop->Play();
    click->Play();
    SoundHandle popup = AudioManager::Play(kSearching);  // interface sounds ignore the pause
    AudioListener::SetPause(true);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(engineLoop->time(), 0);
    EXPECT_TRUE(engineLoop->isPlaying());  // held, not stopped
    EXPECT_NEAR(click->time(), 0.5f, 0.02f);
    EXPECT_NEAR(popup.time(), 0.5f, 0.02f);
    AudioListener::SetPause(false);
    Seconds(0.5f);
    EXPECT_NEAR(engineLoop->time(), 0.5f, 0.02f);

    // Volume is clamped to the range's upper end of 1.
    AudioListener::SetVolume(3);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    Restart();  // the listener belongs to the engine: a new one starts unpaused
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(AudioTest, SourcePlaybackFollowsPitchLoopsAndItsObject) {
    AudioSource* s = Source(1);
    s->pitch = 0.5f;  // slow motion
    s->Play();
    Seconds(1.0f);
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
    EXPECT_TRUE(s->isPlaying());
    // 2.1 s at half speed is 1.05 s of clip, just over its length of 1.
    Seconds(1.1f);
    EXPECT_FALSE(s->isPlaying());  // played to its end

    AudioSource* loop = Source(1, true);
    loop->Play();
    Seconds(2.5f);
    EXPECT_TRUE(loop->isPlaying());
    // 2.5 s in a clip of 1 s: two full rounds and half of the third.
    EXPECT_NEAR(loop->time(), 0.5f, 0.02f);
    loop->Pause();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_TRUE(loop->isPaused());
    // Lifted first, so that the next check sees the effect of deactivation and not of the pause.
    loop->UnPause();
    loop->gameObject()->SetActive(false);  // disabling stops it
    EXPECT_FALSE(loop->isPlaying());
    loop->gameObject()->SetActive(true);  // and play on awake starts it again
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_FLOAT_EQ(loop->time(), 0);

    // The source's own clip has ended, so the one-shot alone makes it count as playing.
    s->PlayOneShot(AudioClip::Make("Click", 0.2f), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    Destroy(loop->gameObject());
    Destroy(s->gameObject());
    Frames(2);
    // Destroying the objects must end the loop, which would otherwise go on for good.
    EXPECT_TRUE(AudioSystem::Get().voices().empty());

    LogCapture cap;
    auto* silent = GameObject::Create("Silent")->AddComponent<AudioSource>();
    silent->Play();
    EXPECT_FALSE(silent->isPlaying());
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "has no clip"));
}

}  // namespace
