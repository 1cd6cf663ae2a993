// The fuel stock on a simulated wall clock: what start-up credits for the time since the last save,
// the countdown to the next unit, time away in the background, and a spend.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Application.h"
#include "engine/ui/UI.h"
#include "game/menus/FuelUI.h"
#include "game/menus/WallClock.h"
#include "tests/support/EngineTest.h"

namespace {

// Drives FuelUI on a simulated clock that starts at kNow, so time away can be given in exact
// seconds. A test that needs a past saves a stock and an anchor time, then calls MakeFuel, which
// runs one frame so that the display reads the save, credits the elapsed units and sets up the
// countdown. After that the tests move time on and compare stock, texts and saved values. The
// order is fixed: clock first, then the save, then the display.
constexpr int64_t kNow = 638'396'640'000'000'000;  // 2024-01-01 00:00:00 UTC
constexpr int64_t kSecond = WallClock::kTicksPerSecond;

class FuelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WallClock::UseSimulatedClock(kNow);
    }
    void TearDown() override {
        // The clock setting is static and would otherwise reach into the next test.
        WallClock::UseSystemClock();
        EngineTest::TearDown();
    }
    // A fuel display as the menu has one: icon, count with its animations, countdown text.
    FuelUI* MakeFuel(int interval = 60, bool iconAnimation = true) {
        auto* canvas = engine::Canvas::Create("Canvas");
        auto* rt = engine::RectTransform::Create("Fuel", canvas->transform());
        auto* fuel = rt->gameObject()->AddComponent<FuelUI>();
        fuel->refillTimeInSeconds = interval;
        auto* count = engine::RectTransform::Create("Count", rt);
        auto* text = count->gameObject()->AddComponent<engine::Text>();
        text->fontSize = 40;
        fuel->fuelTextUI = count->gameObject()->AddComponent<FuelTextUI>();
        fuel->timerText =
            engine::RectTransform::Create("Timer", rt)->gameObject()->AddComponent<engine::Text>();
        auto* icon = engine::RectTransform::Create("Icon", rt);
        fuel->iconFill = icon->gameObject()->AddComponent<engine::Image>();
        if (iconAnimation) {
            auto* anim = icon->gameObject()->AddComponent<engine::TweenAnimation>();
            anim->property = engine::TweenAnimation::Property::PunchScale;
            anim->toVector = {0.3f, 0.3f, 0};
            anim->duration = 0.5f;
            // Playing on enable would finish a punch that no spend had asked for and so call
            // OnFuelConsumed.
            anim->playOnEnable = false;
            // The end of the icon animation is what takes the unit, through this call by method
            // name; renaming the method breaks the spend without a compile error.
            anim->onComplete.AddCall(fuel, "OnFuelConsumed");
            fuel->_iconFillAnimation = anim;
        }
        // Start-up happens in this frame, so the fields above must be set before it and the caller
        // gets a display that has already credited its units.
        Frames(1);
        return fuel;
    }
    // Without an anchor the time key is left untouched, not cleared.
    static void Save(int stock, std::optional<std::string> anchor) {
        engine::Prefs::SetInt(FuelUI::FuelKey, stock);
        if (anchor) engine::Prefs::SetString(FuelUI::LastRefillTimeKey, *anchor);
    }
    // A negative argument gives a time in the future, which is how the rows with a clock set back
    // are made.
    static std::string Ago(double seconds) {
        return WallClock::Encode(kNow - static_cast<int64_t>(seconds * kSecond));
    }
};

TEST_F(FuelTest, TheSavedTimeRoundTripsAndBadTextReadsAsNoTime) {
    // The text is the tick count plus 2^62: 638396640000000000 + 4611686018427387904 =
    // 5250082658427387904. The bare tick count lacks that addition and is among the rejected texts
    // below.
    EXPECT_EQ(WallClock::Encode(kNow), "5250082658427387904");
    EXPECT_EQ(WallClock::Decode("5250082658427387904"), kNow);
    for (const char* bad : {"0", "-5", "garbage", "", "12abc", "638396640000000000"})
        EXPECT_FALSE(WallClock::Decode(bad)) << bad;
}

TEST_F(FuelTest, StartUpCreditsOneUnitPerIntervalSinceTheLastSave) {
    const struct {
        const char* what;
        int stock;
        std::string anchor;
        int interval;
        int expectStock;
        // Whole intervals become units and the rest shortens the countdown: 130 s at 60 s each
        // gives 2 units and 10 s over, so stock 4 becomes 6 with 50 s to go. Stock stops at 10, so
        // 600 s from stock 4 gives 10 and not 14. A time in the future or an unreadable one
        // credits nothing and starts a full interval.
        std::optional<int> expectDelay;  // none: full, no countdown
    } cases[] = {
        {"away 0 s", 4, Ago(0), 60, 4, 60},
        {"away 59 s", 4, Ago(59), 60, 4, 1},
        {"away 60 s", 4, Ago(60), 60, 5, 60},
        {"away 130 s", 4, Ago(130), 60, 6, 50},
        {"away 10 min", 4, Ago(600), 60, 10, std::nullopt},
        {"away 2 days", 0, Ago(2 * 86400), 60, 10, std::nullopt},
        {"clock set back an hour", 4, Ago(-3600), 60, 4, 60},
        {"clock set back, empty", 0, Ago(-130), 60, 0, 60},
        {"unparsable anchor", 4, "garbage", 60, 4, 60},
        {"interval 0 counts as 60 s", 4, Ago(130), 0, 6, 50},
        {"stock above the top", 12, Ago(0), 60, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // The anchors were computed from kNow, so the clock goes back to it for each row.
        WallClock::UseSimulatedClock(kNow);
        Save(c.stock, c.anchor);
        FuelUI* fuel = MakeFuel(c.interval);
        EXPECT_EQ(fuel->currentFuel, c.expectStock);
        EXPECT_EQ(fuel->SecondsToNextFuel(), c.expectDelay);
        EXPECT_EQ(engine::Prefs::GetInt(FuelUI::FuelKey), c.expectStock) << "saved at start-up";
        // Start-up also moves the anchor to the present; with the old anchor left in place, the
        // next start would credit the same time again.
        auto saved = WallClock::Decode(engine::Prefs::GetString(FuelUI::LastRefillTimeKey));
        ASSERT_TRUE(saved);
        EXPECT_NEAR(WallClock::SecondsBetween(kNow, *saved), 0, 0.1) << "the save time is now";
        EXPECT_EQ(fuel->timerText->text, c.expectDelay
                                             ? "Next fuel in: " + std::to_string(*c.expectDelay) + "s"
                                             : std::string("Fuel is full!"));
        EXPECT_FLOAT_EQ(fuel->iconFill->fillAmount(), c.expectStock / 10.0f);
    }
}

TEST_F(FuelTest, AFirstStartIsFullAndSavesNothing) {
    FuelUI* fuel = MakeFuel();
    EXPECT_EQ(fuel->currentFuel, 10);
    EXPECT_EQ(fuel->timerText->text, "Fuel is full!");
    EXPECT_FALSE(engine::Prefs::HasKey(FuelUI::LastRefillTimeKey));
}

TEST_F(FuelTest, TheCountdownRunsOnRealTimeAndAUnitComesASecondAfterOne) {
    // This start leaves stock 6 and 50 s on the countdown.
    Save(4, Ago(130));
    FuelUI* fuel = MakeFuel();
    engine::Time::SetTimeScale(0);  // the countdown does not stop with the game
    // 0.5 s remain, and the text rounds up to 1s.
    Seconds(49.5f);
    EXPECT_EQ(fuel->timerText->text, "Next fuel in: 1s");
    EXPECT_EQ(fuel->currentFuel, 6);
    Seconds(1);
    EXPECT_EQ(fuel->currentFuel, 7);
    EXPECT_EQ(engine::Prefs::GetInt(FuelUI::FuelKey), 7);
    EXPECT_EQ(fuel->timerText->text, "Next fuel in: 60s");
}

TEST_F(FuelTest, AWarmResumeCreditsTheTimeAwayFromWhereTheIntervalStood) {
    Save(4, Ago(0));
    FuelUI* fuel = MakeFuel();
    Seconds(20.2f);  // 40 s left on the running interval
    // About 39.8 s remain, rounded up to 40.
    ASSERT_EQ(fuel->SecondsToNextFuel(), 40);
    engine::Application::SetPaused(true);
    EXPECT_EQ(engine::Prefs::GetInt(FuelUI::FuelKey), 4) << "saved on the way out";
    WallClock::Advance(150);  // in the background: 40 s finish this unit, 110 s more give one and 50 s
    engine::Application::SetPaused(false);
    EXPECT_EQ(fuel->currentFuel, 6);
    EXPECT_EQ(engine::Prefs::GetInt(FuelUI::FuelKey), 6);
    // The delay tells the two ways of counting apart. A fresh interval begun at the pause would
    // also give 2 units for 150 s, but would leave 30 s; carrying on from the 20 s already run
    // leaves 10.
    EXPECT_EQ(fuel->SecondsToNextFuel(), 10);
}

TEST_F(FuelTest, ASpendTakesOneUnitWhenTheIconEndsAndHandsOnAfterThePulse) {
    FuelUI* fuel = MakeFuel();
    int starts = 0, ends = 0;
    fuel->OnConsumeFuelAction.Add([&] { ++starts; });
    fuel->OnConsumedFuelAction.Add([&] { ++ends; });
    fuel->ConsumeFuel();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(fuel->currentFuel, 10) << "taken at the end of the icon animation";
    // The icon animation lasts 0.5 s, so this passes its end but not that of the pulse that
    // follows.
    Seconds(0.6f);
    EXPECT_EQ(fuel->currentFuel, 9);
    EXPECT_EQ(engine::Prefs::GetInt(FuelUI::FuelKey), 9) << "saved when spent";
    EXPECT_EQ(ends, 0);
    Seconds(2.1f);  // the count pulses up and back, 1 s each way
    EXPECT_EQ(ends, 1);
    // A second spend during the countdown takes a unit but starts no second countdown.
    const auto left = fuel->SecondsToNextFuel();
    ASSERT_TRUE(left);
    fuel->ConsumeFuel();
    Seconds(3);
    EXPECT_EQ(fuel->currentFuel, 8);
    EXPECT_EQ(fuel->SecondsToNextFuel(), *left - 3);
}

TEST_F(FuelTest, ASpendWithoutFuelRaisesNothingAndWithoutAnIconAnimationStillEnds) {
    // With the anchor at the present, the 3 s waited below are far short of a 60 s interval, so no
    // unit arrives to make a spend possible.
    Save(0, Ago(0));
    FuelUI* empty = MakeFuel();
    int events = 0;
    empty->OnConsumeFuelAction.Add([&] { ++events; });
    empty->OnConsumedFuelAction.Add([&] { ++events; });
    engine::LogCapture log;
    EXPECT_FALSE(empty->CanConsume());
    empty->ConsumeFuel();
    Seconds(3);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(log.Contains("No fuel left to consume."));

    Restart();
    WallClock::UseSimulatedClock(kNow);
    Save(10, Ago(0));
    FuelUI* bare = MakeFuel(60, /*iconAnimation*/ false);
    int ends = 0;
    bare->OnConsumedFuelAction.Add([&] { ++ends; });
    bare->ConsumeFuel();
    // No icon animation delays the unit here, so the 2 s pulse alone fits in this wait.
    Seconds(2.5f);
    EXPECT_EQ(bare->currentFuel, 9);
    EXPECT_EQ(ends, 1);
}

}  // namespace
