/*
 * Drives the scripted ad SDK through start-up, loads, shows and view creation, and checks which
 * events come out and in what order. A test sets up the script, subscribes, makes its request,
 * advances frames and then compares a log, so answers must be scripted before the request they are
 * meant for. The interstitial and rewarded tests share Recorder, which turns callbacks into
 * strings. The view test subscribes by hand and keeps its own log.
 */
#include "engine/sdk/MediationSdk.h"

#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace {

using engine::AdLoadResult;
using engine::MediationSdk;

// Records every callback of one full-screen format as "event:id".
class Recorder {
public:
    // The lambdas capture this and are not removed again, so a recorder must stay at its address
    // for as long as f can raise events.
    explicit Recorder(engine::MediationFullscreen& f) {
        f.OnAdLoadedEvent.Add(
            [this](const std::string& id, const engine::MediationAdInfo&) { Add("loaded", id); });
        // The error text becomes part of the entry, so a failed load of A reads "failed(No
        // fill):A" and one comparison checks both message and identifier.
        f.OnAdLoadFailedEvent.Add([this](const std::string& id, const engine::MediationErrorInfo& e) {
            Add("failed(" + e.message + ")", id);
        });
        f.OnAdDisplayedEvent.Add(
            [this](const std::string& id, const engine::MediationAdInfo&) { Add("displayed", id); });
        f.OnAdDisplayFailedEvent.Add([this](const std::string& id, const engine::MediationErrorInfo&,
                                            const engine::MediationAdInfo&) { Add("displayFailed", id); });
        // lastInfo is copied here alone, so it describes the latest revenue event and stays at its
        // defaults until one arrives.
        f.OnAdRevenuePaidEvent.Add([this](const std::string& id, const engine::MediationAdInfo& info) {
            Add("revenue", id);
            lastInfo = info;
        });
        f.OnAdReceivedRewardEvent.Add([this](const std::string& id, const engine::MediationReward&,
                                             const engine::MediationAdInfo&) { Add("reward", id); });
        f.OnAdHiddenEvent.Add(
            [this](const std::string& id, const engine::MediationAdInfo&) { Add("hidden", id); });
    }
    std::vector<std::string> log;
    engine::MediationAdInfo lastInfo;

private:
    void Add(const std::string& what, const std::string& id) { log.push_back(what + ":" + id); }
};

using Log = std::vector<std::string>;

class MediationSdkTest : public testsupport::EngineTest {
protected:
    MediationSdk& sdk() { return MediationSdk::Get(); }
};

TEST_F(MediationSdkTest, StartReportsItsScriptedOutcomeOnTheMainThread) {
    // Both outcomes run in one test. The outcome and the listener are set after the restart and
    // before InitializeSdk.
    for (bool ok : {true, false}) {
        Restart();
        sdk().initSucceeds = ok;
        // An empty optional means that nothing was reported yet, which differs from a reported
        // false. With ok false the last comparison still needs a real report, because an empty
        // optional does not equal false.
        std::optional<bool> reported;
        sdk().OnSdkInitializedEvent.Add(
            [&](const engine::MediationSdkConfiguration& c) { reported = c.isSuccessfullyInitialized; });
        sdk().InitializeSdk();
        EXPECT_FALSE(reported);
        Frames(1);
        EXPECT_EQ(reported, ok);
        EXPECT_EQ(sdk().IsInitialized(), ok);
    }
}

TEST_F(MediationSdkTest, LoadsFollowTheScriptPerIdentifier) {
    auto& inter = sdk().interstitial;
    Recorder rec(inter);
    // Queue answers one request and is then used up, while Always keeps answering for its
    // identifier. A therefore fails once and then fills, and C stays open.
    inter.loads.Queue("A", {AdLoadResult::Fail, "No fill"});
    inter.loads.Always("C", AdLoadResult::Hold);
    inter.Load("A");
    inter.Load("A");  // nothing queued any more: the default fills
    inter.Load("C");
    Frames(1);
    EXPECT_EQ(rec.log, (Log{"failed(No fill):A", "loaded:A"}));
    EXPECT_TRUE(inter.IsReady("A"));
    EXPECT_FALSE(inter.IsReady("C"));
    // A held request raises no event and leaves the ad not ready until AnswerHeld settles it.
    EXPECT_EQ(inter.heldCount("C"), 1);
    inter.AnswerHeld("C", AdLoadResult::Fill);
    Frames(1);
    EXPECT_TRUE(inter.IsReady("C"));
    // Failed requests count as well: A was asked for twice, and with C that makes three entries in
    // the request list.
    EXPECT_EQ(inter.LoadCount("A"), 2);
    // An assert rather than an expect, because reading index 2 of a shorter list would be out of
    // bounds.
    ASSERT_EQ(inter.loadRequests().size(), 3u);
    EXPECT_EQ(inter.loadRequests()[2].id, "C");
}

TEST_F(MediationSdkTest, ARewardedShowDisplaysPaysRewardsAndClosesInThatOrder) {
    auto& rewarded = sdk().rewarded;
    Recorder rec(rewarded);
    rewarded.SetNetwork("R", {"SomeNetwork", 0.5});
    rewarded.Load("R");
    Frames(1);
    // Drops "loaded:R" so that the comparison below covers the show alone.
    rec.log.clear();
    rewarded.Show("R");
    // Show uses up the loaded ad at once, before a frame has run.
    EXPECT_FALSE(rewarded.IsReady("R"));
    Frames(2);
    EXPECT_EQ(rec.log, (Log{"displayed:R", "revenue:R", "reward:R", "hidden:R"}));
    EXPECT_EQ(rec.lastInfo.networkName, "SomeNetwork");
    // The test sets the network name and revenue through SetNetwork, but the format is filled in
    // by the rewarded object itself.
    EXPECT_EQ(rec.lastInfo.adFormat, "REWARDED");
    EXPECT_EQ(rec.lastInfo.revenue, 0.5);
}

TEST_F(MediationSdkTest, HeldShowsWaitForTheTestAndMayCloseWithoutTheReward) {
    auto& rewarded = sdk().rewarded;
    // With autoFinish off, a show stops after display and revenue and stays open until Finish is
    // called.
    rewarded.autoFinish = false;
    Recorder rec(rewarded);
    rewarded.Load("R");
    Frames(1);
    rec.log.clear();
    rewarded.Show("R");
    Frames(3);
    EXPECT_EQ(rec.log, (Log{"displayed:R", "revenue:R"}));
    EXPECT_TRUE(rewarded.IsShowing("R"));
    // The false withholds the reward. Closing is still reported through the frame that follows.
    rewarded.Finish("R", false);
    Frames(1);
    EXPECT_EQ(rec.log.back(), "hidden:R");
    // Looking at the last entry would miss a reward logged just before the closing, so the whole
    // log is counted.
    EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "reward:R"), 0);
}

TEST_F(MediationSdkTest, DisplayFailuresExpiryAndShowsWithoutAnAd) {
    auto& inter = sdk().interstitial;
    Recorder rec(inter);
    inter.Load("A");
    inter.Load("B");
    Frames(1);
    rec.log.clear();
    // The failure is queued for A before its show. That show still counts, whereas B's show after
    // expiry does not.
    inter.QueueDisplayFailure("A");
    inter.Show("A");
    inter.Expire("B");
    EXPECT_FALSE(inter.IsReady("B"));
    inter.Show("B");  // expired: nothing happens
    inter.Show("Z");  // never loaded
    Frames(2);
    EXPECT_EQ(rec.log, (Log{"displayFailed:A"}));
    EXPECT_EQ(inter.ShowCount("A"), 1);
    EXPECT_EQ(inter.ShowCount("B"), 0);
}

TEST_F(MediationSdkTest, ViewsLoadOnCreatePayWhenShownAndForgetDestroyedOnes) {
    auto& mrec = sdk().mrec;
    Log log;
    mrec.OnAdLoadedEvent.Add(
        [&](const std::string& id, const engine::MediationAdInfo&) { log.push_back("loaded:" + id); });
    mrec.OnAdRevenuePaidEvent.Add(
        [&](const std::string& id, const engine::MediationAdInfo&) { log.push_back("revenue:" + id); });
    mrec.OnAdLoadFailedEvent.Add(
        [&](const std::string& id, const engine::MediationErrorInfo&) { log.push_back("failed:" + id); });

    // Create also requests the load. The view has to be shown before revenue is reported, hence
    // the second frame after Show.
    mrec.Create("M", engine::MediationViewPosition::TopCenter);
    EXPECT_FALSE(mrec.IsShown("M")) << "hidden until shown";
    Frames(1);
    mrec.Show("M");
    Frames(1);
    EXPECT_EQ(log, (Log{"loaded:M", "revenue:M"}));
    EXPECT_EQ(mrec.PositionOf("M"), engine::MediationViewPosition::TopCenter);

    // Scripted before Create, since creating the view is what sends the request.
    mrec.loads.Queue("N", {AdLoadResult::Fail, "No fill"});
    mrec.Create("N", engine::MediationViewPosition::Centered);
    mrec.Create("D", engine::MediationViewPosition::Centered);
    // Destroyed before a frame runs, while D's answer is still outstanding. The count at the end
    // rules out a load event logged before N's failure as well as after it.
    mrec.Destroy("D");  // its answer is dropped
    Frames(1);
    EXPECT_EQ(log.back(), "failed:N");
    EXPECT_FALSE(mrec.Exists("D"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "loaded:D"), 0);
}

}  // namespace
