// Buying a car: the cash, the ownership and the car to race change together and are on disk before
// anyone hears of the purchase.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/storage/Prefs.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/menus/GarageStore.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Prefs;

// Runs GarageStore::BuyCar over a save in a temporary folder and then reads the outcome through a
// second engine on the same folder, so a row passes on what reached the disk and not on what was
// in memory. Each row sets up cash, ownership and selection, saves them, attaches hooks that may
// throw, buys, and replaces the engine. A second test covers choosing a car without buying one.
// The hooks are static, so they carry over between rows and tests unless cleared.
class CarPurchaseTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // The table's listener holds references to that test's locals, so it must be gone before
        // another test can raise the event.
        GarageStore::logPurchase = nullptr;
        GarageStore::OnCarPurchased.Clear();
        EngineTest::TearDown();
    }
    // A new engine over `d` (each row starts from an empty save).
    void StartIn(const testsupport::TempDir& d) {
        // The old engine has to go first: assigning the new one directly would construct it while
        // the old one still exists.
        engine.reset();
        engine::EngineOptions o;
        o.dataDir = d.path().string();
        engine = std::make_unique<engine::Engine>(o);
    }
};

TEST_F(CarPurchaseTest, OnePurchaseTable) {
    enum class Fault { None, AnalyticsThrows, ListenerThrows };
    struct Row {
        const char* name;
        int car;
        int cashOverPrice;  // cash = price + this
        bool ownedBefore;
        Fault fault;
        PurchaseResult result;
    };
    const Row rows[] = {
        {"cash above the price", 2, 1, false, Fault::None, PurchaseResult::Bought},
        {"cash equal to the price", 2, 0, false, Fault::None, PurchaseResult::Bought},
        {"cash one below the price", 2, -1, false, Fault::None, PurchaseResult::NotEnoughCash},
        {"car already owned", 2, 100, true, Fault::None, PurchaseResult::AlreadyOwned},
        {"free first car", 0, 100, false, Fault::None, PurchaseResult::AlreadyOwned},
        {"index past the list", 99, 0, false, Fault::None, PurchaseResult::NoSuchCar},
        {"negative index", -1, 0, false, Fault::None, PurchaseResult::NoSuchCar},
        {"analytics fails", 2, 0, false, Fault::AnalyticsThrows, PurchaseResult::Bought},
        {"a listener fails", 2, 0, false, Fault::ListenerThrows, PurchaseResult::Bought},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::TempDir save;
        StartIn(save);
        // A negative price counts as zero here, so the rows with a bad index start with no cash
        // instead of a negative sum.
        const int price = std::max(0, GarageStore::CarPrice(row.car));
        if (row.ownedBefore) KX_API::UnlockVehice(row.car);
        KX_API::AddCurrency(price + row.cashOverPrice);
        GameData::SetSelectedPlayerCarIndex(0);
        Prefs::Save();
        const int cashBefore = KX_API::GetCurrency();

        bool savedWhenHeard = false;
        GarageStore::OnCarPurchased.Clear();
        GarageStore::logPurchase = nullptr;
        if (row.fault == Fault::AnalyticsThrows)
            GarageStore::logPurchase = [](const std::string&, const std::string&, int) {
                throw std::runtime_error("analytics down");
            };
        GarageStore::OnCarPurchased.Add([&](int) {
            // Noted before the throw below, so the row with the failing listener still proves that
            // the save came first.
            savedWhenHeard = Prefs::pendingChanges() == 0;
            if (row.fault == Fault::ListenerThrows) throw std::runtime_error("cut scene missing");
        });

        // An exception that escaped from either hook would fail the row here; both failing rows
        // still expect Bought.
        EXPECT_EQ(GarageStore::BuyCar(row.car), row.result);
        const bool bought = row.result == PurchaseResult::Bought;
        if (bought) {
            EXPECT_TRUE(savedWhenHeard);
        }

        StartIn(save);  // the process is gone without saving anything more
        EXPECT_EQ(KX_API::GetCurrency(), bought ? cashBefore - price : cashBefore);
        // The two bad indexes, 99 and -1, have no ownership to check.
        if (row.car >= 0 && row.car < 19) {
            // A price of zero means owned without a purchase, which is how the free car 0 passes
            // although nothing was bought.
            EXPECT_EQ(GarageStore::Owns(row.car), bought || row.ownedBefore || price == 0);
        }
        EXPECT_EQ(GameData::SelectedPlayerCarIndex(), bought ? row.car : 0);
        EXPECT_EQ(Prefs::GetInt("unlockedcars"), bought ? 1 : 0);
    }
}

TEST_F(CarPurchaseTest, OnlyAnOwnedCarIsSelectedForRacing) {
    GameData::SetSelectedPlayerCarIndex(0);
    EXPECT_FALSE(GarageStore::SelectCar(5));
    EXPECT_FALSE(GarageStore::SelectCar(42));
    EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 0);
    // Index 5 was refused above and is accepted below, so ownership alone makes the difference.
    KX_API::UnlockVehice(5);
    EXPECT_TRUE(GarageStore::SelectCar(5));
    Restart();
    EXPECT_EQ(GameData::SelectedPlayerCarIndex(), 5);
}

}  // namespace
