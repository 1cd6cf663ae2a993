/*
 * Checks which settings outlive the process and what the getters return for odd stored values.
 * Restart stands for a new run: values kept in preferences must come back after it, and values
 * held only in memory must return to their defaults. Other tests write bad numbers straight into
 * the preferences and read them through the getters, which correct the result without rewriting
 * what is stored. Each such problem is logged once per key and run, so every case starts with a
 * restart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "game/foundation/GameData.h"
#include "game/foundation/UserData.h"
#include "tests/game/foundation/FoundationTestSupport.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

// Adds nothing to the engine fixture and only gives these tests a suite name of their own.
class SavedStateTest : public testsupport::EngineTest {};

TEST_F(SavedStateTest, FreshInstallReadsDefaults) {
    EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 0);
    EXPECT_EQ(GameData::GarageSelectedPlayerCarIndex(), 0);
    EXPECT_FLOAT_EQ(UserData::SoundVolume(), 1.0f);
    // The two volumes have different defaults, so reading one through the key of the other would
    // show.
    EXPECT_FLOAT_EQ(UserData::MusicVolume(), 0.1f);
    EXPECT_EQ(UserData::TutorialComplete(), 0);
    EXPECT_EQ(UserData::WinCount(), 0);
    EXPECT_EQ(UserData::LoseCount(), 0);
    EXPECT_EQ(GameData::SelectedGameMode(), GameData::GameMode::CAREER);
    EXPECT_EQ(GameData::ObjectiveText(), "");
    EXPECT_EQ(GameData::EntryFeeAmount(), 0);
    EXPECT_FALSE(GameData::BringUserToPVPMode());
    EXPECT_FALSE(UserData::GoToLevelSelection());
    EXPECT_FALSE(UserData::TryNow());
    EXPECT_FALSE(UserData::LevelCompleted());
}

TEST_F(SavedStateTest, SavedSettersReachTheDiskAtTheEndOfTheFrame) {
    // The values differ from one another and from the defaults, so a setter that wrote to the
    // wrong key would be found.
    GameData::SetSelectedPlayerCarIndex(3);
    GameData::SetGarageSelectedPlayerCarIndex(5);
    UserData::SetSoundVolume(0.25f);
    UserData::SetMusicVolume(0.75f);
    UserData::SetTutorialComplete(2);
    UserData::SetWinCount(4);
    UserData::SetLoseCount(6);
    UserData::SaveInt("SomeInt", 11);
    UserData::SaveFloat("SomeFloat", 1.5f);
    GameData::SaveInt("OtherInt", 12);
    // One frame is the whole chance to save: the setters need not write at once, but the data must
    // be out when this frame ends.
    Frames(1);
    Restart();  // no quit, no save: a killed process
    EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 3);
    EXPECT_EQ(GameData::GarageSelectedPlayerCarIndex(), 5);
    EXPECT_FLOAT_EQ(UserData::SoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(UserData::MusicVolume(), 0.75f);
    EXPECT_EQ(UserData::TutorialComplete(), 2);
    EXPECT_EQ(UserData::WinCount(), 4);
    EXPECT_EQ(UserData::LoseCount(), 6);
    // Read directly from the preferences, which shows that the helpers store under exactly the
    // name they are given.
    EXPECT_EQ(Prefs::GetInt("SomeInt"), 11);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SomeFloat"), 1.5f);
    EXPECT_EQ(Prefs::GetInt("OtherInt"), 12);
}

TEST_F(SavedStateTest, MemoryValuesDoNotSurviveARestart) {
    GameData::SetObjectiveText("Pass 10 cars");
    GameData::SetSelectedGameMode(GameData::GameMode::PVP);
    GameData::SetSelectedPVPMode(GameData::PVPMode::RIDEORDIE);
    GameData::SetEntryFeeAmount(500);
    GameData::SetBringUserToPVPMode(true);
    UserData::SetGoToLevelSelection(true);
    UserData::SetTryNow(true);
    UserData::SetLevelCompleted(true);
    // Two values are confirmed before the restart, so that their defaults afterwards mean a reset
    // and not setters without effect.
    ASSERT_EQ(GameData::EntryFeeAmount(), 500);
    ASSERT_TRUE(UserData::TryNow());
    Restart();
    EXPECT_EQ(GameData::ObjectiveText(), "");
    EXPECT_EQ(GameData::SelectedGameMode(), GameData::GameMode::CAREER);
    EXPECT_EQ(GameData::EntryFeeAmount(), 0);
    EXPECT_FALSE(GameData::BringUserToPVPMode());
    EXPECT_FALSE(UserData::GoToLevelSelection());
    EXPECT_FALSE(UserData::TryNow());
    EXPECT_FALSE(UserData::LevelCompleted());
}

TEST_F(SavedStateTest, InTutorialBelowThree) {
    struct Case {
        // The limit lies between 2 and 3. A negative index also counts as in the tutorial, since
        // only the upper side is bounded.
        int index;
        bool inTutorial;
    } cases[] = {{-1, true}, {0, true}, {2, true}, {3, false}, {7, false}};
    for (const auto& c : cases) {
        UserData::SetTutorialComplete(c.index);
        EXPECT_EQ(UserData::InTutorial(), c.inTutorial) << "index " << c.index;
    }
}

TEST_F(SavedStateTest, VolumeOutsideItsRangeIsClampedAndLoggedOnceARun) {
    // Both ends of the range are valid and stay silent. Beyond them 7 reads as 1 and -2 as 0, and
    // NaN, which has no nearer end, reads as full volume.
    struct Case {
        float stored;
        float read;
        bool logged;
    } cases[] = {{0.5f, 0.5f, false}, {0.0f, 0.0f, false}, {1.0f, 1.0f, false},
                 {7.0f, 1.0f, true},  {-2.0f, 0.0f, true}, {NAN, 1.0f, true}};
    for (const auto& c : cases) {
        // Besides clearing the old state this begins a new run, so the once-only log line can
        // appear again for the next case.
        Restart();  // a new run
        // Written past the setter, because the point is what a getter does with a value that is
        // already stored.
        Prefs::SetFloat(UserData::kSoundVolumeKey, c.stored);
        Prefs::SetFloat(UserData::kMusicVolumeKey, c.stored);
        LogCapture cap;
        for (int read = 0; read < 50; ++read) {  // nearly every sound reads the effect volume
            ASSERT_FLOAT_EQ(UserData::SoundVolume(), c.read) << "stored " << c.stored;
            UserData::MusicVolume();
        }
        // Fifty reads of two keys may log only twice in total, once for each key.
        EXPECT_EQ(cap.Count(LogLevel::Error), c.logged ? 2 : 0) << "one line per key, stored " << c.stored;
        // NaN never equals itself, so that case is let through before the comparison.
        EXPECT_TRUE(std::isnan(c.stored) || Prefs::GetFloat(UserData::kSoundVolumeKey) == c.stored)
            << "the stored value is kept";
    }
}

TEST_F(SavedStateTest, CarIndexOutsideTheCarListReadsZeroAndIsLoggedOnceARun) {
    // Declared outside the loop, so the temporary folder stays the asset root through each restart
    // and is given back when the test ends.
    foundation_test::TempAssets assets;
    assets.Write(
        "KX_PlayerCars",
        nlohmann::json{{"cars", nlohmann::json::array({foundation_test::Car("A"), foundation_test::Car("B"),
                                                       foundation_test::Car("C")})}});
    // With three cars the valid indices are 0 to 2: 2 is the last that passes, and 3 is the first
    // that falls back to 0.
    struct Case {
        int stored;
        int read;
    } cases[] = {{2, 2}, {3, 0}, {-1, 0}, {250, 0}};
    for (const auto& c : cases) {
        Restart();
        Prefs::SetInt(GameData::kSelectedCarKey, c.stored);
        Prefs::SetInt(GameData::kGarageCarKey, c.stored);
        LogCapture cap;
        for (int read = 0; read < 3; ++read) {
            EXPECT_EQ(GameData::SelectedPlayerCarIndex(), c.read) << "stored " << c.stored;
            EXPECT_EQ(GameData::GarageSelectedPlayerCarIndex(), c.read) << "stored " << c.stored;
        }
        // Three rounds read both keys, six reads in all, yet a bad value gives just two lines.
        EXPECT_EQ(cap.Count("outside the car list"), c.read != c.stored ? 2 : 0)
            << "one line per key, stored " << c.stored;
        EXPECT_EQ(Prefs::GetInt(GameData::kSelectedCarKey), c.stored) << "the saved value is not rewritten";
    }
}

}  // namespace
