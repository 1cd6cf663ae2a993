/*
 * Takes one app-open ad through loading, showing and loading again, with one request out at a
 * time. The network's answer and the timeout in Update both end in OnLoaded, which either keeps
 * the ad or schedules LoadAd for the next identifier. When a shown ad closes or fails to open,
 * LoadAd runs again to fetch the next one. Priority is the position in adIds, while loadInFlight_
 * and loadSerial_ decide whether an answer is still wanted.
 */
#include "game/ads/AdMobAppOpenAd.h"

#include "game/ads/FirebaseSetup.h"
#include "game/ads/InternetChecker.h"
#include "game/ads/RemoteConfig.h"

namespace VelquinPlugin {

AdMobAppOpenAd::AdMobAppOpenAd(AdPriority priority, Texts texts)
    : AbstractAd(MediationNetwork::Admob, AdType::Splash, priority), texts_(texts) {}

void AdMobAppOpenAd::LoadAd() {
    if (!LoadGatesOpen(texts_.remoteKey)) return;
    if (loadInFlight_) {
        Log(Text("{0} {1} {2} load already in progress."));
        return;
    }
    if (_appOpenAd) {
        _appOpenAd->Destroy();
        _appOpenAd.reset();
    }
    // Passing the gates means isInit was set, which took a non-empty list, so index 0 exists as
    // long as nobody empties adIds afterwards.
    if (Priority < 0 || Priority >= static_cast<int>(adIds.size())) Priority = 0;
    Log(Text(texts_.loadingLine));
    // In test mode Priority still walks the list after failures, so with three identifiers the
    // same TestID is requested up to three times.
    CurrAdId = isTestAd ? std::string(TestID) : adIds[static_cast<size_t>(Priority)];
    // Flag, clock and serial are set before the request goes out, so an answer delivered inside
    // the Load call would still be accepted.
    loadInFlight_ = true;
    StartLoadClock();
    const int serial = ++loadSerial_;
    // The callback holds a Ref instead of a bare this, so an answer arriving after the unit is
    // destroyed finds null and only disposes of the ad.
    engine::Ref<AdMobAppOpenAd> self(this);
    engine::AppOpenAd::Load(
        CurrAdId, engine::AdRequest{},
        [self, serial](std::shared_ptr<engine::AppOpenAd> ad, std::optional<engine::AdError> error) {
            AdMobAppOpenAd* unit = self.get();
            // The flag alone is not enough: if load 1 times out and load 2 is out, a late answer
            // to load 1 finds the flag set, but its serial 1 does not match 2.
            if (unit && unit->loadInFlight_ && unit->loadSerial_ == serial)
                unit->OnLoaded(std::move(ad), std::move(error));
            else if (ad)
                ad->Destroy();  // nobody will show it
        });
}

void AdMobAppOpenAd::Update() {
    if (!loadInFlight_ || !LoadOverdue()) return;
    // Going through OnLoaded makes a timeout move to the next identifier like a refusal. It also
    // clears the flag, so Update does not fire again for this load.
    OnLoaded(nullptr, engine::AdError{3, engine::Format("no answer in {0} s", loadTimeout)});
}

void AdMobAppOpenAd::OnLoaded(std::shared_ptr<engine::AppOpenAd> ad, std::optional<engine::AdError> error) {
    loadInFlight_ = false;
    if (!ad || error) {
        std::string text = error ? error->GetMessage() : std::string("no ad");
        if (texts_.loFailureLine)
            Log(engine::Format(
                "Priority {0} : {1} {2} {3} Admob App OpenLo ad failed to load an ad with error:{4}",
                Priority, mediationNetwork, adType, adPriority, text));
        else
            Log(engine::Format("Priority {0} : {1} {2} {3} ad failed to load an ad ", Priority,
                               mediationNetwork, adType, adPriority) +
                "with error : " + text);
        Priority += 1;
        // With three identifiers, failures take Priority from 0 to 1 to 2; the third failure makes
        // it 3, which wraps to 0 and ends the cycle without a retry.
        if (Priority >= static_cast<int>(adIds.size())) {
            Priority = 0;
            SetLoadingCycleRunning(false);
            return;
        }
        // The delayed LoadAd passes the gates again, so a connection lost in the meantime stops
        // the retry and clears the cycle flag set below.
        Invoke("LoadAd", nextAdLoadDelay);
        SetAdReady(false);
        SetLoadingCycleRunning(true);
        return;
    }
    Log(Text(texts_.loadedLine) + ad->GetResponseInfo().ToString());
    _appOpenAd = std::move(ad);
    Priority = 0;
    _appOpenAd->OnAdFullScreenContentClosed.Add(this, &AdMobAppOpenAd::OnAdFullScreenContentClosed);
    _appOpenAd->OnAdFullScreenContentFailed.Add(this, &AdMobAppOpenAd::OnAdFullScreenContentFailed);
    _appOpenAd->OnAdImpressionRecorded.Add(this, &AdMobAppOpenAd::OnAdImpressionRecorded);
    _appOpenAd->OnAdPaid.Add(this, &AdMobAppOpenAd::OnAdPaid);
    SetAdReady(true);
    SetLoadingCycleRunning(false);
}

// The ad being told about may be destroyed by the reload; the network keeps it alive meanwhile.
void AdMobAppOpenAd::OnAdFullScreenContentClosed() {
    Log(Text("{0} {1} {2} ad full screen content closed."));
    LoadAd();
}

void AdMobAppOpenAd::OnAdFullScreenContentFailed(const engine::AdError& error) {
    Log(Text("{0} {1} {2} ad failed to open full screen content ") + "with error : " + error.GetMessage());
    LoadAd();
}

void AdMobAppOpenAd::OnAdImpressionRecorded() {
    FirebaseSetup::Instance()->LogEvent("AppOpen_Inter_Rewarded_Impression");
}

void AdMobAppOpenAd::OnAdPaid(const engine::AdValue&) {}

void AdMobAppOpenAd::ShowAd() {
    if (texts_.showNeedsInit && !isInit) return;
    // Holding an ad is not enough, since the network may no longer allow it to be shown; in that
    // case nothing is reloaded here.
    if (_appOpenAd && _appOpenAd->CanShowAd()) {
        Log(Text(texts_.showingLine));
        _appOpenAd->Show();
        SetAdReady(false);
    } else {
        Log(Text("{0} {1} {2} ad is not ready yet."));
    }
}

}  // namespace VelquinPlugin
