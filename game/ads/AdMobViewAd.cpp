/*
 * Runs a banner or medium rectangle through a single network view. LoadAd creates the view if
 * there is none, attaches the handlers and sends the request; the answer arrives in
 * OnBannerAdLoaded or OnBannerAdLoadFailed. The identifier is fixed when the view is created, so
 * moving to the next one means destroying the view and letting a delayed LoadAd build another.
 * Showing and hiding act on the current view and do nothing to it when there is none.
 */
#include "game/ads/AdMobViewAd.h"

#include "game/ads/InternetChecker.h"

namespace VelquinPlugin {

AdMobViewAd::AdMobViewAd(AdType type, Texts texts)
    : AbstractAd(MediationNetwork::Admob, type, AdPriority::None), texts_(texts) {}

// Makes its own checks instead of calling LoadGatesOpen: there is no remote switch, and the
// loading-cycle flag is left alone.
void AdMobViewAd::LoadAd() {
    if (!isInit) {
        Log(Text("{0} {1} {2} Load Called But This Ad Is Not Initialized."));
        return;
    }
    if (!InternetChecker::Instance()->IsInternetAvailable()) {
        Log(Text("{0} {1} {2} Load Called But Internet Not Available"));
        return;
    }
    if (!_bannerView) CreateBannerView();
    // Attached before the request goes out, so that its answer cannot arrive without a listener.
    AddHandlers();
    Log(Text("Loading {0} {1}."));
    _bannerView->LoadAd(engine::AdRequest{});
}

void AdMobViewAd::CreateBannerView() {
    Log(Text(texts_.createLine));
    if (_bannerView) DestroyAd();
    engine::AdSize size = texts_.rectangle ? engine::AdSize::MediumRectangle()
                                           : engine::AdSize::AnchoredAdaptive(engine::AdSize::FullWidth);
    if (Priority < 0 || Priority >= static_cast<int>(adIds.size())) Priority = 0;
    // The empty-list case avoids indexing a list with no entries. CurrAdId keeps the list's
    // identifier even in test mode, when the view is created with the test one.
    CurrAdId = adIds.empty() ? std::string() : adIds[static_cast<size_t>(Priority)];
    _bannerView =
        engine::BannerView::Create(isTestAd ? std::string(texts_.testId) : CurrAdId, size, adPosition);
}

// One registration of each handler per view, however often the view is loaded.
void AdMobViewAd::AddHandlers() {
    RemoveHandlers();
    _bannerView->OnBannerAdLoaded.Add(this, &AdMobViewAd::OnBannerAdLoaded);
    _bannerView->OnBannerAdLoadFailed.Add(this, &AdMobViewAd::OnBannerAdLoadFailed);
    _bannerView->OnAdPaid.Add(this, &AdMobViewAd::OnAdPaid);
}

void AdMobViewAd::RemoveHandlers() {
    if (!_bannerView) return;
    _bannerView->OnBannerAdLoaded.Remove(this, &AdMobViewAd::OnBannerAdLoaded);
    _bannerView->OnBannerAdLoadFailed.Remove(this, &AdMobViewAd::OnBannerAdLoadFailed);
    _bannerView->OnAdPaid.Remove(this, &AdMobViewAd::OnAdPaid);
}

void AdMobViewAd::OnBannerAdLoaded() {
    // Affects the next view to be created; the current one keeps its identifier through further
    // loads.
    Priority = 0;
    SetAdReady(true);
    Log(Text(" {0} {1} loaded an ad with response : ") +
        (_bannerView ? _bannerView->GetResponseInfo().ToString() : ""));
}

void AdMobViewAd::OnBannerAdLoadFailed(const engine::AdError& error) {
    SetAdReady(false);
    Log(Text("{0} {1} failed to load an ad with error : ") + error.GetMessage());
    Priority += 1;
    // With two identifiers, the first failure moves Priority to 1 and retries; a second failure
    // makes it 2, which wraps to 0 and waits for an outside LoadAd.
    if (Priority >= static_cast<int>(adIds.size())) {
        Priority = 0;
        return;
    }
    DestroyAd();  // the view being told about: the network keeps it alive until this returns
    Invoke("LoadAd", nextAdLoadDelay);
}

void AdMobViewAd::OnAdPaid(const engine::AdValue&) {}

void AdMobViewAd::ShowAd() {
    if (!isInit) {
        Log(Text("{0} {1} Show Called But Returned."));
        return;
    }
    // AdReady is not consulted, so a view whose ad has not arrived yet is also told to show.
    if (_bannerView) {
        if (texts_.showLine) Log(Text(texts_.showLine));
        _bannerView->Show();
    } else {
        Log(Text("{0} {1} is not ready yet."));
    }
}

void AdMobViewAd::HideAd() {
    if (!_bannerView) return;
    if (texts_.hideLine) Log(Text(texts_.hideLine));
    // The view and its ready state survive hiding, so ShowAd can bring it back without a new load;
    // DestroyAd gives both up.
    _bannerView->Hide();
}

void AdMobViewAd::DestroyAd() {
    if (!_bannerView) return;
    // Handlers come off while the view still exists, so its destruction cannot call back into this
    // unit. Resetting the pointer afterwards makes a repeated DestroyAd return early and the next
    // LoadAd create a new view.
    RemoveHandlers();
    Log(Text(texts_.destroyLine));
    _bannerView->Destroy();
    _bannerView.reset();
    SetAdReady(false);
}

}  // namespace VelquinPlugin
