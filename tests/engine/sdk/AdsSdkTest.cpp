/*
 * Drives the ad SDK by scripting outcomes on its singleton, calling load or show, and then running
 * frames, since callbacks arrive from the frame loop and not from inside the call. Loads with
 * nothing queued succeed; a queued result is tied to an ad unit id. The cases follow ads from load
 * through show to destruction, including ads released inside their own callbacks, and then the
 * link between ad panels, application pause and app state. The last one forces local mode, where
 * loading and closing take real engine time.
 */
#include "engine/sdk/AdsSdk.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/AppOpenAd.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/SdkMode.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AdLoadResult;
using engine::AdsSdk;
using engine::AppOpenAd;

class AdsSdkTest : public testsupport::EngineTest {
protected:
    // The forced mode is static, so it is cleared here to keep local behaviour from leaking into
    // the next test.
    void TearDown() override {
        engine::SdkMode::ForceLocal(std::nullopt);
        EngineTest::TearDown();
    }
    // The callback writes to a local by reference, so the frame must run before returning. The
    // error is dropped: a failed load shows up as a null pointer.
    std::shared_ptr<AppOpenAd> LoadAppOpen(const std::string& id) {
        std::shared_ptr<AppOpenAd> got;
        AppOpenAd::Load(
            id, engine::AdRequest{},
            [&](std::shared_ptr<AppOpenAd> ad, std::optional<engine::AdError>) { got = std::move(ad); });
        Frames(1);
        return got;
    }
};

TEST_F(AdsSdkTest, StartReportsTheAdaptersOrNothingWhenItFails) {
    std::vector<std::string> seen;
    // The status is scripted before Initialize and reaches the callback as a pointer, where null
    // stands for a failed start. The adapters' states are copied into strings during the callback.
    AdsSdk::Get().initStatus = engine::InitializationStatus{
        {{"A", {engine::AdapterState::Ready, ""}}, {"B", {engine::AdapterState::NotReady, ""}}}};
    AdsSdk::Get().Initialize([&](const engine::InitializationStatus* s) {
        for (auto& [name, st] : s->adapters)
            seen.push_back(name + (st.state == engine::AdapterState::Ready ? "+" : "-"));
    });
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"A+", "B-"}));

    // With no status set, Initialize still answers, so a caller waiting for the callback is not
    // left hanging, but must check for null.
    AdsSdk::Get().initStatus.reset();
    bool gotNull = false;
    AdsSdk::Get().Initialize([&](const engine::InitializationStatus* s) { gotNull = s == nullptr; });
    Frames(1);
    EXPECT_TRUE(gotNull);
}

TEST_F(AdsSdkTest, AppOpenLoadHandsOutEitherAnAdOrAnError) {
    // The failure is queued for unit X, so the later load of Y is not affected by it.
    AdsSdk::Get().appOpenLoads.Queue("X", {AdLoadResult::Fail, "No fill"});
    int calls = 0;
    AppOpenAd::Load("X", engine::AdRequest{},
                    [&](std::shared_ptr<AppOpenAd> ad, std::optional<engine::AdError> e) {
                        ++calls;
                        EXPECT_FALSE(ad);
                        // ASSERT stops the lambda before the error is dereferenced; it returns
                        // from the callback, not from the test.
                        ASSERT_TRUE(e);
                        EXPECT_EQ(e->GetMessage(), "No fill");
                    });
    Frames(1);
    EXPECT_EQ(calls, 1);
    auto ad = LoadAppOpen("Y");
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    EXPECT_FALSE(ad->GetResponseInfo().ToString().empty());
    // Expiry withdraws the permission to show while the ad object itself stays usable.
    ad->Expire();
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(AdsSdkTest, AnAdDroppedInsideItsOwnCallbackStaysAliveUntilTheCallbackReturns) {
    auto ad = LoadAppOpen("Y");
    ASSERT_TRUE(ad);
    std::vector<std::string> seen;
    // Taken beforehand because ad is null once the callback has reset it. Reading through it later
    // relies on the SDK holding its own reference while it notifies.
    AppOpenAd* raw = ad.get();
    ad->OnAdFullScreenContentClosed.Add([&] {
        ad->Destroy();
        ad.reset();  // the last reference of the game
        seen.push_back("closed");
        seen.push_back(raw->adUnitId());  // still readable: the network holds it
    });
    // Subscribed after the closed handler yet reported first: the order comes from the course of
    // the ad, not from the order of subscription.
    ad->OnAdImpressionRecorded.Add([&] { seen.push_back("impression"); });
    ad->Show();
    // Checked before any frame runs, so the ad is used up by the Show call itself, not by its
    // closing.
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"impression", "closed", "Y"}));
    // The SDK lets go of the ad after the callback as well, so its temporary hold does not become
    // a leak.
    EXPECT_TRUE(AdsSdk::Get().LiveAppOpenAds().empty());
}

TEST_F(AdsSdkTest, ADestroyedAdTellsNothingMoreAndAScriptedShowFailureIsReported) {
    auto ad = LoadAppOpen("Y");
    int events = 0;
    ad->OnAdImpressionRecorded.Add([&] { ++events; });
    ad->OnAdFullScreenContentClosed.Add([&] { ++events; });
    ad->Show();
    // Destroyed before a frame has run, so the notifications from Show are still to come and must
    // be dropped.
    ad->Destroy();
    Frames(2);
    EXPECT_EQ(events, 0);

    auto second = LoadAppOpen("Y");
    std::string error;
    second->OnAdFullScreenContentFailed.Add([&](const engine::AdError& e) { error = e.GetMessage(); });
    // The failure must be queued before Show, which then reports it on the next frame through the
    // failed event.
    AdsSdk::Get().QueueShowFailure("Y", "Internal error");
    second->Show();
    Frames(1);
    EXPECT_EQ(error, "Internal error");
}

TEST_F(AdsSdkTest, BannerViewsAreVisibleFromCreationAndFollowTheirLoads) {
    auto& sdk = AdsSdk::Get();
    sdk.bannerLoads.Queue("B", {AdLoadResult::Fail, "No fill"});
    auto view = engine::BannerView::Create("B", engine::AdSize::AnchoredAdaptive(engine::AdSize::FullWidth),
                                           engine::AdPosition::Top);
    EXPECT_TRUE(view->visible());
    // The full-width request is turned into a real width at creation, before any load.
    EXPECT_GT(view->size().width, 320);
    std::vector<std::string> seen;
    view->OnBannerAdLoaded.Add([&] { seen.push_back("loaded"); });
    // The message is recorded before Destroy and reset, since those end the view whose
    // notification is running. Afterwards the SDK must not list the view as live.
    view->OnBannerAdLoadFailed.Add([&](const engine::AdError& e) {
        seen.push_back("failed:" + e.GetMessage());
        view->Destroy();  // as a unit does inside this very notification
        view.reset();
    });
    view->LoadAd(engine::AdRequest{});
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed:No fill"}));
    EXPECT_TRUE(sdk.LiveBannerViews().empty());

    auto rect =
        engine::BannerView::Create("M", engine::AdSize::MediumRectangle(), engine::AdPosition::Center);
    int paid = 0;
    // A successful load alone brings the paid event, once: banners are visible from creation and
    // need no Show.
    rect->OnAdPaid.Add([&](const engine::AdValue&) { ++paid; });
    rect->LoadAd(engine::AdRequest{});
    Frames(1);
    EXPECT_TRUE(rect->loaded());
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(rect->size(), engine::AdSize::MediumRectangle());
}

TEST_F(AdsSdkTest, AppStateFollowsTheApplicationButNotTheAdPanels) {
    std::vector<engine::AppState> states;
    AdsSdk::Get().appStateChanged.Add([&](engine::AppState s) { states.push_back(s); });
    engine::Application::SetPaused(true);
    // A frame runs between pausing and resuming, so each change is reported on its own.
    Frames(1);
    engine::Application::SetPaused(false);
    Frames(1);
    EXPECT_EQ(states,
              (std::vector<engine::AppState>{engine::AppState::Background, engine::AppState::Foreground}));

    int panel = engine::AdOverlay::Open("Advertisement", "id");
    // The panel sets the same paused flag that produced Background above, so the SDK has to tell
    // the two causes apart. The frames that follow give a wrong state change time to appear.
    EXPECT_TRUE(engine::Application::isPaused()) << "the game is paused under the panel";
    Frames(2);
    engine::AdOverlay::Close(panel);
    EXPECT_FALSE(engine::Application::isPaused());
    Frames(1);
    EXPECT_EQ(states.size(), 2u) << "the panel is inside the app: no background or foreground";
}

// The local mode the window build runs in: answers take a moment, ads show as a panel that closes
// by itself and grants the reward.
TEST_F(AdsSdkTest, LocalModeShowsAPanelThatClosesByItselfWithTheReward) {
    // Forced before Restart, so the engine comes up again in local mode. The rewarded reference is
    // taken only after that, from the restarted SDK.
    engine::SdkMode::ForceLocal(true);
    Restart();
    auto& rewarded = engine::MediationSdk::Get().rewarded;
    std::vector<std::string> seen;
    rewarded.OnAdLoadedEvent.Add(
        [&](const std::string&, const engine::MediationAdInfo&) { seen.push_back("loaded"); });
    rewarded.OnAdReceivedRewardEvent.Add([&](const std::string&, const engine::MediationReward&,
                                             const engine::MediationAdInfo&) { seen.push_back("reward"); });
    rewarded.OnAdHiddenEvent.Add(
        [&](const std::string&, const engine::MediationAdInfo&) { seen.push_back("hidden"); });
    rewarded.Load("R");
    Frames(2);
    EXPECT_TRUE(seen.empty()) << "a local load takes a moment";
    // The two frames already run come on top of this wait, which leaves a small margin for the
    // answer.
    Seconds(static_cast<float>(engine::SdkMode::kLocalResponseSeconds));
    ASSERT_EQ(seen, std::vector<std::string>{"loaded"});

    rewarded.Show("R");
    Frames(1);
    EXPECT_TRUE(engine::AdOverlay::active());
    EXPECT_TRUE(engine::Application::isPaused());
    auto* panel = engine::GameObject::Find("AdOverlay");
    ASSERT_NE(panel, nullptr);
    // The extra 0.1 s keeps the closing time from falling just past the last frame.
    Seconds(static_cast<float>(engine::SdkMode::kLocalAdSeconds) + 0.1f);
    EXPECT_FALSE(engine::AdOverlay::active());
    EXPECT_FALSE(engine::Application::isPaused());
    // The reward comes before hidden, so a game that resumes on hidden already has it.
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "reward", "hidden"}));
    // The overlay reports inactive at once, but its object gets one more frame to leave the scene.
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("AdOverlay"), nullptr);
}

}  // namespace
