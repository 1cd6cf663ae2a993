// The start-up scene: the order in which the game's services come up, and where it hands over.
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/ConsentSdk.h"
#include "game/ads/AdsPluginScript.h"
#include "game/ads/FirebaseSetup.h"
#include "game/ads/HybridAdManager.h"
#include "game/ads/PresistanceCanvas.h"
#include "game/ads/RemoteConfig.h"
#include "game/foundation/KX_API.h"
#include "scenes/BootScene.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using namespace VelquinPlugin;
using engine::ConsentSdk;

constexpr float kFrame = 0.02f;

class BootSceneTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        scenes::RegisterBootScene();
    }
};

TEST_F(BootSceneTest, ServicesComeUpInOrderAndTheFirstAppOpenRequestWaitsForTheRemoteTime) {
    engine::SceneManager::RegisterScene(0, "BootTestMenu", [](engine::Scene&) {});
    // Set before the scene loads, because the fetch happens during start-up. The value is added to
    // a fixed 3 s, so the app-open request is due at 5 s.
    engine::CloudRemoteConfig::SetServerValue("Ad_Manager_Loading_Time", "2");
    ConsentSdk::Get().ReportConsentRequired(true);

    engine::SceneManager::LoadSceneNow(scenes::kBootSceneName);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), scenes::kBootSceneIndex);

    // Minus one marks a milestone not yet reached. The helper below writes a time just once, so
    // each field keeps the first frame on which its condition held.
    struct Milestones {
        double menu = -1, fetched = -1, consent = -1, networks = -1, preloaded = -1, appOpen = -1;
    } m;
    auto mark = [](double& at, bool reached) {
        if (reached && at < 0) at = engine::Time::time();
    };
    // Runs past the expected 5 s, so a late request is still recorded and fails on its time; one
    // that does not come at all leaves minus one and fails the lower bound.
    while (engine::Time::time() < 8) {
        Frames(1, kFrame);
        HybridAdManager* manager = HybridAdManager::Instance();
        mark(m.menu, engine::SceneManager::GetActiveScene().name() == "BootTestMenu");
        mark(m.fetched, RemoteConfig::Instance()->isConfigFetched());
        // Consent is given on the frame where the form is first seen, so the form does not hold up
        // the milestones after it.
        if (ConsentSdk::Get().formShowing()) {
            mark(m.consent, true);
            ConsentSdk::Get().Dismiss(true);
        }
        mark(m.networks, manager->IsAdMobInit() && manager->IsAppLovinInit());
        mark(m.preloaded, max().rewarded.loadRequests().size() >= 2 && admob().bannerRequests.size() >= 2);
        mark(m.appOpen, !admob().appOpenRequests.empty());
    }
    // The app-open request is left out because it is meant to be late; the other five must all
    // fall within the first second.
    for (double at : {m.menu, m.fetched, m.consent, m.networks, m.preloaded}) {
        EXPECT_GE(at, 0);
        EXPECT_LT(at, 1.0);
    }
    EXPECT_LE(m.menu, m.fetched) << "start-up hands over as soon as its check answered";
    EXPECT_LE(m.networks, m.preloaded);
    // The small allowance absorbs rounding in the summed frame times. Upwards, three frames are
    // accepted, so the request must fall between 5 and 5.06 s.
    EXPECT_GE(m.appOpen, 5.0 - 1e-6) << "3 s plus the remote 2 s";
    EXPECT_LE(m.appOpen, 5.0 + 3 * kFrame);
    EXPECT_EQ(admob().appOpenRequests[0].id, "ca-app-pub-1000000000000000/2000000001");
    ASSERT_FALSE(max().interstitial.loadRequests().empty());
    EXPECT_TRUE(max().interstitial.loadRequests()[0].afterStart)
        << "the first interstitial load waits until the mediation network reports its start";
    EXPECT_EQ(ConsentSdk::Get().consentStatus(), engine::ConsentStatus::Obtained);

    // Everything the start-up scene made outlived it.
    EXPECT_TRUE(FirebaseSetup::Instance()->isInit);
    EXPECT_EQ(HybridAdManager::Instance()->allAds.size(), 9u);
    for (auto& unit : HybridAdManager::Instance()->allAds)
        EXPECT_TRUE(unit && unit->isInit);
    EXPECT_NE(AdsPluginScript::Instance(), nullptr);
    EXPECT_NE(PresistanceCanvas::Instance(), nullptr);
    EXPECT_NE(engine::GameObject::Find("UMP"), nullptr);
}

TEST_F(BootSceneTest, WithoutAMenuTheStartUpSceneHandsOverToTheRace) {
    // A scene at index 0 takes precedence over the race at index 1, so the hand-over can be
    // checked only while index 0 is free. The next name is then empty until the race is
    // registered.
    if (engine::SceneManager::HasScene(0)) GTEST_SKIP() << "a menu scene is registered in this process";
    EXPECT_EQ(scenes::BootNextSceneName(), "");
    engine::SceneManager::RegisterScene(1, "BootTestRace", [](engine::Scene&) {});
    EXPECT_EQ(scenes::BootNextSceneName(), "BootTestRace");
    engine::SceneManager::LoadSceneNow(scenes::kBootSceneName);
    Frames(3, kFrame);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "BootTestRace");
}

// The window build's local mode end to end: ads load after a moment, a rewarded ad covers the
// screen for a few seconds and pays when it closes.
TEST_F(BootSceneTest, InLocalModeARewardedAdShowsAsAPanelAndPays) {
    // SetUp has switched local mode off, so it is forced on here and the engine restarted in that
    // mode before the scene loads.
    engine::SdkMode::ForceLocal(true);
    Restart();
    engine::SceneManager::LoadSceneNow(scenes::kBootSceneName);
    Seconds(6, kFrame);
    AdsPluginScript* facade = AdsPluginScript::Instance();
    ASSERT_TRUE(HybridAdManager::Instance()->IsRewardedReady());
    int cash = KX_API::GetCurrency();
    std::vector<RewardType> watched;
    facade->OnRewardAdWatched.Add([&](RewardType t) { watched.push_back(t); });
    facade->rewardType = RewardType::freeCash;
    facade->ShowRewardedAd();
    Frames(2, kFrame);
    EXPECT_TRUE(engine::AdOverlay::active());
    EXPECT_TRUE(engine::Application::isPaused());
    // The margin of 1.5 s covers the 0.7 s from completion to the reward event and leaves 0.8 s to
    // spare for closing the panel.
    Seconds(static_cast<float>(engine::SdkMode::kLocalAdSeconds) + 1.5f, kFrame);
    EXPECT_FALSE(engine::AdOverlay::active());
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_EQ(KX_API::GetCurrency(), cash + 1000);
    EXPECT_EQ(watched, std::vector<RewardType>{RewardType::freeCash});
}

}  // namespace
