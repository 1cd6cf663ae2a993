// The units' identifier files and their initialisation check.
#include <filesystem>
#include <fstream>

#include "engine/storage/Resources.h"
#include "game/ads/AdMobAppOpenHi.h"
#include "game/ads/AdMobAppOpenLo.h"
#include "game/ads/AdMobMRec.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/MaxAppOpenHi.h"
#include "game/ads/MaxAppOpenLo.h"
#include "game/ads/MaxBanner.h"
#include "game/ads/MaxInterstitialHi.h"
#include "game/ads/MaxInterstitialLo.h"
#include "game/ads/MaxMRec.h"
#include "game/ads/MaxRewardedHi.h"
#include "game/ads/MaxRewardedLo.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using namespace VelquinPlugin;
using engine::LogLevel;

// Points the resource root at the test's own directory, so units read the lists that WriteIds puts
// there. The root is set through static calls and would outlast the test, which is why the earlier
// one is saved and put back.
class AdIdentifierTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        savedRoot_ = engine::Resources::root();
        engine::Resources::SetRoot(dir.path().string());
    }
    void TearDown() override {
        engine::Resources::SetRoot(savedRoot_);
        AdsTest::TearDown();
    }
    void WriteIds(const std::string& name, const std::string& text) {
        // An output stream creates a file but no directories, so the folder has to exist first.
        // Binary mode keeps the line ends exactly as given, which the CRLF case relies on.
        std::filesystem::create_directories(dir.path() / "ad_ids");
        std::ofstream(dir.path() / "ad_ids" / name, std::ios::binary) << text;
    }
    // A unit made the way the start-up scene makes it: the identifier file is read at creation.
    MaxInterstitialHi* UnitReading(const std::string& file) {
        engine::GameObject* go = engine::GameObject::Create("unit");
        // The object stays inactive while the component is added, so that activating it runs the
        // read after idsPath is set.
        go->SetActive(false);
        auto* unit = go->AddComponent<MaxInterstitialHi>();
        unit->idsPath = "ad_ids/" + file;
        go->SetActive(true);
        return unit;
    }

private:
    std::string savedRoot_;
};

TEST_F(AdIdentifierTest, OnlyLinesOfTheTwoIdentifierShapesAreKeptTrimmedInFileOrder) {
    const std::string sixteen = "c0a1f2e3d4b5a697";
    const std::string network = "ca-app-pub-1000000000000000/2000000001";
    // Two shapes pass once the surrounding whitespace is gone: 16 characters of whatever content,
    // or 38 characters starting with the network prefix (11 for the prefix, 16 digits, a slash and
    // 10 digits). The eight lines split into four kept, two skipped silently because they are
    // empty or blank, and two reported.
    const std::string lines[] = {
        "  " + sixteen + "\t",  // kept, trimmed
        "",                     // empty
        "   ",                  // blank
        std::string(38, 'x'),   // 38 characters without the network prefix
        network,                // kept
        "ca-app-pub-12345",     // 16 characters: the length alone decides
        "ca-app-pub-123456",    // 17 characters
        network + "\r",         // a CRLF line: kept once more
    };
    std::string text;
    for (auto& l : lines)
        text += l + "\n";
    WriteIds("mixed.txt", text);

    engine::LogCapture cap;
    auto* unit = UnitReading("mixed.txt");
    // Duplicates are not merged: the network identifier appears twice, once from its plain line
    // and once from the line ending in a carriage return.
    EXPECT_EQ(unit->adIds, (adstest::Ids{sixteen, network, "ca-app-pub-12345", network}));
    EXPECT_EQ(cap.Count("Banner ID Added To List : "), 4);
    // The log line carries the raw text with its leading spaces and tab, while the stored
    // identifier is trimmed. Both have to be kept apart when the parser changes.
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Banner ID Added To List :   " + sixteen + "\t"))
        << "as it stood";
    EXPECT_EQ(cap.Count(LogLevel::Warning), 2) << "the two junk lines are reported";
    // Line numbers start at one and count empty and blank lines too: the 38 x characters are the
    // fourth entry above.
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "ad_ids/mixed.txt line 4"));
}

TEST_F(AdIdentifierTest, AMissingOrEmptyFileLeavesTheUnitUninitialisedWithoutACrash) {
    // Both text lines have 9 characters, so neither fits a shape and the list ends up as empty as
    // with no file.
    WriteIds("junk.txt", "# comment\nnot an id\n\n");
    for (const char* file : {"absent.txt", "junk.txt"}) {
        SCOPED_TRACE(file);
        engine::LogCapture cap;
        auto* unit = UnitReading(file);
        EXPECT_TRUE(unit->adIds.empty());
        unit->InitializeAd();
        EXPECT_FALSE(unit->isInit);
        EXPECT_TRUE(cap.Contains(LogLevel::Info, "AppLovinMax Interstitial Hi ID's List Is Empty"));
        // An error is demanded just for the absent file; for the junk file the test leaves open
        // whether errors are logged.
        if (std::string(file) == "absent.txt") {
            EXPECT_GT(cap.Count(LogLevel::Error), 0);
        }
    }
}

TEST_F(AdIdentifierTest, IdentifiersFromSceneDataWinOverTheFile) {
    WriteIds("file.txt", "c0a1f2e3d4b5a697\n");
    engine::GameObject* go = engine::GameObject::Create("unit");
    go->SetActive(false);
    auto* unit = go->AddComponent<MaxInterstitialHi>();
    unit->idsPath = "ad_ids/file.txt";
    // Differs from the identifier in the file, so the result shows which source was used and also
    // that the two are not joined. It must be set before activation, when the file would be read.
    unit->adIds = {"1111111111111111"};
    go->SetActive(true);
    EXPECT_EQ(unit->adIds, adstest::Ids{"1111111111111111"});
}

// Every unit class: its fixed values, its object name, and the line it writes when it cannot run.
TEST_F(AdIdentifierTest, EachClassHasItsSlotNameAndInitialisationLine) {
    // The level is part of each row because the classes disagree: the same refusal is Info for
    // some units and Error for others.
    struct Case {
        std::function<AbstractAd*(engine::GameObject*)> add;
        const char* objectName;
        LogLevel level;
        const char* line;
    };
    // The shorter wording is the beginning of the longer one, so the message is compared as a
    // whole further down; a search for the short text would accept both.
    const char* empty = "ID's List Is Empty";
    const char* emptyOrOff = "ID's List Is Empty Or Ad Is Disabled";
    const Case cases[] = {
        {[](auto* g) { return g->template AddComponent<MaxInterstitialHi>(); }, "AppLovinMax_Interstitial_Hi",
         LogLevel::Info, empty},
        {[](auto* g) { return g->template AddComponent<MaxInterstitialLo>(); }, "AppLovinMax_Interstitial_Lo",
         LogLevel::Error, empty},
        {[](auto* g) { return g->template AddComponent<MaxRewardedHi>(); }, "AppLovinMax_RewardedVideo_Hi",
         LogLevel::Info, empty},
        {[](auto* g) { return g->template AddComponent<MaxRewardedLo>(); }, "AppLovinMax_RewardedVideo_Lo",
         LogLevel::Info, empty},
        {[](auto* g) { return g->template AddComponent<MaxAppOpenHi>(); }, "AppLovinMax_Splash_Hi",
         LogLevel::Info, empty},
        {[](auto* g) { return g->template AddComponent<MaxAppOpenLo>(); }, "AppLovinMax_Splash_Lo",
         LogLevel::Error, empty},
        {[](auto* g) { return g->template AddComponent<AdMobAppOpenHi>(); }, "Admob_Splash_Hi",
         LogLevel::Error, empty},
        {[](auto* g) { return g->template AddComponent<AdMobAppOpenLo>(); }, "Admob_Splash_Lo",
         LogLevel::Error, empty},
        {[](auto* g) { return g->template AddComponent<AdmobBanner>(); }, "Admob_Banner", LogLevel::Error,
         empty},
        {[](auto* g) { return g->template AddComponent<AdMobMRec>(); }, "Admob_MREC", LogLevel::Info,
         emptyOrOff},
        {[](auto* g) { return g->template AddComponent<MaxBanner>(); }, "AppLovinMax_Banner", LogLevel::Info,
         emptyOrOff},
        {[](auto* g) { return g->template AddComponent<MaxMRec>(); }, "AppLovinMax_MREC", LogLevel::Error,
         empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        AbstractAd* unit = c.add(engine::GameObject::Create("unit"));
        unit->UpdateScript();
        EXPECT_EQ(unit->gameObject()->name(), c.objectName);
        // For MaxInterstitialHi this gives "AppLovinMax Interstitial Hi ", to which the row's
        // wording is appended to form the expected message.
        std::string prefix = unit->Text("{0} {1} {2} ");
        // Covers the two reasons for refusal separately: first an enabled unit with no
        // identifiers, then a disabled unit that has two. Both must write the same line, even in
        // classes whose wording mentions just the empty list.
        for (bool switchedOff : {false, true}) {
            unit->adIds = switchedOff ? adstest::Ids{"c0a1f2e3d4b5a697", "8e7d6c5b4a392817"} : adstest::Ids{};
            unit->enableThisAd = !switchedOff;
            unit->debugAd = false;
            engine::LogCapture cap;
            unit->InitializeAd();
            unit->LoadAd();  // refused; its own line is a debug line and stays quiet
            EXPECT_FALSE(unit->isInit);
            std::vector<engine::LogEntry> lines;
            // Collects the lines of both calls. With debugAd off LoadAd adds nothing, so one entry
            // must remain; a "Load Called" line would make it two and fail the size check.
            for (auto& e : cap.entries())
                if (e.message.find("ID's List") != std::string::npos ||
                    e.message.find("Load Called") != std::string::npos)
                    lines.push_back(e);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].level, c.level);
            EXPECT_EQ(lines[0].message, prefix + c.line);
        }
    }
}

TEST_F(AdIdentifierTest, DebugLinesFollowTheUnitsSwitch) {
    // Left uninitialised so that LoadAd is refused in both rounds. MakeUnit turns debugAd on,
    // which the loop overrides before each call.
    auto* unit = MakeUnit<MaxInterstitialLo>({}, false);
    for (bool debug : {false, true}) {
        unit->debugAd = debug;
        engine::LogCapture cap;
        unit->LoadAd();
        EXPECT_EQ(cap.Contains(LogLevel::Info,
                               "AppLovinMax Interstitial Lo Load Called But This Ad Is Not Initialized."),
                  debug);
    }
}

// Built on the plain base and not on AdIdentifierTest, so the resource root is not redirected and
// the lists are read from where the engine finds them.
class ShippedIdentifierTest : public adstest::AdsTest {};

TEST_F(ShippedIdentifierTest, EveryShippedListHoldsOnlyIdentifiers) {
    const char* files[] = {"AppLovinMax_Interstitial_Hi",
                           "AppLovinMax_Interstitial_Lo",
                           "AppLovinMax_RewardedVideo_Hi",
                           "AppLovinMax_RewardedVideo_Lo",
                           "AppLovinMax_MREC",
                           "Admob_Splash_Hi",
                           "Admob_Splash_Lo",
                           "Admob_Banner",
                           "Admob_MREC"};
    for (const char* f : files) {
        SCOPED_TRACE(f);
        engine::LogCapture cap;
        auto* unit = MakeUnit<MaxInterstitialHi>({}, false);
        unit->idsPath = std::string("ad_ids/") + f + ".txt";
        // Called by hand because the unit's object was already active when the component was
        // added, before idsPath was known. The list is still empty here, so no scene data takes
        // precedence over the file.
        unit->AssignIds();
        EXPECT_FALSE(unit->adIds.empty());
        // A rejected line logs a warning and an absent file an error, so a count of zero means
        // that each line was either accepted or blank.
        EXPECT_EQ(cap.Count(LogLevel::Warning) + cap.Count(LogLevel::Error), 0);
    }
}

}  // namespace
