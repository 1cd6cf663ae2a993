// The full-screen units: the mediation network's waterfall and the ads network's app-open units.
#include "game/ads/AdEvents.h"
#include "game/ads/AdMobAppOpenHi.h"
#include "game/ads/AdMobAppOpenLo.h"
#include "game/ads/MaxAppOpenLo.h"
#include "game/ads/MaxInterstitialHi.h"
#include "game/ads/MaxInterstitialLo.h"
#include "game/ads/MaxRewardedHi.h"
#include "game/ads/RemoteConfig.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using namespace VelquinPlugin;
using adstest::Ids;
using engine::AdLoadResult;
using engine::LogLevel;

// Step in seconds passed to Frames. Five steps make the 0.1 s retry wait measured below, so ten
// steps (0.2 s) leave room for one retry and its answer, and twenty for two.
constexpr float kFrame = 0.02f;

// It is a Behaviour because the test registers it with EventManager::AddListener. A count above
// one would mean that one reward was announced more than once.
class CompletionCounter : public engine::Behaviour {
public:
    int count = 0;
    void OnCompleted(RewardedVideoCompletedEvent&) { ++count; }
};

// Fixture for the mediation units, which is also the base of the app-open fixture further down.
class MaxUnitTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        ReadyAnalytics();
    }
    // Gives the game time of each request in the order sent, so the difference of two neighbours
    // is the whole gap from one request to the next.
    std::vector<double> LoadTimes(const engine::MediationFullscreen& f) {
        std::vector<double> t;
        for (auto& r : f.loadRequests())
            t.push_back(r.gameTime);
        return t;
    }
};

TEST_F(MaxUnitTest, FailuresWalkTheListAndAClosedAdStartsItAgain) {
    auto& net = max().interstitial;
    // A queued answer is used for one load only. A and B each fail once, C has nothing queued and
    // fills by default, and A fills too when it is asked for again after the close.
    net.loads.Queue("A", {AdLoadResult::Fail, "No fill"});
    net.loads.Queue("B", {AdLoadResult::Fail, "No fill"});
    auto* unit = MakeUnit<MaxInterstitialLo>({"A", "B", "C"});
    engine::LogCapture cap;
    unit->LoadAd();
    Frames(20, kFrame);

    EXPECT_EQ(IdsOf(net.loadRequests()), (Ids{"A", "B", "C"}));
    auto t = LoadTimes(net);
    // The gap runs from request to request, so it holds the 0.1 s wait plus the frames in which
    // the answer arrives and the wait is seen to be over. With two frames of slack that is 0.1 to
    // 0.14 s; 1e-6 absorbs rounding.
    EXPECT_GE(t[1] - t[0], 0.1 - 1e-6);
    EXPECT_LE(t[1] - t[0], 0.1 + 2 * kFrame + 1e-6);
    EXPECT_GE(t[2] - t[1], 0.1 - 1e-6);
    EXPECT_TRUE(unit->AdReady());
    EXPECT_FALSE(unit->LoadingCycleRunning());
    // Priority is the position in the identifier list. Two failures move it from 0 to 2, which is
    // C, and the fill leaves it there.
    EXPECT_EQ(unit->Priority, 2);
    EXPECT_TRUE(
        cap.Contains(LogLevel::Info, "Failed to load AppLovinMax Interstitial Lo ad: A, Error: No fill"));
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "AppLovinMax Interstitial Lo ad loaded with response : C"));

    unit->ShowAd();
    Frames(1, kFrame);  // displayed, revenue, closed
    EXPECT_FALSE(unit->AdReady());
    // The close has put the unit back at the head of the list and begun a new wait. Only 0.02 s
    // have passed, so the next load is not out yet.
    EXPECT_TRUE(unit->LoadingCycleRunning());
    EXPECT_EQ(unit->Priority, 0);
    // One impression is reported under three event names, each exactly once.
    EXPECT_EQ(Events("Inter_Rewarded_Impression"), 1);
    EXPECT_EQ(Events("AppOpen_Inter_Rewarded_Impression"), 1);
    EXPECT_EQ(Events("ad_impression"), 1);
    Frames(10, kFrame);
    EXPECT_EQ(net.loadRequests().back().id, "A");
    EXPECT_TRUE(unit->AdReady());
}

TEST_F(MaxUnitTest, ARetryWaitsWhileGameTimeStands) {
    auto& net = max().interstitial;
    net.loads.Queue("A", {AdLoadResult::Fail, "No fill"});
    auto* unit = MakeUnit<MaxInterstitialLo>({"A", "B"});
    unit->LoadAd();
    // One frame is enough for A's failure to arrive and the wait to begin. Time must not stop
    // earlier, or there would be no wait to test.
    Frames(1, kFrame);
    ASSERT_TRUE(unit->LoadingCycleRunning());
    engine::Time::SetTimeScale(0);
    // A second of real time passes here, ten times the retry wait, but no game time, so B must not
    // be requested.
    Frames(50, kFrame);
    EXPECT_EQ(net.loadRequests().size(), 1u);
    engine::Time::SetTimeScale(1);
    // Four frames add 0.08 s of game time, still short of 0.1 s. The three after them bring it to
    // 0.14 s, and B goes out.
    Frames(4, kFrame);
    EXPECT_EQ(net.loadRequests().size(), 1u);
    Frames(3, kFrame);
    EXPECT_EQ(IdsOf(net.loadRequests()), (Ids{"A", "B"}));
}

TEST_F(MaxUnitTest, AUnitWhoseIdentifiersAllFailedLoadsNoMore) {
    auto& net = max().interstitial;
    // Always answers every load of A this way, unlike Queue, so a wrongly repeated request would
    // fail as well and show up in the request count.
    net.loads.Always("A", {AdLoadResult::Fail, "No fill"});
    auto* unit = MakeUnit<MaxInterstitialLo>({"A"});
    engine::LogCapture cap;
    unit->LoadAd();
    Frames(10, kFrame);
    EXPECT_EQ(cap.Count("No more AppLovinMax Interstitial Lo IDs to try."), 1);
    EXPECT_FALSE(unit->LoadingCycleRunning());
    // The list stays used up: both calls only log the line again, which makes 1 + 2 = 3, and the
    // network still sees the single first request.
    unit->LoadAd();  // what the orchestrator does at each show request
    unit->LoadAd();
    Frames(5, kFrame);
    EXPECT_EQ(cap.Count("No more AppLovinMax Interstitial Lo IDs to try."), 3);
    EXPECT_EQ(net.loadRequests().size(), 1u);
}

TEST_F(MaxUnitTest, EachUnitActsOnlyOnItsOwnIdentifiers) {
    auto& net = max().interstitial;
    auto* hi = MakeUnit<MaxInterstitialHi>({"H"});
    auto* lo = MakeUnit<MaxInterstitialLo>({"L"});
    // Hi's load has to be still out when L fails. Both units use the same network object, so Hi is
    // listening at that moment and must tell by the identifier that the failure is not its own.
    net.loads.Always("H", AdLoadResult::Hold);
    net.loads.Queue("L", {AdLoadResult::Fail, "No fill"});
    hi->LoadAd();
    lo->LoadAd();
    Frames(2, kFrame);
    EXPECT_EQ(lo->Priority, 1);
    EXPECT_EQ(hi->Priority, 0);
    // LoadingCycleRunning stands for a pending retry and not for a load that is out, which is why
    // it is false here while loadInFlight is true.
    EXPECT_FALSE(hi->LoadingCycleRunning());
    EXPECT_TRUE(hi->loadInFlight());
}

// A show request while the first load is out asks for the load again; the unit must still handle
// each answer once: one failure is one step down the list, one reward is one completion.
TEST_F(MaxUnitTest, ALoadRequestedAgainWhileOneIsOutIsHandledOnce) {
    auto& net = max().rewarded;
    auto* counter = engine::GameObject::Create("counter")->AddComponent<CompletionCounter>();
    EventManager::AddListener(counter, &CompletionCounter::OnCompleted);
    auto* unit = MakeUnit<MaxRewardedHi>({"A", "B", "C"});
    net.loads.Queue("A", AdLoadResult::Hold);
    // Three calls while one load is out must end in a single request and a single set of handlers.
    // With three sets, the one failure would move Priority to 3 and skip B and C.
    unit->LoadAd();
    unit->LoadAd();
    unit->LoadAd();
    EXPECT_EQ(net.LoadCount("A"), 1);
    net.AnswerHeld("A", {AdLoadResult::Fail, "No fill"});
    Frames(10, kFrame);
    EXPECT_EQ(IdsOf(net.loadRequests()), (Ids{"A", "B"})) << "one failure, one step, one retry";
    EXPECT_EQ(unit->Priority, 1);
    ASSERT_TRUE(unit->AdReady());
    EXPECT_EQ(net.OnAdLoadFailedEvent.count(), 0u) << "the load handlers went with the load";
    // The reward handler outlives the load because it is needed at the show. More than one would
    // raise the completion event several times for one ad.
    EXPECT_EQ(net.OnAdReceivedRewardEvent.count(), 1u);

    unit->ShowAd();
    Frames(1, kFrame);
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(Events("ad_impression"), 1);
    EXPECT_EQ(Events("Inter_Rewarded_Impression"), 1);
}

// A load the network never answers must not leave the unit "loading" for good: after its time-out
// it counts as failed, the next identifier is tried, and the late answer changes nothing.
TEST_F(MaxUnitTest, AnUnansweredLoadTimesOutAndItsLateAnswerIsIgnored) {
    auto& net = max().interstitial;
    net.loads.Queue("A", AdLoadResult::Hold);
    auto* unit = MakeUnit<MaxInterstitialLo>({"A", "B"});
    engine::LogCapture cap;
    unit->LoadAd();
    // 29 s of waiting, just inside the 30 s limit. The two one-second frames after it reach 31 s
    // and cross it.
    Frames(29, 1.0f);
    EXPECT_TRUE(unit->loadInFlight());
    EXPECT_EQ(IdsOf(net.loadRequests()), Ids{"A"});
    engine::Time::SetTimeScale(0);  // the time-out runs on real time, as on a stopped results screen
    Frames(2, 1.0f);
    EXPECT_TRUE(cap.Contains("Failed to load AppLovinMax Interstitial Lo ad: A, Error: no answer in 30 s"));
    EXPECT_FALSE(unit->loadInFlight());
    engine::Time::SetTimeScale(1);
    Frames(10, kFrame);  // the retry waits nextAdLoadDelay of game time
    EXPECT_EQ(IdsOf(net.loadRequests()), (Ids{"A", "B"}));
    ASSERT_TRUE(unit->AdReady());
    EXPECT_EQ(unit->CurrAdId, "B");

    // The unit has moved on to B, so an answer for A belongs to no load it is waiting for. Counted
    // as a failure, it would raise Priority to 2 and drop the ad that is ready.
    net.AnswerHeld("A", {AdLoadResult::Fail, "No fill"});
    Frames(10, kFrame);
    EXPECT_EQ(unit->Priority, 1) << "the late failure is not a second step down the list";
    EXPECT_TRUE(unit->AdReady());
    EXPECT_EQ(net.loadRequests().size(), 2u);
}

// Offline at the moment a retry falls due: the unit must not stay marked as retrying, or the
// orchestrator would never ask it to load again.
TEST_F(MaxUnitTest, ARetryStoppedByABriefOfflineMomentLeavesTheUnitLoadable) {
    auto& net = max().interstitial;
    net.loads.Queue("A", {AdLoadResult::Fail, "No fill"});
    auto* unit = MakeUnit<MaxInterstitialLo>({"A", "B"});
    engine::LogCapture cap;
    unit->LoadAd();
    Frames(1, kFrame);
    // The connection goes after the failure has started the wait, so the unit meets the offline
    // check when the retry falls due and not in the first LoadAd.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Frames(10, kFrame);
    EXPECT_TRUE(cap.Contains("AppLovinMax Interstitial Lo Load Called But Internet Not Available"));
    EXPECT_FALSE(unit->LoadingCycleRunning());
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The failure had already moved the unit on to B, so this request takes B and does not repeat
    // A.
    unit->LoadAd();
    Frames(1, kFrame);
    EXPECT_EQ(IdsOf(net.loadRequests()), (Ids{"A", "B"}));
    EXPECT_TRUE(unit->AdReady());
}

TEST_F(MaxUnitTest, TheRemoteSwitchStopsTheHighPriorityUnitAtItsNextAttempt) {
    // The value is set before RemoteConfig::Instance() so that the fetch can bring it. The five
    // frames let it arrive before Hi makes its first attempt.
    engine::CloudRemoteConfig::SetServerValue("Use_Interstitial_MultiAdUnit", "false");
    RemoteConfig::Instance();
    Frames(5, kFrame);
    auto* hi = MakeUnit<MaxInterstitialHi>({"H"});
    auto* lo = MakeUnit<MaxInterstitialLo>({"L"});
    engine::LogCapture cap;
    hi->LoadAd();
    lo->LoadAd();
    Frames(1, kFrame);
    EXPECT_TRUE(cap.Contains("Interstitial AppLovinMax Hi Can Not Load Due to Remote Config."));
    // The switch holds back Hi alone; Lo still loads and shows.
    EXPECT_EQ(IdsOf(max().interstitial.loadRequests()), Ids{"L"});
    lo->ShowAd();
    Frames(1, kFrame);
    EXPECT_EQ(max().interstitial.ShowCount("L"), 1);

    auto* rewarded = MakeUnit<MaxRewardedHi>({"R"});
    rewarded->LoadAd();
    Frames(1, kFrame);
    EXPECT_EQ(max().rewarded.LoadCount("R"), 1);
    // Setting the server value is not enough by itself: the client learns of it through
    // PushUpdate, which names the changed key, and needs a frame or two. The load made before that
    // stands, and the count stays at 1.
    engine::CloudRemoteConfig::SetServerValue("Use_Rewarded_MultiAdUnit", "false");
    engine::CloudRemoteConfig::PushUpdate({"Use_Rewarded_MultiAdUnit"});
    Frames(2, kFrame);
    cap.Clear();
    rewarded->LoadAd();
    EXPECT_TRUE(cap.Contains("RewardedVideo AppLovinMax Hi Can Not Load Due to Remote Config."));
    EXPECT_EQ(max().rewarded.LoadCount("R"), 1);
}

TEST_F(MaxUnitTest, DisplayFailuresMoveOnAndAShowWithoutAReadyAdDoesNothing) {
    auto& net = max().appOpen;
    auto* unit = MakeUnit<MaxAppOpenLo>({"A", "B"});
    unit->LoadAd();
    Frames(1, kFrame);
    net.Expire("A");
    unit->ShowAd();  // the network lost the ad: nothing, and AdReady stays as it was
    EXPECT_TRUE(unit->AdReady());
    // Loading through the network object gives it an ad again without the unit taking part, so the
    // unit's next show passes the network's check and reaches the queued display failure.
    net.Load("A");
    Frames(1, kFrame);
    net.QueueDisplayFailure("A", "Timeout");
    engine::LogCapture cap;
    unit->ShowAd();
    Frames(10, kFrame);
    EXPECT_TRUE(cap.Contains("Failed to display AppLovinMax Splash Lo ad: A, Error: Timeout"));
    // A failed display costs a step just like a failed load: Priority goes from 0 to 1 and B is
    // loaded next.
    EXPECT_EQ(unit->Priority, 1);
    EXPECT_EQ(net.loadRequests().back().id, "B");
    unit->enableThisAd = false;
    unit->ShowAd();
    EXPECT_TRUE(cap.Contains("AppLovinMax Splash Lo Load Called But This Ad Is Disabled."));
}

// ---- the ads network's app-open units ----------------------------------------------------------

class AdMobAppOpenTest : public MaxUnitTest {};

TEST_F(AdMobAppOpenTest, AfterTheLastIdentifierFailsTheUnitWaitsForTheNextRequest) {
    admob().appOpenLoads.Always("A", {AdLoadResult::Fail, "No fill"});
    admob().appOpenLoads.Always("B", {AdLoadResult::Fail, "No fill"});
    auto* unit = MakeUnit<AdMobAppOpenHi>({"A", "B"});
    engine::LogCapture cap;
    unit->LoadAd();
    Frames(20, kFrame);
    EXPECT_EQ(IdsOf(admob().appOpenRequests), (Ids{"A", "B"}));
    // Unlike the mediation interstitial, which stays at the end of its list, this unit returns to
    // 0 after the last failure without starting a retry. The next LoadAd therefore begins at A.
    EXPECT_EQ(unit->Priority, 0);
    EXPECT_FALSE(unit->LoadingCycleRunning());
    EXPECT_TRUE(cap.Contains("Priority 0 : Admob Splash Hi ad failed to load an ad with error : No fill"));
    unit->LoadAd();
    Frames(1, kFrame);
    EXPECT_EQ(admob().appOpenRequests.back().id, "A");

    // Lo words its failure line differently from Hi, with no spaces around the last colon, so each
    // text is checked separately.
    auto* lo = MakeUnit<AdMobAppOpenLo>({"B"});
    lo->LoadAd();
    Frames(1, kFrame);
    EXPECT_TRUE(cap.Contains(
        "Priority 0 : Admob Splash Lo Admob App OpenLo ad failed to load an ad with error:No fill"));
}

TEST_F(AdMobAppOpenTest, AnUnansweredLoadTimesOutAndItsLateAnswerIsDropped) {
    admob().appOpenLoads.Queue("A", AdLoadResult::Hold);
    auto* unit = MakeUnit<AdMobAppOpenHi>({"A", "B"});
    engine::LogCapture cap;
    unit->LoadAd();
    Frames(29, 1.0f);
    EXPECT_TRUE(unit->loadInFlight());
    Frames(2, 1.0f);
    EXPECT_TRUE(
        cap.Contains("Priority 0 : Admob Splash Hi ad failed to load an ad with error : no answer in 30 s"));
    Frames(10, kFrame);
    EXPECT_EQ(IdsOf(admob().appOpenRequests), (Ids{"A", "B"}));
    ASSERT_TRUE(unit->AdReady());
    // A weak pointer lets the test recognise the ad without keeping it alive.
    std::weak_ptr<engine::AppOpenAd> loaded = unit->appOpenAd();

    // The late answer is a fill, so it brings an ad object that nobody asked for any more. It has
    // to be destroyed, leaving one live ad, the one for B.
    admob().AnswerHeldAppOpen("A", AdLoadResult::Fill);
    Frames(2, kFrame);
    EXPECT_EQ(unit->appOpenAd(), loaded.lock()) << "the late ad does not replace the loaded one";
    EXPECT_EQ(admob().LiveAppOpenAds().size(), 1u) << "the late ad was destroyed";
}

TEST_F(AdMobAppOpenTest, AShownAdIsReplacedAtOnceWhenItCloses) {
    auto* unit = MakeUnit<AdMobAppOpenHi>({"A", "B"});
    unit->LoadAd();
    Frames(1, kFrame);
    ASSERT_TRUE(unit->AdReady());
    // Held weakly so that expired() below shows whether the unit let go of the ad; a shared
    // pointer here would keep it alive and make that check fail.
    std::weak_ptr<engine::AppOpenAd> first = unit->appOpenAd();
    engine::LogCapture cap;
    unit->ShowAd();
    EXPECT_FALSE(unit->AdReady()) << "at once, not at the close";
    EXPECT_TRUE(cap.Contains("Showing Admob Splash Hi ad."));
    Frames(1, kFrame);  // impression, closed: the close loads the next ad inside the old ad's callback
    EXPECT_EQ(Events("AppOpen_Inter_Rewarded_Impression"), 1);
    EXPECT_TRUE(cap.Contains("Admob Splash Hi ad full screen content closed."));
    EXPECT_EQ(admob().appOpenRequests.size(), 2u);
    // The close starts the next load from within the old ad's callback, so the old ad must last
    // until that callback returns and be gone by the end of the frame.
    EXPECT_TRUE(first.expired()) << "the shown ad was destroyed and released";
    Frames(1, kFrame);
    EXPECT_TRUE(unit->AdReady());
    // The ad itself expires here, after the unit has marked it ready. ShowAd has to notice this
    // and log the line instead of showing.
    unit->appOpenAd()->Expire();
    cap.Clear();
    unit->ShowAd();
    EXPECT_TRUE(cap.Contains("Admob Splash Hi ad is not ready yet."));
}

TEST_F(AdMobAppOpenTest, TheTestIdentifierStandsInForEveryIdentifierWhileFailuresStillAdvance) {
    auto* unit = MakeUnit<AdMobAppOpenLo>({"A", "B"});
    unit->isTestAd = true;
    admob().appOpenLoads.Queue(AdMobAppOpenAd::TestID, {AdLoadResult::Fail, "No fill"});
    unit->LoadAd();
    Frames(10, kFrame);
    // The first request fails and the second fills. Both carry the test identifier although the
    // list holds A and B, so the list only decides how many attempts there are.
    EXPECT_EQ(IdsOf(admob().appOpenRequests), (Ids{AdMobAppOpenAd::TestID, AdMobAppOpenAd::TestID}));
    EXPECT_TRUE(unit->AdReady());
    EXPECT_EQ(unit->Priority, 0);

    admob().QueueShowFailure(AdMobAppOpenAd::TestID, "Internal error");
    engine::LogCapture cap;
    unit->ShowAd();
    Frames(1, kFrame);
    EXPECT_TRUE(
        cap.Contains("Admob Splash Lo ad failed to open full screen content with error : Internal error"));
    // Two earlier requests plus this one make three within a single frame, so no 0.1 s wait comes
    // in between.
    EXPECT_EQ(admob().appOpenRequests.size(), 3u) << "a failure to show loads again at once";
}

}  // namespace
