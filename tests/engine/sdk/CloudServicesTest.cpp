/*
 * Checks the cloud services: the dependency check that hands out the app, analytics events kept in
 * memory and in a JSON lines file, and remote configuration. Configuration moves through three
 * stages: values set on the server side, values fetched or pushed to the client, and values
 * activated into the current set that AllValues returns. Answers come on a later frame, so each
 * request is followed by Frames before its result is read. Failures are queued ahead of the call
 * they should hit.
 */
#include "engine/sdk/CloudServices.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/sdk/CloudRemoteConfig.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::CloudRemoteConfig;
using engine::CloudServices;

class CloudServicesTest : public testsupport::EngineTest {};

TEST_F(CloudServicesTest, DependencyCheckAnswersOnTheNextFrameAndHandsOutTheAppWhenAvailable) {
    for (auto status : {engine::DependencyStatus::Available, engine::DependencyStatus::UnavailableMissing}) {
        SCOPED_TRACE(engine::ToString(status));
        // A fresh start for each status, so an app handed out in the first pass cannot be mistaken
        // for one in the second.
        Restart();
        CloudServices::SetDependencyStatus(status);
        std::optional<engine::DependencyStatus> got;
        CloudServices::CheckAndFixDependencies([&](engine::DependencyStatus s) { got = s; });
        // Nothing is answered inside the call itself; callers may rely on the callback coming
        // later.
        EXPECT_FALSE(got);
        Frames(1);
        EXPECT_EQ(got, status);
        // The app exists exactly when the status is Available; after any other tested status
        // callers must expect null.
        EXPECT_EQ(CloudServices::DefaultApp() != nullptr, status == engine::DependencyStatus::Available);
    }
}

TEST_F(CloudServicesTest, EventsAreKeptWithTheirParametersAndWrittenAsJsonLines) {
    CloudServices::LogEvent("Inter_Rewarded_Impression");
    CloudServices::LogEvent("ad_impression", {engine::AnalyticsParameter::Text("ad_source", "Net"),
                                              engine::AnalyticsParameter::Number("value", 0.25)});
    // Switching collection off drops later events from memory and file alike but keeps the two
    // already logged.
    CloudServices::SetAnalyticsCollectionEnabled(false);
    CloudServices::LogEvent("dropped");

    ASSERT_EQ(CloudServices::loggedEvents().size(), 2u);
    EXPECT_EQ(CloudServices::CountEvents("dropped"), 0);
    const auto* value = CloudServices::loggedEvents()[1].Find("value");
    ASSERT_NE(value, nullptr);
    // std::get throws if the value is not held as a double, so this checks the type too. 0.25 is
    // exact in binary, which allows plain equality.
    EXPECT_EQ(std::get<double>(value->value), 0.25);

    // The file is read while the services are still running, so events must have been written out
    // by now and not held back until shutdown.
    std::ifstream in(CloudServices::eventsFilePath());
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["event"], "ad_impression");
    EXPECT_EQ(lines[1]["parameters"]["ad_source"], "Net");
    EXPECT_EQ(lines[1]["parameters"]["value"], 0.25);
}

TEST(ConfigValueTest, ConversionsGiveNoneWhenTheTextDoesNotFit) {
    // One text with its expected result for each conversion; nullopt means that the conversion
    // refuses the text.
    struct Case {
        const char* text;
        std::optional<bool> b;
        std::optional<int64_t> l;
        std::optional<double> d;
    };
    // The whole text must fit, so 12abc gives no number. Letter case does not matter for booleans,
    // and 1 and 0 serve as booleans too while 7 does not. The twenty nines exceed the int64 limit
    // of about 9.2e18, so the integer is refused rather than clamped, but the double rounds to
    // 1e20.
    const Case cases[] = {
        {"true", true, std::nullopt, std::nullopt},
        {"FALSE", false, std::nullopt, std::nullopt},
        {"1", true, 1, 1.0},
        {"0", false, 0, 0.0},
        {"7", std::nullopt, 7, 7.0},
        {"-3", std::nullopt, -3, -3.0},
        {"7.5", std::nullopt, std::nullopt, 7.5},
        {"yes", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt, 1e20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::ConfigValue v(c.text);
        EXPECT_EQ(v.AsBool(), c.b);
        EXPECT_EQ(v.AsLong(), c.l);
        EXPECT_EQ(v.AsDouble(), c.d);
        // The original text is always available, even where the three conversions give nothing.
        EXPECT_EQ(v.AsString(), c.text);
    }
}

class CloudRemoteConfigTest : public testsupport::EngineTest {
protected:
    // Activation starts inside the fetch callback, so two frames are needed: one for the fetch
    // answer and one for the activation. Both results are ignored; callers check the values
    // instead.
    void FetchAndActivate() {
        CloudRemoteConfig::FetchAsync(0, [](const engine::ServiceResult&) {
            CloudRemoteConfig::ActivateAsync([](const engine::ServiceResult&) {});
        });
        Frames(2);
    }
};

TEST_F(CloudRemoteConfigTest, ValuesReachTheCurrentSetOnlyThroughFetchAndActivation) {
    CloudRemoteConfig::SetServerValue("Ad_Manager_Loading_Time", "7");
    bool fetched = false;
    CloudRemoteConfig::FetchAsync(0, [&](const engine::ServiceResult& r) { fetched = r.completed; });
    // The status turns Pending within the call, before any frame has run.
    EXPECT_EQ(CloudRemoteConfig::lastFetchStatus(), engine::FetchStatus::Pending);
    Frames(1);
    EXPECT_TRUE(fetched);
    EXPECT_EQ(CloudRemoteConfig::lastFetchStatus(), engine::FetchStatus::Success);
    EXPECT_TRUE(CloudRemoteConfig::AllValues().empty()) << "fetched, not yet active";
    // Activation is the step that publishes fetched values; until then readers keep seeing the old
    // set, here an empty one.
    CloudRemoteConfig::ActivateAsync([](const engine::ServiceResult&) {});
    Frames(1);
    EXPECT_EQ(CloudRemoteConfig::AllValues().at("Ad_Manager_Loading_Time").AsLong(), 7);
}

TEST_F(CloudRemoteConfigTest, FailedFetchesAndActivationsKeepTheEarlierValues) {
    CloudRemoteConfig::SetServerValue("k", "1");
    FetchAndActivate();
    // The server moves on to 2 while 1 is active, so any step that wrongly let the new value
    // through would show in the last check.
    CloudRemoteConfig::SetServerValue("k", "2");

    CloudRemoteConfig::QueueFetch(engine::FetchOutcome::Failure);
    engine::ServiceResult result;
    CloudRemoteConfig::FetchAsync(0, [&](const engine::ServiceResult& r) { result = r; });
    Frames(1);
    // A failed fetch still counts as completed. Only the fetch status tells success from failure,
    // so code that looks at completed alone would take this for a success.
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(CloudRemoteConfig::lastFetchStatus(), engine::FetchStatus::Failure);

    CloudRemoteConfig::QueueFetch(engine::FetchOutcome::NotCompleted);
    CloudRemoteConfig::FetchAsync(0, [&](const engine::ServiceResult& r) { result = r; });
    Frames(1);
    // The other outcome: the request itself did not complete. The result variable held true from
    // the fetch before, so this callback must have overwritten it.
    EXPECT_FALSE(result.completed);

    // The push brings 2 to the client, so the activation has something new to publish when it is
    // refused; the current value must stay 1.
    CloudRemoteConfig::PushUpdate({"k"});
    CloudRemoteConfig::QueueActivation({false, "activation refused"});
    CloudRemoteConfig::ActivateAsync([&](const engine::ServiceResult& r) { result = r; });
    Frames(1);
    EXPECT_EQ(result.error, "activation refused");
    EXPECT_EQ(CloudRemoteConfig::AllValues().at("k").AsString(), "1");
}

TEST_F(CloudRemoteConfigTest, PushedUpdatesNameTheKeysAndBringTheirValuesForActivation) {
    std::vector<engine::ConfigUpdateEventArgs> seen;
    // The token is kept for Remove at the end, because the handler captures the local list by
    // reference and the event is static.
    auto token = CloudRemoteConfig::OnConfigUpdate().Add(
        [&](const engine::ConfigUpdateEventArgs& a) { seen.push_back(a); });
    // The value is set before the push, which names only the key; the value is taken from the
    // server side.
    CloudRemoteConfig::SetServerValue("Use_Rewarded_MultiAdUnit", "false");
    CloudRemoteConfig::PushUpdate({"Use_Rewarded_MultiAdUnit"});
    CloudRemoteConfig::PushUpdateError(engine::ConfigUpdateError::StreamError);
    Frames(1);
    // Updates and stream errors share one event and arrive in the order they were pushed, both
    // within a single frame.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].updatedKeys, std::vector<std::string>{"Use_Rewarded_MultiAdUnit"});
    EXPECT_EQ(seen[1].error, engine::ConfigUpdateError::StreamError);
    // No fetch is needed here: the push has already brought the value, and activation alone makes
    // it current.
    CloudRemoteConfig::ActivateAsync([](const engine::ServiceResult&) {});
    Frames(1);
    // AsBool returns an optional, so this fails for text that is no boolean as well as for true.
    EXPECT_EQ(CloudRemoteConfig::AllValues().at("Use_Rewarded_MultiAdUnit").AsBool(), false);
    CloudRemoteConfig::OnConfigUpdate().Remove(token);
}

TEST_F(CloudRemoteConfigTest, TheShippedAssetHoldsTheFourAdKeys) {
    // The asset fills only the server side, so the values still have to pass through fetch and
    // activation before they can be read.
    ASSERT_TRUE(CloudRemoteConfig::LoadServerValuesFromAsset());
    FetchAndActivate();
    auto values = CloudRemoteConfig::AllValues();
    EXPECT_EQ(values.at("Use_AppOpen_MultiAdUnit").AsBool(), true);
    EXPECT_EQ(values.at("Use_Interstitial_MultiAdUnit").AsBool(), true);
    EXPECT_EQ(values.at("Use_Rewarded_MultiAdUnit").AsBool(), true);
    EXPECT_EQ(values.at("Ad_Manager_Loading_Time").AsLong(), 0);
}

TEST_F(CloudRemoteConfigTest, ConsoleValuesThatAreNotAnObjectAreRefused) {
    engine::LogCapture cap;
    CloudRemoteConfig::SetServerValue("kept", "1");
    // An array has no keys to store values under, so it is refused as a whole with an error in the
    // log, and the value set earlier survives.
    EXPECT_FALSE(CloudRemoteConfig::SetServerValues(nlohmann::json::array({1, 2})));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "JSON object"));
    FetchAndActivate();
    EXPECT_EQ(CloudRemoteConfig::AllValues().count("kept"), 1u);
}

}  // namespace
