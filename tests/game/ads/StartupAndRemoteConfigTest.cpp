// The start-up component, the plugin's analytics logging and its remote configuration.
#include "game/ads/FirebaseSetup.h"
#include "game/ads/RemoteConfig.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using namespace VelquinPlugin;
using engine::CloudRemoteConfig;
using engine::CloudServices;
using engine::LogLevel;

constexpr int kNextScene = 45;

class StartupTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // loads is static and keeps its value from one test to the next, so it has to be cleared
        // here.
        loads = 0;
        engine::SceneManager::RegisterScene(kNextScene, "StartupNext", [](engine::Scene&) { ++loads; });
    }
    // Static because the scene builder is a lambda without captures and could not reach a member
    // of the fixture.
    static inline int loads = 0;
};

// Runs the start-up once with the dependencies available and once without. The scene change and
// the collection switch must come out the same; the app object, isInit, crash reporting and event
// logging depend on the status.
TEST_F(StartupTest, TheNextSceneLoadsOnceWhateverTheCheckSays) {
    for (auto status : {engine::DependencyStatus::Available, engine::DependencyStatus::UnavailableUpdating}) {
        bool available = status == engine::DependencyStatus::Available;
        SCOPED_TRACE(engine::ToString(status));
        // Gives the second status a new engine, so nothing set up by the first can carry over. The
        // scene registered in SetUp is still needed after this.
        Restart();
        loads = 0;
        CloudServices::SetDependencyStatus(status);
        // Switched off beforehand so that finding it on later proves the component turned it on,
        // in the unavailable case too.
        CloudServices::SetAnalyticsCollectionEnabled(false);
        engine::LogCapture cap;
        auto* setup = engine::GameObject::Create("FirebaseSetup")->AddComponent<FirebaseSetup>();
        // Set before the first frame runs, because the component reads the name when it starts the
        // load.
        setup->nextSceneName = "StartupNext";
        Frames(1);
        // One frame is too short for the check to answer. A load counted here would mean the scene
        // change did not wait for it.
        EXPECT_EQ(loads, 0) << "not before the check has answered";
        Frames(5);
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "StartupNext");
        EXPECT_TRUE(CloudServices::analyticsCollectionEnabled());
        // setup is read after the next scene has become active, so its object has to survive the
        // scene change.
        EXPECT_EQ(setup->isInit, available);
        EXPECT_EQ(setup->app() != nullptr, available);
        EXPECT_EQ(CloudServices::reportsUncaughtExceptionsAsFatal(), available);
        EXPECT_EQ(cap.Contains(LogLevel::Info, "UnavailableUpdating"), !available);

        // With the dependencies unavailable the event is lost for good; callers can log without
        // asking for isInit first, but must not expect it to arrive later.
        setup->LogEvent("Inter_Rewarded_Impression");
        EXPECT_EQ(Events("Inter_Rewarded_Impression"), available ? 1 : 0) << "dropped, not queued";
    }
}

TEST_F(StartupTest, AdImpressionsSkipTheAdsNetworkInAnyCase) {
    // Analytics must be ready first. Otherwise events would be dropped anyway and the zero count
    // below would say nothing about the network filter.
    FirebaseSetup* setup = ReadyAnalytics();
    // The comparison ignores case and accepts the name with and without the underscore.
    for (const char* network : {"admob", "AdMob", "ad_mob", "AD_MOB"}) {
        engine::MediationAdInfo info;
        info.networkName = network;
        setup->LogAdImpressionForAppLovinMax("unit", info);
    }
    EXPECT_EQ(Events("ad_impression"), 0);

    engine::MediationAdInfo info;
    info.networkName = "OtherNetwork";
    info.adUnitIdentifier = "c0a1f2e3d4b5a697";
    info.adFormat = "INTER";
    info.revenue = 0.0125;
    // The first argument differs from the identifier in info on purpose: the reported ad_unit_name
    // comes from info.
    setup->LogAdImpressionForAppLovinMax("ignored", info);
    ASSERT_EQ(Events("ad_impression"), 1);
    const auto& e = CloudServices::loggedEvents().back();
    std::vector<std::string> names;
    for (auto& p : e.parameters)
        names.push_back(p.name);
    // Compares the names as a sequence, so an added, missing or reordered parameter fails as well.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                               "value", "currency"}));
    EXPECT_EQ(std::get<std::string>(e.Find("ad_platform")->value), "AppLovin");
    EXPECT_EQ(std::get<std::string>(e.Find("ad_unit_name")->value), "c0a1f2e3d4b5a697");
    // The revenue goes out as a double and unrounded. Reading it as another type would make
    // std::get throw.
    EXPECT_EQ(std::get<double>(e.Find("value")->value), 0.0125);
    EXPECT_EQ(std::get<std::string>(e.Find("currency")->value), "USD");
}

class RemoteConfigTest : public adstest::AdsTest {
protected:
    // Server values and queued outcomes must be in place before this call, since the service does
    // its fetch within the five frames run here.
    RemoteConfig* Started() {
        auto* rc = RemoteConfig::Instance();
        Frames(5);  // check, fetch, activation
        return rc;
    }
    // Builds the exact text of the service's warning. def has to be spelled as the service prints
    // it: a bool as "True", a whole number as "3".
    std::string Warning(const std::string& key, const std::string& def) {
        return "Key " + key +
               " not found in Remote Config or values not fetched. Returning default value: " + def;
    }
};

// No frame runs between creating the service and reading, so the fetch cannot have finished. The
// server holds false and the default is true, which tells the two sources apart.
TEST_F(RemoteConfigTest, BeforeTheFetchEveryReadGivesTheDefaultWithTheWarning) {
    CloudRemoteConfig::SetServerValue("Use_Interstitial_MultiAdUnit", "false");
    auto* rc = RemoteConfig::Instance();
    engine::LogCapture cap;
    EXPECT_TRUE(rc->GetRemoteConfigBool("Use_Interstitial_MultiAdUnit", true));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, Warning("Use_Interstitial_MultiAdUnit", "True")));
    EXPECT_FALSE(rc->isConfigFetched());
}

TEST_F(RemoteConfigTest, FetchedValuesConvertAndMissingOrUnconvertibleOnesGiveTheDefault) {
    CloudRemoteConfig::SetServerValue("Use_Rewarded_MultiAdUnit", "false");
    CloudRemoteConfig::SetServerValue("Ratio", "0.75");
    CloudRemoteConfig::SetServerValue("Name", "night");
    CloudRemoteConfig::SetServerValue("Ad_Manager_Loading_Time", "7.5");  // not a whole number
    CloudRemoteConfig::SetServerValue("Use_AppOpen_MultiAdUnit", "yes");  // not a bool
    engine::LogCapture cap;
    RemoteConfig* rc = Started();
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Remote Config values fetched and activated."));
    ASSERT_TRUE(rc->isConfigFetched());
    // Drops the lines of the fetch so that the warning count below covers the reads alone.
    cap.Clear();

    // The defaults differ from the server values in these three reads (true against false, 1
    // against 0.75, "day" against "night"), so a default slipping through would be noticed.
    EXPECT_FALSE(rc->GetRemoteConfigBool("Use_Rewarded_MultiAdUnit", true));
    EXPECT_EQ(rc->GetRemoteConfigDouble("Ratio", 1), 0.75);
    EXPECT_EQ(rc->GetRemoteConfigString("Name", "day"), "night");
    EXPECT_EQ(cap.Count(LogLevel::Warning), 0);

    // read tells whether the default came back; warning is the line that must go with it.
    struct Miss {
        std::function<bool()> read;
        std::string warning;
    };
    // Two kinds of miss end the same way: a key that is absent and a value that does not convert.
    // "7.5" read as a whole number gives the default 3, not 7, and "yes" read as a bool gives the
    // default true.
    const Miss misses[] = {
        {[&] { return rc->GetRemoteConfigLong("Missing", 0) == 0; }, Warning("Missing", "0")},
        {[&] { return rc->GetRemoteConfigLong("Ad_Manager_Loading_Time", 3) == 3; },
         Warning("Ad_Manager_Loading_Time", "3")},
        {[&] { return rc->GetRemoteConfigBool("Use_AppOpen_MultiAdUnit", true); },
         Warning("Use_AppOpen_MultiAdUnit", "True")},
        {[&] { return rc->GetRemoteConfigString("Other", "plain") == "plain"; }, Warning("Other", "plain")},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.warning);
        // Cleared before the read so that a warning left by the previous entry cannot satisfy this
        // one.
        cap.Clear();
        EXPECT_TRUE(m.read());
        EXPECT_TRUE(cap.Contains(LogLevel::Warning, m.warning));
    }
}

// The two outcomes differ in log level and text but leave the same state: nothing counts as
// fetched, and the server's false is not seen.
TEST_F(RemoteConfigTest, AFailedFetchLeavesTheServiceWithoutValues) {
    struct Case {
        engine::FetchOutcome outcome;
        LogLevel level;
        const char* line;
    };
    const Case cases[] = {
        {engine::FetchOutcome::NotCompleted, LogLevel::Info, "Remote Config fetch task failed."},
        {engine::FetchOutcome::Failure, LogLevel::Warning,
         "Remote Config fetch failed or no new data was fetched."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Restart();
        CloudRemoteConfig::SetServerValue("Use_Rewarded_MultiAdUnit", "false");
        // Queued after the restart and before Started, so that it is the outcome the service's own
        // first fetch meets.
        CloudRemoteConfig::QueueFetch(c.outcome);
        engine::LogCapture cap;
        RemoteConfig* rc = Started();
        EXPECT_TRUE(cap.Contains(c.level, c.line));
        EXPECT_FALSE(rc->isConfigFetched());
        EXPECT_TRUE(rc->GetRemoteConfigBool("Use_Rewarded_MultiAdUnit", true));
    }
}

// The value goes 2, 2, 9: the first push finds 9 on the server but its activation is refused, so
// reads still give 2; the second push activates it.
TEST_F(RemoteConfigTest, PushedUpdatesAreActivatedOrReportedAndFailuresKeepTheOldValues) {
    CloudRemoteConfig::SetServerValue("Ad_Manager_Loading_Time", "2");
    RemoteConfig* rc = Started();
    engine::LogCapture cap;

    CloudRemoteConfig::SetServerValue("Ad_Manager_Loading_Time", "9");
    // Applies to one activation. The second push below succeeds without anything being queued for
    // it.
    CloudRemoteConfig::QueueActivation({false, "activation refused"});
    CloudRemoteConfig::PushUpdate({"Ad_Manager_Loading_Time", "Other"});
    Frames(2);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Updated keys: Ad_Manager_Loading_Time, Other"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Error activating Remote Config values: activation refused"));
    EXPECT_EQ(rc->GetRemoteConfigLong("Ad_Manager_Loading_Time", 0), 2);

    // The server value has not changed since the refusal, so this shows that a refused activation
    // can be made good by a later update.
    CloudRemoteConfig::PushUpdate({"Ad_Manager_Loading_Time"});
    Frames(2);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Remote Config values updated and activated."));
    EXPECT_EQ(rc->GetRemoteConfigLong("Ad_Manager_Loading_Time", 0), 9);

    CloudRemoteConfig::PushUpdateError(engine::ConfigUpdateError::StreamError);
    Frames(1);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Error occurred while listening: StreamError"));
}

TEST_F(RemoteConfigTest, ADestroyedServiceHearsNoMoreUpdates) {
    RemoteConfig* rc = Started();
    // Waits for initialisation to be done, since the subscription counted next depends on it.
    ASSERT_TRUE(rc->isInit);
    EXPECT_EQ(CloudRemoteConfig::OnConfigUpdate().count(), 1u);
    engine::DestroyImmediate(rc->gameObject());
    // The subscription has to end together with the component; a handler left behind would be
    // called on a destroyed object at the next push.
    EXPECT_EQ(CloudRemoteConfig::OnConfigUpdate().count(), 0u);
}

}  // namespace
