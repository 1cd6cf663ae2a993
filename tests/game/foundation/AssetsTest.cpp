/*
 * Checks the car list and the template settings as shipped, then with replacement JSON that is
 * missing, broken or partly malformed. Both are read through a cached Instance(): the list tries
 * again after a failed load, while the settings keep a failure until the engine restarts. A
 * replacement must therefore be written before the first successful access, since a loaded asset
 * is not read again. A wrongly shaped car list fails as a whole, but a bad entry only loses its
 * car, so the indices of the others hold. Settings with a missing or invalid field are rejected,
 * except that unusable layer names are merely logged.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Core.h"
#include "game/foundation/KX_MolvaneProperties.h"
#include "game/foundation/KX_PlayerCars.h"
#include "tests/game/foundation/FoundationTestSupport.h"

using engine::LogCapture;
using engine::LogLevel;
using foundation_test::Car;

namespace {

class AssetsTest : public testsupport::EngineTest {};

TEST_F(AssetsTest, ShippedCarListIsPlayable) {
    LogCapture cap;
    auto list = KX_PlayerCars::Instance();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 19);
    // The tutorial picks its car by a fixed index, which has to exist in the list.
    EXPECT_GT(list->count(), KX_PlayerCars::kTutorialCarIndex);
    std::set<std::string> templates;
    for (int i = 0; i < list->count(); ++i) {
        const auto& car = list->cars[i];
        char expected[32];
        // The names count from 1 with two digits: index 0 is PlayerCar_01 and index 18 is
        // PlayerCar_19.
        std::snprintf(expected, sizeof expected, "PlayerCar_%02d", i + 1);
        EXPECT_EQ(car.playerCar.name, expected);
        EXPECT_FALSE(car.vehicleName.empty()) << i;
        templates.insert(car.playerCar.name);
        if (i > 0) {
            // Prices must rise strictly, so two cars at the same price fail; top speeds may repeat
            // but not fall.
            EXPECT_GT(car.price, list->cars[i - 1].price) << "cheapest first, index " << i;
            EXPECT_GE(car.maxSpeed, list->cars[i - 1].maxSpeed) << i;
        }
    }
    // The set swallows duplicates, so a repeated name would leave fewer than 19.
    EXPECT_EQ(templates.size(), 19u) << "every car has its own ownership key";
    EXPECT_LE(list->cars[0].price, 5000);
    // A race pays a few thousand: the top car takes many races.
    EXPECT_GE(list->cars.back().price, 100 * 3000);
}

TEST_F(AssetsTest, ShippedTemplateSettingsLoad) {
    // The layer name must exist before the settings load, because that is when the name in the
    // JSON is turned into a mask. With layer 8 the mask becomes 1 << 8, that is 256.
    engine::LayerMask::SetLayerName(8, "TrafficCar");
    auto s = KX_MolvaneProperties::Instance();
    ASSERT_TRUE(s);
    EXPECT_GT(s->_minimumSpeedForHighSpeed, s->_minimumSpeedForGainScore);
    // Compared with the collision impulse in N s divided by 1000. A rear-end hit at 50 km/h closing
    // speed gives about 10,000 N s and a side nudge a few hundred: the line must lie between.
    EXPECT_GE(s->_minimumCollisionForGameOver * 1000, 2000);
    // Together the two bounds keep the stored value between 2 and 6.
    EXPECT_LE(s->_minimumCollisionForGameOver * 1000, 6000);
    EXPECT_FALSE(s->_1MMoneyForTesting) << "the test cash switch stays off in a release";
    EXPECT_EQ(s->trafficCarsLayer.value, 1 << 8);
    EXPECT_FALSE(s->buttonClickAudioClip.empty());
    EXPECT_FALSE(s->hornClip.empty());
    EXPECT_FALSE(s->mainMenuClips.empty());
    EXPECT_FALSE(s->gameplayClips.empty());
    for (int mp : {s->_totalDistanceMoneyMP, s->_totalNearMissMoneyMP, s->_totalOverspeedMoneyMP,
                   s->_totalOppositeDirectionMP})
        EXPECT_GT(mp, 0);
    // Layer names outlast this test, so the name is taken away again.
    engine::LayerMask::SetLayerName(8, "");
}

// A failed load is not remembered, but a successful one is: the first access finds no file, the
// second finds one car, and the later file with two cars is ignored.
TEST_F(AssetsTest, AMissingCarListIsRetriedOnTheNextAccess) {
    foundation_test::TempAssets assets;
    {
        LogCapture cap;
        EXPECT_FALSE(KX_PlayerCars::Instance());
        EXPECT_GE(cap.Count(LogLevel::Error), 1);
    }
    assets.Write("KX_PlayerCars", nlohmann::json{{"cars", nlohmann::json::array({Car("A")})}});
    // The file is already there at this point, so an empty result shows that Cached() only reports
    // what an earlier Instance() loaded.
    EXPECT_FALSE(KX_PlayerCars::Cached()) << "reading the cache does not load";
    auto list = KX_PlayerCars::Instance();
    ASSERT_TRUE(list);
    EXPECT_EQ(KX_PlayerCars::Cached(), list);
    assets.Write("KX_PlayerCars", nlohmann::json{{"cars", nlohmann::json::array({Car("A"), Car("B")})}});
    EXPECT_EQ(KX_PlayerCars::Instance()->count(), 1) << "loaded once, then cached";
}

// The settings are asked for every frame: a missing or broken file is read and reported once per
// engine, not on every use.
TEST_F(AssetsTest, MissingOrBrokenTemplateSettingsAreReportedOnce) {
    // Null stands for writing no file. The other two fail differently: one does not parse, the
    // other is valid JSON but not an object.
    for (const char* text : {static_cast<const char*>(nullptr), "{ not json", "[1, 2, 3]"}) {
        SCOPED_TRACE(text ? text : "missing");
        // A failure is kept for the life of the engine, so without a restart the second and third
        // text would not be read.
        Restart();
        foundation_test::TempAssets assets;
        if (text) assets.WriteText(KX_MolvaneProperties::kResourceName, text);
        LogCapture cap;
        for (int i = 0; i < 100; ++i)
            EXPECT_FALSE(KX_MolvaneProperties::Instance());
        // A hundred calls may leave two lines at most, so a report on every use would fail at
        // once.
        EXPECT_LE(cap.Count(LogLevel::Error), 2) << "reported once";
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "Template settings could not be loaded"));
        auto shipped = foundation_test::TempAssets::Shipped(KX_MolvaneProperties::kResourceName);
        // Puts a good file in place of the bad one. The settings still stay empty, which shows
        // that the failure itself is cached.
        assets.WriteText(KX_MolvaneProperties::kResourceName, shipped);
        EXPECT_FALSE(KX_MolvaneProperties::Instance()) << "not read again in this engine";
        Restart();
        EXPECT_TRUE(KX_MolvaneProperties::Instance()) << "a new engine reads it again";
    }
}

// No restart is needed between the texts: a failed list is not cached, so the next Instance()
// reads the file just written. The fourth text has a valid car array, yet a mistyped field beside
// it is enough to fail the list.
TEST_F(AssetsTest, CarListShapeErrorsFailTheWholeList) {
    foundation_test::TempAssets assets;
    for (const char* text :
         {"[1, 2]", "{\"cars\": 5}", "{}", "{\"cars\": [], \"bombedVehicleForBombMode\": 3}", "{ not json"}) {
        assets.WriteText("KX_PlayerCars", text);
        LogCapture cap;
        EXPECT_FALSE(KX_PlayerCars::Instance()) << text;
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "KX_PlayerCars")) << text;
    }
}

// Saved and passed car indices refer to positions in the list, so a bad entry may not be removed.
// It stays in place with an empty playerCar, and the last good entry keeps index 9.
TEST_F(AssetsTest, BadCarEntriesKeepTheirPlaceWithoutACar) {
    foundation_test::TempAssets assets;
    nlohmann::json cars = {
        Car("Good1"),
        {{"playerCar", "Reverse"}, {"maxSpeed", -1e9}},  // stats no car can drive with
        {{"playerCar", "Glue"}, {"maxHandling", 1e9}},
        {{"playerCar", "Anchor"}, {"maxBraking", -1}},
        {{"playerCar", "Null"}, {"vehicleName", nullptr}},  // a name that is none
        {{"playerCar", 7}},                                 // not a name
        "just text",                                        // not an entry
        {{"playerCar", "Pricey"}, {"price", -100}},         // negative price
        {{"playerCar", "Good2"}, {"maxSpeed", "fast"}},     // mistyped stat
        {{"playerCar", "Defaults"}},                        // everything else from a new entry
    };
    assets.Write("KX_PlayerCars", nlohmann::json{{"cars", cars}});
    LogCapture cap;
    auto list = KX_PlayerCars::Instance();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 10) << "indices of the good entries stay";
    EXPECT_EQ(list->cars[0].playerCar.name, "Good1");
    // Indices 1 to 8 are the bad entries; 0 and 9 frame them.
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(list->cars[i].playerCar.empty()) << i;
    // Eight entries are bad: the first five get a line of their own and the remaining three go
    // into one count.
    EXPECT_EQ(cap.Count("is malformed"), 5) << "five lines, then the rest summed up";
    // These stats belong to entries 1 to 3, so their lines fall within the first five and are not
    // summed up.
    for (const char* stat : {"\"maxSpeed\" -1e+09 is outside", "\"maxHandling\" 1e+09 is outside",
                             "\"maxBraking\" -1 is outside"})
        EXPECT_TRUE(cap.Contains(LogLevel::Error, stat)) << stat;
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Car list: 3 more entries are malformed"));
    // This entry gives nothing but a name, so its values are those of a newly made entry. A
    // missing field is thus no error, unlike a mistyped one.
    const auto& d = list->cars[9];
    EXPECT_EQ(d.vehicleName, "");
    EXPECT_FLOAT_EQ(d.maxSpeed, 200);
    EXPECT_FLOAT_EQ(d.maxHandling, 4);
    EXPECT_FLOAT_EQ(d.maxBraking, 4);
    EXPECT_FALSE(d.unlocked);
    EXPECT_EQ(d.price, 25000);
}

// A list of many broken entries writes a few lines and one count, not a line per entry.
TEST_F(AssetsTest, AHugeBrokenCarListSumsUpItsWarnings) {
    foundation_test::TempAssets assets;
    nlohmann::json cars = nlohmann::json::array();
    for (int i = 0; i < 2000; ++i)
        cars.push_back(i % 2 ? nlohmann::json{{"playerCar", 7}} : Car("Unregistered" + std::to_string(i)));
    assets.Write("KX_PlayerCars", nlohmann::json{{"cars", cars}});
    LogCapture cap;
    auto list = KX_PlayerCars::Instance();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 2000);
    // Five lines and one count for each kind make 12, so 20 leaves some room without allowing a
    // line per entry.
    EXPECT_LE(cap.entries().size(), 20u);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Car list: 995 more entries are malformed"));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning,
                             "Car list: 995 more entries name a car that is not a registered prefab"));
}

// The race drives the wanted car when it can, else the first entry that has a car; the app asks
// whether there is any before it starts a race.
TEST_F(AssetsTest, TheFirstUsableCarStandsInForOneThatCannotBeSpawned) {
    // Registered once before the loop; the prefabs have to remain known across the restarts inside
    // it.
    engine::Prefabs::Register({"UsableA", [](engine::GameObject&) {}});
    engine::Prefabs::Register({"UsableB", [](engine::GameObject&) {}});
    struct Case {
        const char* what;
        nlohmann::json cars;
        int wanted, raced;
    };
    // Its prefab is registered, so only the negative price makes it unusable.
    const nlohmann::json broken = {{"playerCar", "UsableA"}, {"price", -1}};
    // raced is the index expected back, with -1 for none. A wanted index of 7 in a list of two is
    // not an error here: the search falls back to the first usable car, index 0.
    const Case cases[] = {
        {"the wanted car", {Car("UsableA"), Car("UsableB")}, 1, 1},
        {"car 0 broken", {broken, Car("UsableB")}, 0, 1},
        {"an index past the end", {Car("UsableA"), Car("UsableB")}, 7, 0},
        {"an unregistered car", {Car("Nowhere"), Car("UsableB")}, 0, 1},
        {"no usable car", {broken, Car("Nowhere")}, 0, -1},
        {"an empty list", nlohmann::json::array(), 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A list that loaded stays cached, so the next case needs a new engine to read its own
        // file.
        Restart();
        foundation_test::TempAssets assets;
        assets.Write("KX_PlayerCars", nlohmann::json{{"cars", c.cars}});
        auto list = KX_PlayerCars::Instance();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->UsableIndex(c.wanted), c.raced);
        // Must agree with UsableIndex: true exactly when some entry can be raced, whatever index
        // was wanted.
        EXPECT_EQ(KX_PlayerCars::HasUsableCar(), c.raced >= 0);
    }
    // Drops the list of the last case; otherwise the cached one would answer instead of the
    // missing file.
    Restart();
    foundation_test::TempAssets none;
    EXPECT_FALSE(KX_PlayerCars::HasUsableCar()) << "no car list at all";
}

// An unknown prefab does not make the entry malformed: it keeps its name, gets a warning, and
// get() gives null until the prefab is registered.
TEST_F(AssetsTest, UnregisteredTemplatesAreLoggedAndResolveOnceRegistered) {
    foundation_test::TempAssets assets;
    assets.Write("KX_PlayerCars",
                 nlohmann::json{{"cars", nlohmann::json::array({Car("StandInCar"), Car("LateCar")})}});
    engine::Prefabs::Register({"StandInCar", [](engine::GameObject&) {}});
    LogCapture cap;
    auto list = KX_PlayerCars::Instance();
    ASSERT_TRUE(list);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "\"LateCar\", which is not a registered prefab"));
    EXPECT_FALSE(cap.Contains("\"StandInCar\", which"));
    ASSERT_NE(list->cars[0].playerCar.get(), nullptr);
    EXPECT_EQ(list->cars[0].playerCar.get()->name, "StandInCar");
    EXPECT_EQ(list->cars[1].playerCar.get(), nullptr);
    engine::Prefabs::Register({"LateCar", [](engine::GameObject&) {}});
    // The same list object now resolves the car without being loaded again, so the lookup is made
    // by name at the time of get().
    EXPECT_NE(list->cars[1].playerCar.get(), nullptr);
}

// The two checks answer a bad index differently: GetCar gives null, which the caller must handle,
// while CheckedIndex gives 0. The text passed in heads the log line and tells which caller was
// wrong.
TEST_F(AssetsTest, IndexChecksLogAndFallBack) {
    foundation_test::TempAssets assets;
    assets.Write("KX_PlayerCars", nlohmann::json{{"cars", nlohmann::json::array({Car("A"), Car("B")})}});
    auto list = KX_PlayerCars::Instance();
    ASSERT_TRUE(list);
    LogCapture cap;
    EXPECT_EQ(list->GetCar(1)->playerCar.name, "B");
    EXPECT_EQ(list->CheckedIndex(1), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    EXPECT_EQ(list->GetCar(2, "race spawn"), nullptr);
    EXPECT_EQ(list->CheckedIndex(-1, "garage"), 0);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "race spawn: car index 2"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "garage: car index -1"));
}

// Works on FromJson directly, so neither files nor the cache are involved and many variants can be
// tried in one engine.
TEST_F(AssetsTest, TemplateSettingsNeedEveryField) {
    auto shipped = engine::Resources::LoadJson(KX_MolvaneProperties::kResourceName);
    ASSERT_TRUE(shipped);
    std::string error;
    ASSERT_TRUE(KX_MolvaneProperties::FromJson(*shipped, error)) << error;
    // Takes out one field at a time from the shipped settings. The error must name that field, so
    // that a broken file can be mended from the log alone.
    for (const auto& [key, value] : shipped->items()) {
        auto without = *shipped;
        without.erase(key);
        error.clear();
        EXPECT_FALSE(KX_MolvaneProperties::FromJson(without, error)) << key;
        EXPECT_NE(error.find(key), std::string::npos) << error;
    }
    // The values break different rules: 60.5 is not whole, 5000000000 is beyond a 32-bit int, -40
    // is negative, one colour has three components and another a component of 2, the clips are
    // text instead of a list, and a layer is given by number instead of name.
    struct Case {
        const char* key;
        nlohmann::json value;
    } bad[] = {{"_tiltCamera", 1},
               {"_minimumSpeedForGainScore", 60.5},
               {"_minimumSpeedForGainScore", 5000000000LL},
               {"_totalNearMissMoneyMP", -40},
               {"_defaultBodyColor", nlohmann::json::array({1, 0, 0})},
               {"_defaultBodyColor", nlohmann::json::array({1, 0, 2, 1})},
               {"gameplayClips", "RaceTheme"},
               {"trafficCarsLayer", nlohmann::json::array({8})}};
    for (const auto& c : bad) {
        auto j = *shipped;
        j[c.key] = c.value;
        // Emptied so that the key found below comes from this attempt and not from the one before.
        error.clear();
        EXPECT_FALSE(KX_MolvaneProperties::FromJson(j, error)) << c.key << " = " << c.value.dump();
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
    }
}

// A layer problem is logged but does not fail the settings. An unknown name leaves the mask 0; two
// names give both bits, 512 + 1024 = 1536, along with an error.
TEST_F(AssetsTest, TrafficLayerNamesResolveAgainstTheProjectLayers) {
    auto shipped = engine::Resources::LoadJson(KX_MolvaneProperties::kResourceName);
    ASSERT_TRUE(shipped);
    foundation_test::TempAssets assets;
    engine::LayerMask::SetLayerName(9, "Cars");
    engine::LayerMask::SetLayerName(10, "MoreCars");
    struct Case {
        nlohmann::json names;
        int mask;
        const char* error;
    } cases[] = {{nlohmann::json::array({"Cars"}), 1 << 9, nullptr},
                 {nlohmann::json::array({"NoSuchLayer"}), 0, "\"NoSuchLayer\" is not a layer"},
                 {nlohmann::json::array({"Cars", "MoreCars"}), (1 << 9) | (1 << 10), "more than one layer"}};
    for (const auto& c : cases) {
        auto j = *shipped;
        j["trafficCarsLayer"] = c.names;
        assets.Write(KX_MolvaneProperties::kResourceName, j);
        // The settings are read once per engine, so the restart makes the next Instance() take up
        // the file just written.
        Restart();
        LogCapture cap;
        auto s = KX_MolvaneProperties::Instance();
        ASSERT_TRUE(s) << c.names.dump();
        EXPECT_EQ(s->trafficCarsLayer.value, c.mask) << c.names.dump();
        if (c.error)
            EXPECT_TRUE(cap.Contains(LogLevel::Error, c.error)) << c.names.dump();
        else
            EXPECT_EQ(cap.Count(LogLevel::Error), 0) << c.names.dump();
    }
    // The names survived the restarts in the loop, so they would also reach later tests if they
    // were not cleared.
    engine::LayerMask::SetLayerName(9, "");
    engine::LayerMask::SetLayerName(10, "");
}

}  // namespace
