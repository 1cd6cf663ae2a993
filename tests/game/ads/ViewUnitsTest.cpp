// The banner and rectangle units of both networks.
#include "game/ads/AdMobMRec.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/MaxBanner.h"
#include "game/ads/MaxMRec.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using namespace VelquinPlugin;
using adstest::Ids;
using engine::AdLoadResult;

// A fixed step keeps the waits repeatable: 20 frames advance the time by 0.4.
constexpr float kFrame = 0.02f;

class ViewUnitsTest : public adstest::AdsTest {
protected:
    // Ad revenue is reported through analytics, so it has to be ready before a unit shows
    // anything. A Restart inside a test undoes this.
    void SetUp() override {
        AdsTest::SetUp();
        ReadyAnalytics();
    }
};

// Priority is the index into the identifier list: A fails and moves it from 0 to 1, B fails and
// sets it back to 0. That reset does not begin a new round.
TEST_F(ViewUnitsTest, AnAdsNetworkBannerTriesAFreshViewPerIdentifierAndKeepsTheLastFailedOne) {
    for (bool testAd : {false, true}) {
        SCOPED_TRACE(testAd);
        Restart();
        admob().bannerLoads.SetDefault({AdLoadResult::Fail, "No fill"});
        auto* unit = MakeUnit<AdmobBanner>({"A", "B"});
        // Must be set before LoadAd. The test identifier replaces both entries, yet the number of
        // attempts still follows the length of the list.
        unit->isTestAd = testAd;
        unit->LoadAd();
        Frames(1, kFrame);
        EXPECT_EQ(unit->Priority, 1);
        Frames(10, kFrame);
        Ids expected = testAd ? Ids{AdmobBanner::TestID, AdmobBanner::TestID} : Ids{"A", "B"};
        EXPECT_EQ(IdsOf(admob().bannerRequests), expected);
        EXPECT_EQ(unit->Priority, 0);
        auto views = admob().LiveBannerViews();
        ASSERT_EQ(views.size(), 1u) << "the first view was destroyed, the last failed one stays";
        EXPECT_EQ(views[0], unit->bannerView());
        EXPECT_EQ(views[0]->adUnitId(), expected[1]);
        Frames(20, kFrame);
        EXPECT_EQ(admob().bannerRequests.size(), 2u) << "nothing further";
    }
}

TEST_F(ViewUnitsTest, AnAdsNetworkRectangleLoadsShowsHidesAndIsDestroyed) {
    auto* unit = MakeUnit<AdMobMRec>({"M"});
    unit->LoadAd();
    unit->LoadAd();  // a second load of the same view keeps one set of handlers
    Frames(1, kFrame);
    ASSERT_TRUE(unit->AdReady());
    // Held in a local because the unit lets go of its view in DestroyAd, and the destroyed state
    // is checked after that.
    auto view = unit->bannerView();
    EXPECT_EQ(view->size(), engine::AdSize::MediumRectangle());
    EXPECT_EQ(view->OnBannerAdLoaded.count(), 1u);
    unit->HideAd();
    EXPECT_FALSE(view->visible());
    unit->ShowAd();
    EXPECT_TRUE(view->visible());
    unit->DestroyAd();
    EXPECT_TRUE(view->destroyed());
    EXPECT_FALSE(unit->AdReady());
    EXPECT_EQ(unit->bannerView(), nullptr);
}

// ShowAd is called in both cases. For a banner that is already visible it must not report a second
// impression, so the event count is 1 either way.
TEST_F(ViewUnitsTest, AMediationBannerShowsItselfOnLoadOnlyWhenAsked) {
    for (bool selfShow : {true, false}) {
        SCOPED_TRACE(selfShow);
        Restart();
        // Needed again after the restart, or the impression expected below would be dropped.
        ReadyAnalytics();
        auto* unit = MakeUnit<MaxBanner>({"B"});
        unit->selfShowOnLoad = selfShow;
        unit->LoadAd();
        Frames(1, kFrame);
        EXPECT_TRUE(unit->AdReady());
        EXPECT_EQ(max().banner.IsShown("B"), selfShow);
        EXPECT_EQ(max().banner.PositionOf("B"), engine::MediationViewPosition::BottomCenter);
        unit->ShowAd();
        Frames(1, kFrame);
        EXPECT_TRUE(max().banner.IsShown("B"));
        EXPECT_EQ(Events("ad_impression"), 1) << "revenue once shown";
    }
}

// Both commands are refused with a log line and, as the empty request list shows, do not set off a
// load. With A and B failing, the later load asks for each once and then stops.
TEST_F(ViewUnitsTest, AMediationRectangleWalksItsListAndRefusesCommandsBeforeItLoaded) {
    auto* unit = MakeUnit<MaxMRec>({"A", "B"});
    engine::LogCapture cap;
    unit->HideAd();
    unit->DestroyAd();
    EXPECT_TRUE(cap.Contains("Hiding AppLovinMax MREC None ad Failed Because it is Not Initialized."));
    EXPECT_TRUE(cap.Contains("Destroying AppLovinMax MREC None ad Failed Because it is Not Initialized."));
    EXPECT_TRUE(max().mrec.loadRequests().empty());

    max().mrec.loads.Always("A", {AdLoadResult::Fail, "No fill"});
    max().mrec.loads.Always("B", {AdLoadResult::Fail, "No fill"});
    unit->LoadAd();
    Frames(20, kFrame);
    EXPECT_EQ(IdsOf(max().mrec.loadRequests()), (Ids{"A", "B"}));
    EXPECT_TRUE(cap.Contains("Failed to load AppLovinMax MREC : B, Error: No fill"));
    EXPECT_TRUE(cap.Contains("No more AppLovinMax MREC None IDs to try."));
    EXPECT_FALSE(max().mrec.IsShown("B")) << "a rectangle waits for a show command";
}

}  // namespace
