// The app-open controller outside the plugin, and the consent flow.
#include "game/ads/AdsPluginScript.h"
#include "game/ads/AppOpenAdController.h"
#include "game/ads/MedaitionSetting.h"
#include "game/ads/UMP.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using engine::AdLoadResult;
using engine::ConsentSdk;
using engine::ConsentStatus;
using engine::LogLevel;

// Sets up just the facade and the controller, without the start-up scene, so adsInit is set by
// hand. The two work together through the facade's flags: isOnIAP makes the controller skip a
// chance, and isTestMode selects the identifier it loads.
class AppOpenAdControllerTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        facade = engine::GameObject::Create("AdsPluginScript")->AddComponent<AdsPluginScript>();
        facade->adsInit = true;
        controller = engine::GameObject::Create("AppOpenAdController")->AddComponent<AppOpenAdController>();
    }
    // Pausing the application plays the part of leaving it. The extra frame lets the controller
    // react and the scripted load answer before the test looks.
    void Leave() {
        engine::Application::SetPaused(true);
        Frames(1);
    }
    void Return() {
        engine::Application::SetPaused(false);
        Frames(1);
    }
    AdsPluginScript* facade = nullptr;
    AppOpenAdController* controller = nullptr;
};

TEST_F(AppOpenAdControllerTest, ReturningWithoutALoadedAdOnlyReportsIt) {
    engine::LogCapture cap;
    // Calls the handler directly, without a pause before it, so no ad has been loaded. Coming to
    // the foreground must not request one either, as the empty list after two frames shows.
    controller->OnAppStateChanged(engine::AppState::Foreground);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "App State changed to : Foreground"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "App open ad is not ready yet."));
    Frames(2);
    EXPECT_TRUE(admob().appOpenRequests.empty());
}

TEST_F(AppOpenAdControllerTest, LeavingLoadsAnAdThatTheReturnShows) {
    Frames(2);  // the facade's first interstitial request is made; clear its skip flag
    facade->isOnIAP = false;
    Leave();
    EXPECT_EQ(IdsOf(admob().appOpenRequests), adstest::Ids{MedaitionSetting::admobAppOpenAdId});
    ASSERT_TRUE(controller->appOpenAd());
    engine::LogCapture cap;
    Return();
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Showing app open ad."));
    Frames(2);  // shown and closed: the close loads the next one
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "App open ad full screen content closed."));
    // One request came from leaving and the second from closing the shown ad.
    EXPECT_EQ(admob().appOpenRequests.size(), 2u);
}

TEST_F(AppOpenAdControllerTest, AFacadeRequestSkipsExactlyOneChance) {
    Frames(1);
    facade->ShowInterstitial();
    ASSERT_TRUE(facade->isOnIAP);
    Leave();
    // The skipped chance costs the load and clears the flag in the same step. Return then has no
    // ad to show, and the second Leave makes the first request, so the count ends at one.
    EXPECT_TRUE(admob().appOpenRequests.empty());
    EXPECT_FALSE(facade->isOnIAP);
    Return();
    Leave();
    EXPECT_EQ(admob().appOpenRequests.size(), 1u) << "the next one acts again";
}

TEST_F(AppOpenAdControllerTest, LoadsUseTheTestIdentifierInTestModeAndNothingOffline) {
    facade->isTestMode = true;
    controller->LoadAd();
    Frames(1);
    EXPECT_EQ(IdsOf(admob().appOpenRequests), adstest::Ids{MedaitionSetting::admobAppOpenTestId});

    // Offline, the request line is still logged, but nothing is sent and the ad from the first
    // load is kept. The reachability check therefore has to come before the old ad is destroyed.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    engine::LogCapture cap;
    controller->LoadAd();
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "==================request appOpen"));
    EXPECT_EQ(admob().appOpenRequests.size(), 1u);
    EXPECT_TRUE(controller->appOpenAd()) << "the held ad stays";

    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Back online, the old ad is destroyed for the new load. When that load fails there is nothing
    // to fall back on, so the controller ends without an ad.
    admob().appOpenLoads.Queue(MedaitionSetting::admobAppOpenTestId, {AdLoadResult::Fail, "No fill"});
    controller->LoadAd();
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Destroying app open ad."));
    Frames(1);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "App open ad failed to load an ad with error : "));
    EXPECT_FALSE(controller->appOpenAd());
}

// ---- consent -----------------------------------------------------------------------------------

class UMPTest : public adstest::AdsTest {
protected:
    // The flow starts with the component, so consent state and queued errors must be arranged
    // before this call. Six frames let it pass through update, form load and form show.
    UMP* Run() {
        auto* ump = engine::GameObject::Create("UMP")->AddComponent<UMP>();
        Frames(6);
        return ump;
    }
};

TEST_F(UMPTest, TheFlowAsksWithTheDebugSettingsAndShowsNoFormWhenConsentIsNotRequired) {
    Run();
    ASSERT_TRUE(ConsentSdk::Get().lastParameters());
    // Refers to the parameters inside the service and is valid only because the assertion above
    // has ruled out an empty value.
    const auto& p = *ConsentSdk::Get().lastParameters();
    EXPECT_EQ(p.debugSettings.debugGeography, engine::DebugGeography::EEA);
    ASSERT_EQ(p.debugSettings.testDeviceHashedIds.size(), 1u);
    EXPECT_EQ(p.debugSettings.testDeviceHashedIds[0].size(), 30u);
    EXPECT_FALSE(p.tagForUnderAgeOfConsent);
    EXPECT_EQ(ConsentSdk::Get().formLoads(), 0);
    EXPECT_EQ(ConsentSdk::Get().formShows(), 0);
}

TEST_F(UMPTest, TheFormReturnsWhileConsentIsStillRequiredAndTheFlowEndsOnceGiven) {
    ConsentSdk::Get().ReportConsentRequired(true);
    Run();
    EXPECT_TRUE(ConsentSdk::Get().formShowing());
    // Traces the loop: the first form is load 1 and show 1; closing it without consent brings load
    // 2 and show 2; consent then causes load 3, but no further show because nothing is required
    // any more.
    ConsentSdk::Get().Dismiss(false);  // closed without consent
    Frames(4);
    EXPECT_EQ(ConsentSdk::Get().formShows(), 2);
    EXPECT_TRUE(ConsentSdk::Get().formShowing());
    ConsentSdk::Get().Dismiss(true);
    Frames(4);
    EXPECT_EQ(ConsentSdk::Get().consentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(ConsentSdk::Get().formShows(), 2);
    EXPECT_EQ(ConsentSdk::Get().formLoads(), 3) << "loaded again after the last dismissal, not shown";
}

TEST_F(UMPTest, EachErrorIsLoggedAndEndsTheFlow) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int loads, shows;
    };
    // Each row fails one step later than the row before, and the counts tell how far the flow got:
    // no load after a failed update, a load without a show after a failed load, and one of each
    // after a failed show.
    const Case cases[] = {
        {"update",
         [] {
             ConsentSdk::Get().QueueUpdateError({1, "no network"});
         },
         0, 0},
        {"form load",
         [] {
             ConsentSdk::Get().QueueFormLoadError({2, "no form"});
         },
         1, 0},
        {"form show",
         [] {
             ConsentSdk::Get().QueueShowError({3, "cannot show"});
         },
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the arrangement, so that the errors are queued in the service this row
        // uses and nothing is left from the row before.
        Restart();
        ConsentSdk::Get().ReportConsentRequired(true);
        c.arrange();
        engine::LogCapture cap;
        Run();
        // Further frames would expose a retry: the counts and the single error line must still
        // hold after them.
        Frames(6);
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);
        EXPECT_EQ(ConsentSdk::Get().formLoads(), c.loads);
        EXPECT_EQ(ConsentSdk::Get().formShows(), c.shows);
    }
}

}  // namespace
