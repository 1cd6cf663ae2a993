// The ad orchestrator: start-up, show order, the rewarded callback, app-open requests, forwarding.
#include "game/ads/AdEvents.h"
#include "game/ads/AdMobAppOpenHi.h"
#include "game/ads/AdMobAppOpenLo.h"
#include "game/ads/AdMobMRec.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/HybridAdManager.h"
#include "game/ads/MaxInterstitialHi.h"
#include "game/ads/MaxInterstitialLo.h"
#include "game/ads/MaxMRec.h"
#include "game/ads/MaxRewardedHi.h"
#include "game/ads/MaxRewardedLo.h"
#include "game/ads/RemoteConfig.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using namespace VelquinPlugin;
using adstest::Ids;
using engine::AdLoadResult;
using engine::LogLevel;

// Fifty steps make one second of game time. Frame counts below are chosen against the 0.1 s and 3
// s waits of start-up.
constexpr float kFrame = 0.02f;

// Counts how often the initialized event is raised. It must come exactly once, whether start-up
// goes online or stays offline.
class InitListener : public engine::Behaviour {
public:
    int count = 0;
    double at = -1;
    void OnInitialized(AdManagerInitializedEvent&) {
        ++count;
        at = engine::Time::time();
    }
};

// Fixture that builds the orchestrator and keeps a pointer to each unit so that tests can read and
// set their state. The pointers own nothing and are filled anew by each Build, so use them only
// after it.
class HybridAdManagerTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        ReadyAnalytics();
    }

    // The orchestrator with the game's nine units, as the start-up scene builds it.
    HybridAdManager* Build(bool withAppOpen = true) {
        engine::GameObject* go = engine::GameObject::Create("HybridAdManager");
        // The object stays inactive while units are added and is activated once the list is
        // complete. Otherwise the orchestrator could start with a partly filled allAds and file
        // only some of the units.
        go->SetActive(false);
        manager = go->AddComponent<HybridAdManager>();
        manager->debug = true;
        interHi = Add<MaxInterstitialHi>("IH");
        interLo = Add<MaxInterstitialLo>("IL");
        rewardHi = Add<MaxRewardedHi>("RH");
        rewardLo = Add<MaxRewardedLo>("RL");
        maxMrec = Add<MaxMRec>("MM");
        // Without these two the splash slots stay empty, which the test for missing slots relies
        // on.
        if (withAppOpen) {
            splashHi = Add<AdMobAppOpenHi>("ca-app-pub-1000000000000000/2000000001");
            splashLo = Add<AdMobAppOpenLo>("ca-app-pub-1000000000000000/2000000003");
        }
        banner = Add<AdmobBanner>("ca-app-pub-1000000000000000/2000000004");
        admobMrec = Add<AdMobMRec>("ca-app-pub-1000000000000000/2000000005");
        go->SetActive(true);
        return manager;
    }
    // Creates a unit on its own child object and enters it in allAds, from which the orchestrator
    // files it. Each unit gets a single identifier, so request and show counts can be read per
    // unit.
    template <class T>
    T* Add(const std::string& id) {
        auto* unit = engine::GameObject::Create("unit", manager->transform())->AddComponent<T>();
        unit->UpdateScript();
        unit->adIds = {id};
        unit->debugAd = true;
        manager->allAds.emplace_back(unit);
        return unit;
    }
    // Started and preloaded, with every preloaded unit ready.
    void Boot() {
        Build();
        // 0.2 s cover the start of both networks and the preloads, including the 0.1 s between
        // interstitials and rewarded ads. It is well short of the 3 s after which the first
        // app-open request comes.
        Frames(10, kFrame);
    }

    HybridAdManager* manager = nullptr;
    MaxInterstitialHi* interHi = nullptr;
    MaxInterstitialLo* interLo = nullptr;
    MaxRewardedHi* rewardHi = nullptr;
    MaxRewardedLo* rewardLo = nullptr;
    MaxMRec* maxMrec = nullptr;
    AdMobAppOpenHi* splashHi = nullptr;
    AdMobAppOpenLo* splashLo = nullptr;
    AdmobBanner* banner = nullptr;
    AdMobMRec* admobMrec = nullptr;
};

TEST_F(HybridAdManagerTest, OnlineStartFilesTheUnitsStartsBothNetworksAndPreloads) {
    // The capture starts before Build so that it also sees the lines logged during start-up.
    engine::LogCapture cap;
    Build();
    Frames(1, kFrame);
    EXPECT_TRUE(manager->IsInit());
    // The nine units are filed by kind and then by priority: 2 + 2 + 2 + 1 + 2.
    EXPECT_EQ(manager->InterstitialDictionary.size(), 2u);
    EXPECT_EQ(manager->RewardedDictionary.size(), 2u);
    EXPECT_EQ(manager->SplashDictionary.size(), 2u);
    EXPECT_EQ(manager->BannersDictionary.size(), 1u);
    EXPECT_EQ(manager->MRecDictionary.size(), 2u);
    EXPECT_EQ(admob().initializeCalls, 1);
    EXPECT_EQ(max().initializeCalls, 1);
    Frames(10, kFrame);
    EXPECT_TRUE(manager->IsAdMobInit());
    EXPECT_TRUE(manager->IsAppLovinInit());
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Adapter: LocalAdapter is initialized."));
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "Ad Manager Init Completed.Now Starting To Load AdMob Ads"));
    EXPECT_TRUE(
        cap.Contains(LogLevel::Info, "Ad Manager Init Completed.Now Starting To Load AppLovinMax Ads"));
    // In each pair Hi is requested before Lo. The rewarded pair follows the interstitial pair by
    // at least 0.1 s, so the preloads do not all start together.
    EXPECT_EQ(IdsOf(max().interstitial.loadRequests()), (Ids{"IH", "IL"}));
    EXPECT_EQ(IdsOf(max().rewarded.loadRequests()), (Ids{"RH", "RL"}));
    EXPECT_GE(max().rewarded.loadRequests()[0].gameTime - max().interstitial.loadRequests()[0].gameTime,
              0.1 - 1e-6);
    EXPECT_EQ(IdsOf(max().mrec.loadRequests()), Ids{"MM"});
    // Two requests, since the banner and the Admob rectangle are both counted in bannerRequests.
    EXPECT_EQ(admob().bannerRequests.size(), 2u);
    EXPECT_TRUE(admob().appOpenRequests.empty()) << "app-open units are not preloaded";
    for (AbstractAd* u :
         {(AbstractAd*)interHi, (AbstractAd*)interLo, (AbstractAd*)rewardHi, (AbstractAd*)rewardLo})
        EXPECT_TRUE(u->AdReady());
}

TEST_F(HybridAdManagerTest, TheFirstAppOpenRequestComesThreeSecondsPlusTheRemoteWaitAfterStart) {
    struct Case {
        const char* remote;  // null: no such value
        bool fetchedInTime;
        double expectedAt;
    };
    // The request is due after 3 s plus the remote value: 3 + 7 = 10. A value that comes too late
    // or does not exist adds nothing, and neither does -4, which gives 3 and not -1.
    const Case cases[] = {{"7", true, 10.0}, {"7", false, 3.0}, {nullptr, true, 3.0}, {"-4", true, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.remote ? c.remote : "none") + (c.fetchedInTime ? " in time" : " late"));
        // Each case needs a fresh start, because both the orchestrator's start-up and the remote
        // fetch happen at the beginning and would otherwise carry over.
        Restart();
        ReadyAnalytics();
        if (c.remote) engine::CloudRemoteConfig::SetServerValue("Ad_Manager_Loading_Time", c.remote);
        // The hold has to be in place before RemoteConfig::Instance() below, so that the fetch
        // stays unanswered while the orchestrator looks for the value.
        if (!c.fetchedInTime) engine::CloudRemoteConfig::SetHold(true);
        RemoteConfig::Instance();
        auto* listener = engine::GameObject::Create("listener")->AddComponent<InitListener>();
        EventManager::AddListener(listener, &InitListener::OnInitialized);
        engine::LogCapture cap;
        Build();
        double start = engine::Time::time();
        // The limit of 15 s lies beyond the longest expected time, 10 s. If no request ever comes,
        // the loop still ends and the assertion after it fails.
        while (admob().appOpenRequests.empty() && engine::Time::time() - start < 15)
            Frames(1, kFrame);
        ASSERT_FALSE(admob().appOpenRequests.empty());
        double at = admob().appOpenRequests[0].gameTime - start;
        EXPECT_GE(at, c.expectedAt - 1e-6);
        EXPECT_LE(at, c.expectedAt + 3 * kFrame);
        EXPECT_EQ(admob().appOpenRequests[0].id, "ca-app-pub-1000000000000000/2000000001") << "Hi first";
        // The warning belongs to a value that cannot be read: fetched late or not set at all. For
        // -4 it must be absent, since the key is found and only its value goes unused.
        EXPECT_EQ(cap.Contains(LogLevel::Warning, "Key Ad_Manager_Loading_Time not found"),
                  !c.fetchedInTime || !c.remote);
        EXPECT_TRUE(manager->SplashDictionary[AdPriority::Hi]->AdReady() == false)
            << "the request only loads";
        Frames(10, kFrame);
        EXPECT_EQ(listener->count, 1);
    }
}

TEST_F(HybridAdManagerTest, OfflineAtTheFirstRunMeansNoUnitsForTheWholeProcess) {
    // The connection is cut before Build because what counts is the state at the orchestrator's
    // first run.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    auto* listener = engine::GameObject::Create("listener")->AddComponent<InitListener>();
    EventManager::AddListener(listener, &InitListener::OnInitialized);
    Build();
    Frames(1, kFrame);
    EXPECT_EQ(listener->count, 1) << "raised at once";
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Six seconds online, twice the start-up wait of 3 s: the connection coming back must not
    // start the networks or cause an app-open request.
    Frames(300, kFrame);
    int called = 0;
    manager->ShowInterstitial();
    manager->ShowRewarded([&] { ++called; });
    manager->ShowSplash();
    Frames(10, kFrame);
    EXPECT_FALSE(manager->IsInit());
    EXPECT_TRUE(manager->InterstitialDictionary.empty());
    EXPECT_EQ(admob().initializeCalls + max().initializeCalls, 0);
    EXPECT_TRUE(max().interstitial.loadRequests().empty());
    EXPECT_TRUE(admob().appOpenRequests.empty());
    // With no unit to serve it, the rewarded request neither runs its callback nor keeps it for
    // later.
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(manager->hasRewardedCallback());
}

TEST_F(HybridAdManagerTest, FullScreenRequestsAskTheHighPriorityUnitFirst) {
    // arrange changes the units after Boot, when both are ready. The numbers are the shows and the
    // new loads expected from one request.
    struct Case {
        const char* name;
        std::function<void(MaxInterstitialHi*, MaxInterstitialLo*)> arrange;
        int hiShows, loShows;
        int hiLoads, loLoads;  // loads the request starts
        const char* line;
    };
    // A ready unit is shown. One that is neither ready nor retrying is told to load, and the
    // request passes on from Hi to Lo. With Hi idle and Lo ready that gives 0, 1, 1, 0: Lo shows
    // while Hi loads for the next time.
    const Case cases[] = {
        {"hi ready", [](auto*, auto*) {}, 1, 0, 0, 0, "Interstitial Hi Show Called."},
        {"hi idle, lo ready", [](auto* hi, auto*) { hi->SetAdReady(false); }, 0, 1, 1, 0,
         "Interstitial Show Called."},
        {"hi retrying, lo ready",
         [](auto* hi, auto*) {
             hi->SetAdReady(false);
             // With a retry already pending the request must not start another load, so the
             // expected number for Hi drops from 1 to 0.
             hi->SetLoadingCycleRunning(true);
         },
         0, 1, 0, 0, "Interstitial Show Called."},
        {"both idle",
         [](auto* hi, auto* lo) {
             hi->SetAdReady(false);
             lo->SetAdReady(false);
         },
         0, 0, 1, 1, "No Interstitial Found and Called."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ReadyAnalytics();
        Boot();
        c.arrange(interHi, interLo);
        auto& net = max().interstitial;
        max().interstitial.loads.SetDefault(AdLoadResult::Hold);  // loads the request starts stay out
        // The preloads have already been counted, so only the difference from these values belongs
        // to the request. No frame runs before the checks: the choice is made inside
        // ShowInterstitial itself.
        int hiLoads = net.LoadCount("IH"), loLoads = net.LoadCount("IL");
        engine::LogCapture cap;
        manager->ShowInterstitial();
        EXPECT_EQ(net.ShowCount("IH"), c.hiShows);
        EXPECT_EQ(net.ShowCount("IL"), c.loShows);
        EXPECT_EQ(net.LoadCount("IH") - hiLoads, c.hiLoads);
        EXPECT_EQ(net.LoadCount("IL") - loLoads, c.loLoads);
        EXPECT_TRUE(cap.Contains(LogLevel::Info, c.line));
    }
}

TEST_F(HybridAdManagerTest, MissingSlotsAreReportedAndTheOtherSlotStillServes) {
    Build(false);
    Frames(10, kFrame);
    engine::LogCapture cap;
    manager->ShowSplash();
    EXPECT_TRUE(cap.Contains("No Splash Hi Found In Dictionary "));
    EXPECT_TRUE(cap.Contains("No Splash Lo Found In Dictionary "));
    EXPECT_TRUE(cap.Contains("No Splash Found and Called."));
    // Taking the entry out after start-up leaves only Lo in the dictionary. The gap is logged and
    // the request goes on to Lo instead of ending there.
    manager->InterstitialDictionary.erase(AdPriority::Hi);
    manager->ShowInterstitial();
    EXPECT_TRUE(cap.Contains("No Interstitial Hi Found In Dictionary "));
    EXPECT_EQ(max().interstitial.ShowCount("IL"), 1);
}

TEST_F(HybridAdManagerTest, ARewardedCallbackRunsOnceForTheAdItWasStoredFor) {
    Boot();
    int calls = 0;
    manager->ShowRewarded([&] { ++calls; });
    // The frames let the ad show, pay its reward and close. The callback is gone afterwards, so
    // the completion raised by hand below finds nothing to run.
    Frames(2, kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(manager->hasRewardedCallback());
    EventManager::RaiseEvent(AdEvents::RewardedVideoCompletedEvent);  // a stray completion
    EXPECT_EQ(calls, 1);
}

// Both units still on their first load (neither ready nor retrying): the request asks them to load,
// which they already do, drops the callback, and a completion that arrives later pays nothing.
TEST_F(HybridAdManagerTest, ARequestWhileTheFirstLoadsAreOutDropsTheCallback) {
    // Set before Boot so that the preloads themselves are held and both units are still waiting
    // when the request comes.
    max().rewarded.loads.SetDefault(AdLoadResult::Hold);
    Boot();
    // These two flags are what the request looks at, and neither tells that a load is out. That is
    // why it asks for a load again and the unit itself has to turn the second one down.
    ASSERT_FALSE(rewardHi->AdReady());
    ASSERT_FALSE(rewardHi->LoadingCycleRunning());
    int calls = 0;
    engine::LogCapture cap;
    manager->ShowRewarded([&] { ++calls; });
    EXPECT_TRUE(cap.Contains("Rewarded Hi Load Called from Show.LoadingCycleRunning Status : False"));
    EXPECT_TRUE(cap.Contains("Rewarded Lo Load Called from Show.LoadingCycleRunning Status : False"));
    EXPECT_TRUE(cap.Contains("No Rewarded Found and Called."));
    EXPECT_FALSE(manager->hasRewardedCallback());
    EXPECT_EQ(max().rewarded.LoadCount("RH"), 1) << "no second request for the same load";
    // The ad does become ready now, but its request ended when nothing could be shown. Had the
    // callback been kept, the completion raised below would pay for an ad the player never asked
    // to see.
    max().rewarded.AnswerHeld("RH", AdLoadResult::Fill);
    Frames(1, kFrame);
    EventManager::RaiseEvent(AdEvents::RewardedVideoCompletedEvent);
    EXPECT_EQ(calls, 0);
}

// A rewarded ad that is skipped, fails to show or was lost by the network ends its request: a later
// completed ad must not pay the old request's callback.
TEST_F(HybridAdManagerTest, ASkippedOrFailedRewardedAdLeavesNoCallbackForALaterAd) {
    enum class Outcome { Skipped, DisplayFailed, Expired };
    for (Outcome o : {Outcome::Skipped, Outcome::DisplayFailed, Outcome::Expired}) {
        SCOPED_TRACE(static_cast<int>(o));
        Restart();
        ReadyAnalytics();
        Boot();
        ASSERT_TRUE(rewardHi->AdReady());
        ASSERT_TRUE(rewardLo->AdReady());
        // With autoFinish off the ad stays open until Finish is called, and false as its second
        // argument ends it without a reward.
        if (o == Outcome::Skipped) max().rewarded.autoFinish = false;
        if (o == Outcome::DisplayFailed) max().rewarded.QueueDisplayFailure("RH");
        // The network loses the ad while the unit still counts it as ready, so the orchestrator
        // picks Hi and nothing appears.
        if (o == Outcome::Expired) max().rewarded.Expire("RH");
        int calls = 0;
        manager->ShowRewarded([&] { ++calls; });
        Frames(2, kFrame);
        if (o == Outcome::Skipped) {
            max().rewarded.Finish("RH", false);
            Frames(2, kFrame);
            // Switched on again so that the later Lo ad finishes by itself and pays its reward.
            max().rewarded.autoFinish = true;
        }
        EXPECT_FALSE(manager->hasRewardedCallback());

        // Shown through the unit and not through the orchestrator, so no new callback is stored: a
        // call counted below could only come from the old request. The show count of 1 proves that
        // this ad ran and that the first request did not fall through to Lo.
        rewardLo->ShowAd();  // a later ad, completed
        Frames(2, kFrame);
        EXPECT_EQ(max().rewarded.ShowCount("RL"), 1);
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(HybridAdManagerTest, EveryReturnToTheForegroundAsksForAnAppOpenAdOnGameTime) {
    Boot();
    // With the ten frames of Boot this makes 5.2 s, past the 3 s after which start-up asks for an
    // app-open ad.
    Frames(250, kFrame);  // past the start-up request
    size_t before = admob().appOpenRequests.size();
    engine::Time::SetTimeScale(0);  // a paused race
    engine::Application::SetPaused(true);
    Frames(1, kFrame);
    engine::Application::SetPaused(false);
    // 0.6 s of real time pass, but game time stands still, so the request made on return stays
    // pending.
    Frames(30, kFrame);
    EXPECT_EQ(admob().appOpenRequests.size(), before);
    ASSERT_TRUE(splashHi->AdReady()) << "loaded by the start-up request";
    // The start-up request found neither app-open unit ready and loaded both, hence two live ads.
    EXPECT_EQ(admob().LiveAppOpenAds().size(), 2u);
    engine::Time::SetTimeScale(1);
    // Once game time runs again, 0.14 s are enough for the pending request to fall due. Hi is
    // ready by now, so it is shown this time and not loaded.
    Frames(7, kFrame);
    EXPECT_FALSE(splashHi->AdReady()) << "shown";

    // The flag lets a single return pass without an ad request. It clears itself, so the return
    // after that counts again.
    manager->IsAppInBackgroundForShowingAds = true;
    engine::Application::SetPaused(true);
    Frames(1, kFrame);
    engine::Application::SetPaused(false);
    Frames(10, kFrame);
    EXPECT_FALSE(manager->IsAppInBackgroundForShowingAds) << "one return skipped";
}

TEST_F(HybridAdManagerTest, BannerAndRectangleCommandsReachTheirUnits) {
    Boot();
    ASSERT_TRUE(banner->AdReady());
    manager->HandleMRec(BannerFunctionToExecute::Show);
    EXPECT_TRUE(max().mrec.IsShown("MM"));
    engine::LogCapture cap;
    // Hide goes to the rectangles of both networks, although only the mediation one was on screen.
    manager->HandleMRec(BannerFunctionToExecute::Hide);
    EXPECT_FALSE(max().mrec.IsShown("MM"));
    EXPECT_FALSE(admobMrec->bannerView()->visible());
    // The capture was opened after Show, so its first entry is the first line that Hide logged.
    auto hideMax = cap.entries()[0].message;
    EXPECT_EQ(hideMax, "Hiding AppLovinMax MREC None ad.") << "the mediation rectangle first";
    EXPECT_TRUE(cap.Contains("Hiding Admob MREC None ad."));

    manager->HandleBanner(BannerFunctionToExecute::Destroy);
    EXPECT_EQ(banner->bannerView(), nullptr);
    // After Destroy there is no view left, so Show may only log that the banner is not ready.
    manager->HandleBanner(BannerFunctionToExecute::Show);
    EXPECT_TRUE(cap.Contains("Admob Banner is not ready yet."));
    manager->HandleBanner(static_cast<BannerFunctionToExecute>(9));  // does nothing
}

TEST_F(HybridAdManagerTest, ABrokenUnitListIsReportedAndTheRestWorks) {
    // Assembled by hand and not with Build, because the list has to be faulty: a slot claimed
    // twice, an empty entry, and no rewarded or banner units.
    engine::GameObject* go = engine::GameObject::Create("HybridAdManager");
    go->SetActive(false);
    manager = go->AddComponent<HybridAdManager>();
    interHi = Add<MaxInterstitialHi>("IH");
    auto* second = Add<MaxInterstitialHi>("IH2");  // a second unit for the same slot
    manager->allAds.emplace_back(nullptr);         // an empty entry
    engine::LogCapture cap;
    go->SetActive(true);
    Frames(10, kFrame);
    EXPECT_TRUE(manager->IsInit());
    // Each gap is logged as an error and start-up carries on. The second unit for Hi does not add
    // an entry, so the dictionary holds one.
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "a second interstitial unit for Hi"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "no Lo rewarded unit to preload"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "no Admob banner unit to preload"));
    EXPECT_EQ(manager->InterstitialDictionary.size(), 1u);
    EXPECT_NE(manager->InterstitialDictionary[AdPriority::Hi].get(), nullptr);
    (void)second;
    // These requests meet the missing units at run time, after start-up has reported them. They
    // must get by without a Lo interstitial and a banner.
    manager->ShowInterstitial();
    manager->HandleBanner(BannerFunctionToExecute::Show);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "no Admob banner unit"));
}

TEST_F(HybridAdManagerTest, NetworkStartFailuresLeaveTheirUnitsUnloaded) {
    // Both failures are arranged before Build, since the networks are started in the first frames
    // after it.
    admob().initStatus.reset();
    max().initSucceeds = false;
    engine::LogCapture cap;
    Build();
    Frames(20, kFrame);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Ads SDK failed to initialize."));
    EXPECT_FALSE(manager->IsAdMobInit());
    EXPECT_FALSE(manager->IsAppLovinInit());
    EXPECT_TRUE(admob().bannerRequests.empty());
    EXPECT_TRUE(max().interstitial.loadRequests().empty());
    // The orchestrator listens for completed rewarded ads after a normal Boot, where the count is
    // 1. With the networks down it has not registered.
    EXPECT_EQ(EventManager::ListenerCount(typeid(RewardedVideoCompletedEvent)), 0u);
}

TEST_F(HybridAdManagerTest, ADestroyedOrchestratorLeavesNoListenersBehind) {
    Boot();
    EXPECT_EQ(EventManager::ListenerCount(typeid(RewardedVideoCompletedEvent)), 1u);
    // The manager and unit pointers of the fixture are dead from here on and must not be used
    // again.
    engine::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(EventManager::ListenerCount(typeid(RewardedVideoCompletedEvent)), 0u);
    EXPECT_EQ(admob().appStateChanged.count(), 0u);
    // A pause and return once the orchestrator is gone: a handler left behind would now run on a
    // destroyed object. There is nothing to compare afterwards; getting through these frames is
    // the check.
    engine::Application::SetPaused(true);
    Frames(1, kFrame);
    engine::Application::SetPaused(false);
    Frames(10, kFrame);
}

}  // namespace
