/*
 * Checks the coin and gold balances, the best scores and the car ownership that KX_API keeps in
 * Prefs. Tests usually write a starting value straight into Prefs, call KX_API, then compare the
 * stored value and the number of change events. Restart stands for a killed process, which shows
 * what had reached the disk by then. The ownership tests add a temporary asset folder with a car
 * list, since cars are addressed by their index in it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Core.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/UserData.h"
#include "tests/game/foundation/FoundationTestSupport.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using foundation_test::Car;

namespace {

class WalletTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counters belong to this fixture, so both handlers must be removed in TearDown.
        // Otherwise the static events would go on calling into a destroyed object.
        coinTok = KX_API::OnPlayerCoinsChanged.Add([this] { ++coinEvents; });
        goldTok = KX_API::OnPlayerGoldChanged.Add([this] { ++goldEvents; });
    }
    void TearDown() override {
        KX_API::OnPlayerCoinsChanged.Remove(coinTok);
        KX_API::OnPlayerGoldChanged.Remove(goldTok);
        EngineTest::TearDown();
    }
    engine::EventToken coinTok = 0, goldTok = 0;
    int coinEvents = 0, goldEvents = 0;
};

TEST_F(WalletTest, CashSpendNeedsTheBalance) {
    // Spending the whole balance is allowed, and so is spending 0 of 0. A spend of -10 is refused
    // although 50 covers it, and 0 is refused at a balance of -5 because the balance is lower than
    // the amount.
    struct Case {
        int balance, consume;
        bool ok;
        int after;
    } cases[] = {{100, 100, true, 0}, {100, 101, false, 100}, {0, 0, true, 0},
                 {100, 40, true, 60}, {50, -10, false, 50},   {-5, 0, false, -5}};
    for (const auto& c : cases) {
        // Written directly to Prefs, which raises no coin event, so the count below comes from the
        // spend alone.
        Prefs::SetInt(KX_API::kCurrencyKey, c.balance);
        coinEvents = 0;
        EXPECT_EQ(KX_API::ConsumeCurrency(c.consume), c.ok) << c.balance << " - " << c.consume;
        EXPECT_EQ(KX_API::GetCurrency(), c.after) << c.balance << " - " << c.consume;
        EXPECT_EQ(coinEvents, c.ok ? 1 : 0) << c.balance << " - " << c.consume;
    }
}

TEST_F(WalletTest, NegativeSpendsAreRefusedWithAnError) {
    Prefs::SetInt(KX_API::kCurrencyKey, 10);
    Prefs::SetInt(KX_API::kGoldKey, 10);
    LogCapture cap;
    EXPECT_FALSE(KX_API::ConsumeCurrency(-100));
    KX_API::ConsumeGold(-100);
    EXPECT_EQ(KX_API::GetCurrency(), 10);
    EXPECT_EQ(KX_API::GetGold(), 10);
    // One error from each of the two refused calls.
    EXPECT_EQ(cap.Count(LogLevel::Error), 2);
    EXPECT_EQ(coinEvents + goldEvents, 0);
}

// Unlike coins, gold can go below zero: 3 - 10 leaves -7. The two events are one for the add and
// one for the spend.
TEST_F(WalletTest, GoldSpendDoesNotTestTheBalance) {
    KX_API::AddGold(3);
    KX_API::ConsumeGold(10);
    EXPECT_EQ(KX_API::GetGold(), -7);
    EXPECT_EQ(goldEvents, 2);
}

TEST_F(WalletTest, SumsSaturateAtThe32BitLimits) {
    // Results beyond the int range stop at the limit: INT_MAX - 5 plus 10 gives INT_MAX instead of
    // wrapping to a negative number. The last row, 0 - INT_MAX, is one above INT_MIN and so must
    // come out unclamped.
    struct Case {
        const char* key;
        void (*op)(int);
        int start, amount, after;
    } cases[] = {
        {KX_API::kCurrencyKey, KX_API::AddCurrency, INT_MAX - 5, 10, INT_MAX},
        {KX_API::kCurrencyKey, KX_API::AddCurrency, INT_MIN + 5, -10, INT_MIN},
        {KX_API::kCurrencyKey, KX_API::AddCurrency, 100, -250, -150},
        {KX_API::kGoldKey, KX_API::AddGold, INT_MAX, INT_MAX, INT_MAX},
        {KX_API::kGoldKey, KX_API::AddGold, 7, -2, 5},
        {KX_API::kGoldKey, KX_API::ConsumeGold, INT_MIN + 1, 5, INT_MIN},
        {KX_API::kGoldKey, KX_API::ConsumeGold, 0, INT_MAX, -INT_MAX},
    };
    for (const auto& c : cases) {
        Prefs::SetInt(c.key, c.start);
        c.op(c.amount);
        EXPECT_EQ(Prefs::GetInt(c.key), c.after) << c.key << " " << c.start << " by " << c.amount;
    }
    // One event per row, three for coins and four for gold. The row that adds to a balance already
    // at INT_MAX raises its event too, though the value does not move.
    EXPECT_EQ(coinEvents, 3);
    EXPECT_EQ(goldEvents, 4);
}

TEST_F(WalletTest, WalletChangesReachTheDiskWithTheirFrame) {
    foundation_test::TempAssets assets;
    assets.Write("KX_PlayerCars", nlohmann::json{{"cars", nlohmann::json::array({Car("Hatch")})}});
    KX_API::AddCurrency(500);
    // No frame has ended since the add, so the 500 was not written yet.
    Restart();
    EXPECT_EQ(KX_API::GetCurrency(), 0) << "a kill inside the frame loses that frame";

    KX_API::AddCurrency(500);
    KX_API::AddGold(3);
    Frames(1);
    Restart();  // killed, no quit
    EXPECT_EQ(KX_API::GetCurrency(), 500);
    EXPECT_EQ(KX_API::GetGold(), 3);

    // A purchase: the spend and the car it bought are on the disk together.
    ASSERT_TRUE(KX_API::ConsumeCurrency(200));
    KX_API::UnlockVehice(0);
    Frames(1);
    Restart();
    EXPECT_EQ(KX_API::GetCurrency(), 300);
    EXPECT_TRUE(KX_API::OwnedVehicle(0));
}

TEST_F(WalletTest, HighScoresAreTheFourModeKeys) {
    // Missing keys read as 0. The distinct values 1 to 4 below then pin the order of the array.
    EXPECT_EQ(KX_API::GetHighScores(), (std::array<int, 4>{0, 0, 0, 0}));
    Prefs::SetInt("bestScoreOneWay", 1);
    Prefs::SetInt("bestScoreTwoWay", 2);
    Prefs::SetInt("bestScoreTimeAttack", 3);
    Prefs::SetInt("bestScoreBomb", 4);
    EXPECT_EQ(KX_API::GetHighScores(), (std::array<int, 4>{1, 2, 3, 4}));
}

class OwnershipTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        // Entries 0 and 2 share one template; entry 3 is malformed and has no car.
        assets.Write(
            "KX_PlayerCars",
            nlohmann::json{{"cars", nlohmann::json::array(
                                        {Car("Roadster"), Car("Coupe"), Car("Roadster"), {{"price", 5}}})}});
    }
    foundation_test::TempAssets assets;
};

TEST_F(OwnershipTest, OwnershipIsKeyedByTheTemplateName) {
    EXPECT_FALSE(KX_API::OwnedVehicle(0));
    KX_API::UnlockVehice(0);
    EXPECT_TRUE(Prefs::HasKey("RoadsterOwned"));
    EXPECT_EQ(Prefs::GetInt("RoadsterOwned"), 1);
    // The key is built from the template name, not from the longer display text.
    EXPECT_FALSE(Prefs::HasKey("Roadster displayOwned"));
    EXPECT_TRUE(KX_API::OwnedVehicle(0));
    EXPECT_TRUE(KX_API::OwnedVehicle(2)) << "same template, same ownership";
    EXPECT_FALSE(KX_API::OwnedVehicle(1));
}

TEST_F(OwnershipTest, BadIndicesAndEntriesWithoutACarAreLoggedAndOwnNothing) {
    // The list has four entries, so 4 is the first index past its end. Index 3 is in range, but
    // its entry names no car.
    for (int index : {-1, 4, 1000, 3}) {
        auto keysBefore = Prefs::Keys().size();
        LogCapture cap;
        KX_API::UnlockVehice(index);
        EXPECT_FALSE(KX_API::OwnedVehicle(index)) << index;
        EXPECT_EQ(Prefs::Keys().size(), keysBefore) << "nothing written for " << index;
        // At least one error each from the unlock and the ownership query.
        EXPECT_GE(cap.Count(LogLevel::Error), 2) << index;
    }
}

TEST_F(OwnershipTest, NoCarListMeansNothingOwned) {
    // Created after the fixture's folder and used in its place, so the list written in SetUp is
    // not found.
    foundation_test::TempAssets empty;  // a folder without the car list
    LogCapture cap;
    KX_API::UnlockVehice(0);
    EXPECT_FALSE(KX_API::OwnedVehicle(0));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "not loaded"));
}

}  // namespace
