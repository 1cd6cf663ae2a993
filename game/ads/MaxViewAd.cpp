/*
 * Creates, shows, hides and destroys the network's banner and rectangle views. LoadAd registers
 * handlers and creates a view for the identifier at index Priority; the loaded callback marks it
 * ready and may show it at once, while a failure raises Priority and schedules LoadAd again.
 * CurrAdId names the view that the later calls act on. Hiding and destroying need a loaded view,
 * whereas showing needs only an initialised unit.
 */
#include "game/ads/MaxViewAd.h"

#include "game/ads/FirebaseSetup.h"
#include "game/ads/InternetChecker.h"

namespace VelquinPlugin {

MaxViewAd::MaxViewAd(AdType type, Texts texts)
    : AbstractAd(MediationNetwork::AppLovinMax, type, AdPriority::None), texts_(texts) {}

engine::MediationView& MaxViewAd::Network() const {
    auto& sdk = engine::MediationSdk::Get();
    // Only MREC selects the rectangle; another type would get the banner.
    return adType == AdType::MREC ? sdk.mrec : sdk.banner;
}

void MaxViewAd::LoadAd() {
    if (!isInit) {
        Log(Text("{0} {1} {2} Load Called But This Ad Is Not Initialized."));
        return;
    }
    if (!InternetChecker::Instance()->IsInternetAvailable()) {
        Log(Text("{0} {1} {2} Load Called But Internet Not Available"));
        return;
    }
    // With one identifier, a failed load raises Priority from 0 to 1, so the scheduled retry ends
    // in the else branch.
    if (Priority >= 0 && Priority < static_cast<int>(adIds.size())) {
        CurrAdId = adIds[static_cast<size_t>(Priority)];
        Log(texts_.loadLine + CurrAdId);
        // Both sets are registered before Create, so an answer given during that call is still
        // heard.
        AddLoadHandlers();
        AddOtherHandlers();
        Network().Create(CurrAdId, position());
    } else {
        Log(Text("No more {0} {1} {2} IDs to try."));
    }
}

// Each add first takes away an earlier registration, so a handler is never registered twice.
void MaxViewAd::AddLoadHandlers() {
    RemoveLoadHandlers();
    auto& net = Network();
    net.OnAdLoadedEvent.Add(this, &MaxViewAd::OnAdLoadedEvent);
    net.OnAdLoadFailedEvent.Add(this, &MaxViewAd::OnAdLoadFailedEvent);
}

void MaxViewAd::RemoveLoadHandlers() {
    auto& net = Network();
    net.OnAdLoadedEvent.Remove(this, &MaxViewAd::OnAdLoadedEvent);
    net.OnAdLoadFailedEvent.Remove(this, &MaxViewAd::OnAdLoadFailedEvent);
}

void MaxViewAd::AddOtherHandlers() {
    RemoveOtherHandlers();
    auto& net = Network();
    net.OnAdClickedEvent.Add(this, &MaxViewAd::OnAdClickedEvent);
    net.OnAdRevenuePaidEvent.Add(this, &MaxViewAd::OnAdRevenuePaidEvent);
    net.OnAdExpandedEvent.Add(this, &MaxViewAd::OnAdExpandedEvent);
    net.OnAdCollapsedEvent.Add(this, &MaxViewAd::OnAdCollapsedEvent);
}

void MaxViewAd::RemoveOtherHandlers() {
    auto& net = Network();
    net.OnAdClickedEvent.Remove(this, &MaxViewAd::OnAdClickedEvent);
    net.OnAdRevenuePaidEvent.Remove(this, &MaxViewAd::OnAdRevenuePaidEvent);
    net.OnAdExpandedEvent.Remove(this, &MaxViewAd::OnAdExpandedEvent);
    net.OnAdCollapsedEvent.Remove(this, &MaxViewAd::OnAdCollapsedEvent);
}

void MaxViewAd::OnAdLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo&) {
    Log(texts_.loadedLine + adUnitId);
    SetAdReady(true);
    // Later loaded events go unheard, so the automatic show below happens at most once per LoadAd.
    RemoveLoadHandlers();
    if (showOnLoad()) ShowAd();
}

void MaxViewAd::OnAdLoadFailedEvent(const std::string& adUnitId, const engine::MediationErrorInfo& error) {
    RemoveLoadHandlers();
    RemoveOtherHandlers();
    SetAdReady(false);
    Priority += 1;
    Log(engine::Format("Failed to load {0} {1} : {2}, Error: {3}", mediationNetwork, adType, adUnitId,
                       error.message));
    // The method is found by its name, so this string must follow a renaming of LoadAd.
    Invoke("LoadAd", nextAdLoadDelay);
}

void MaxViewAd::OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::MediationAdInfo& info) {
    FirebaseSetup::Instance()->LogAdImpressionForAppLovinMax(adUnitId, info);
}

void MaxViewAd::OnAdClickedEvent(const std::string&, const engine::MediationAdInfo&) {}
void MaxViewAd::OnAdExpandedEvent(const std::string&, const engine::MediationAdInfo&) {}
void MaxViewAd::OnAdCollapsedEvent(const std::string&, const engine::MediationAdInfo&) {}

void MaxViewAd::ShowAd() {
    if (!isInit) {
        Log(Text("{0} {1} Show Called But Returned."));
        return;
    }
    Network().Show(CurrAdId);
    Log(Text("Showing {0} {1} {2} ad."));
}

void MaxViewAd::HideAd() {
    if (!isInit || !AdReady()) {
        Log(Text("Hiding {0} {1} {2} ad Failed Because it is Not Initialized."));
        return;
    }
    // The banner passes null here and is hidden without a log line.
    if (texts_.hideLine) Log(Text(texts_.hideLine));
    Network().Hide(CurrAdId);
}

void MaxViewAd::DestroyAd() {
    if (!isInit || !AdReady()) {
        Log(Text("Destroying {0} {1} {2} ad Failed Because it is Not Initialized."));
        return;
    }
    RemoveLoadHandlers();
    RemoveOtherHandlers();
    if (texts_.destroyLine) Log(Text(texts_.destroyLine));
    Network().Destroy(CurrAdId);
    // A second destroy now stops at the check above. Priority is unchanged, so a new LoadAd
    // creates a view for the same identifier again.
    SetAdReady(false);
}

void MaxViewAd::OnDestroy() {
    // The events belong to the network's object, not to this unit, so the registrations have to be
    // taken away by hand.
    RemoveLoadHandlers();
    RemoveOtherHandlers();
}

}  // namespace VelquinPlugin
