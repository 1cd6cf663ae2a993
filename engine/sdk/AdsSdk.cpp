/*
 * Plays the part of an ad network by answering load and show requests from scripted outcomes. A
 * load records the request, takes its outcome at once and posts the answer through SdkCallbacks,
 * while a held app-open load waits in a list for AnswerHeldAppOpen. The network keeps weak
 * references to ads and banners, so the game must hold them. Posted callbacks check for
 * destruction before they touch an ad or banner.
 */
#include "engine/sdk/AdsSdk.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/AppOpenAd.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/SdkCallbacks.h"
#include "engine/sdk/SdkMode.h"

namespace engine {

std::string ToString(AppState s) {
    return s == AppState::Background ? "Background" : "Foreground";
}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message;
}

std::string ResponseInfo::ToString() const {
    return "{ \"Response ID\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" +
           adapterClassName + "\" }";
}

AdsSdk& AdsSdk::Get() {
    return Engine::Current().GetSystem<AdsSdk>();
}

void AdsSdk::Initialize(std::function<void(const InitializationStatus*)> done) {
    ++initializeCalls;
    // Copied now, so changing initStatus while the answer is pending does not alter it.
    std::optional<InitializationStatus> status = initStatus;
    SdkCallbacks::Post(
        [this, status, done = std::move(done)] {
            // No status means failure: the callback gets null, and an earlier success is cleared.
            // The pointer refers to the posted callback's own copy, so it must not be kept after
            // the call.
            initialized_ = status.has_value();
            if (done) done(status ? &*status : nullptr);
        },
        SdkMode::responseDelay());
}

void AdsSdk::Poll() {
    // A pause made by the ad overlay does not count as leaving the game, so the state stays
    // Foreground.
    bool background = Application::isPaused() && !AdOverlay::pausingApplication();
    AppState s = background ? AppState::Background : AppState::Foreground;
    if (s == state_) return;
    // Stored before the event, so a listener that polls again does not fire it twice.
    state_ = s;
    appStateChanged.Invoke(s);
}

void AdsSdk::QueueShowFailure(const std::string& id, std::string message) {
    showFailures_[id].push_back(std::move(message));
}

std::optional<std::string> AdsSdk::TakeShowFailure(const std::string& id) {
    auto it = showFailures_.find(id);
    // A used-up queue stays in the map as an empty list, so both cases mean no failure is planned.
    if (it == showFailures_.end() || it->second.empty()) return std::nullopt;
    std::string m = it->second.front();
    it->second.erase(it->second.begin());
    return m;
}

std::vector<std::shared_ptr<AppOpenAd>> AdsSdk::LiveAppOpenAds() const {
    std::vector<std::shared_ptr<AppOpenAd>> out;
    // Locking gives a strong reference, so an ad cannot vanish between the check and its place in
    // the result.
    for (auto& w : ads_)
        if (auto a = w.lock(); a && !a->destroyed()) out.push_back(a);
    return out;
}

std::vector<std::shared_ptr<BannerView>> AdsSdk::LiveBannerViews() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (auto& w : views_)
        if (auto v = w.lock(); v && !v->destroyed()) out.push_back(v);
    return out;
}

void AdsSdk::ResolveAppOpen(const std::string& id, const AdLoadOutcome& outcome,
                            std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> done) {
    // Anything but Fill is a failure here, so answering a held load with Hold again fails it with
    // the outcome's error text.
    if (outcome.result == AdLoadResult::Fill) {
        auto ad = std::make_shared<AppOpenAd>(
            id, ResponseInfo{"local-response-" + std::to_string(nextResponse_++), "LocalAppOpenAdapter"});
        ads_.erase(std::remove_if(ads_.begin(), ads_.end(), [](auto& w) { return w.expired(); }), ads_.end());
        // Only a weak reference is stored. If the callback does not keep the ad, it is gone once
        // this function returns.
        ads_.push_back(ad);
        if (done) done(ad, std::nullopt);
    } else {
        if (done) done(nullptr, AdError{3, outcome.error});
    }
}

void AdsSdk::AnswerHeldAppOpen(const std::string& id, AdLoadOutcome outcome) {
    // Finds the oldest held load for the identifier, since new ones are added at the back.
    auto it = std::find_if(heldAppOpen_.begin(), heldAppOpen_.end(), [&](auto& h) { return h.id == id; });
    if (it == heldAppOpen_.end()) {
        Log::Warning("Ads test network: no held app-open load for {0}", id);
        return;
    }
    // Moved out first, because erasing destroys the entry.
    HeldLoad held = std::move(*it);
    heldAppOpen_.erase(it);
    SdkCallbacks::Post(
        [this, held = std::move(held), outcome] { ResolveAppOpen(held.id, outcome, held.done); });
}

// ---- app-open ads ----------------------------------------------------------------------------

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback done) {
    AdsSdk& sdk = AdsSdk::Get();
    sdk.appOpenRequests.push_back({adUnitId, Time::time()});
    // Taken at request time, so queued outcomes match the order of the requests, not the order of
    // the answers.
    AdLoadOutcome outcome = sdk.appOpenLoads.Next(adUnitId);
    if (outcome.result == AdLoadResult::Hold) {
        sdk.heldAppOpen_.push_back({adUnitId, std::move(done)});
        return;
    }
    AdsSdk* s = &sdk;
    SdkCallbacks::Post(
        [s, adUnitId, outcome, done = std::move(done)] { s->ResolveAppOpen(adUnitId, outcome, done); },
        SdkMode::responseDelay());
}

void AppOpenAd::Deliver(std::function<void(AppOpenAd&)> fn, double delay) {
    // The posted callback shares ownership, so the ad lives until it has run. The ad must already
    // be held by a shared_ptr, or shared_from_this throws.
    auto self = shared_from_this();
    SdkCallbacks::Post(
        [self, fn = std::move(fn)] {
            // Events still waiting when the ad is destroyed are dropped.
            if (!self->destroyed_) fn(*self);
        },
        delay);
}

void AppOpenAd::Show() {
    if (!CanShowAd()) {
        Deliver([](AppOpenAd& a) {
            a.OnAdFullScreenContentFailed.Invoke(AdError{4, "The ad cannot be shown"});
        });
        return;
    }
    // Set before the scripted failure is looked up, so a show that fails this way also counts as
    // shown.
    shown_ = true;
    AdsSdk& sdk = AdsSdk::Get();
    if (auto failure = sdk.TakeShowFailure(id_)) {
        std::string m = *failure;
        Deliver([m](AppOpenAd& a) { a.OnAdFullScreenContentFailed.Invoke(AdError{4, m}); });
        return;
    }
    showing_ = true;
    // In other modes overlay_ stays 0, which tells Close and Destroy that there is no panel to
    // remove.
    if (SdkMode::local()) overlay_ = AdOverlay::Open("Advertisement", id_);
    Deliver([](AppOpenAd& a) {
        a.OnAdFullScreenContentOpened.Invoke();
        a.OnAdImpressionRecorded.Invoke();
        a.OnAdPaid.Invoke(AdValue{12500, "USD"});
    });
    // Local mode leaves the panel up for kLocalAdSeconds; otherwise the close is posted with no
    // delay. Without autoFinish the ad stays up until Finish, Close or Destroy is called.
    if (sdk.autoFinish)
        Deliver([](AppOpenAd& a) { a.Close(); }, SdkMode::local() ? SdkMode::kLocalAdSeconds : 0.0);
}

void AppOpenAd::Finish() {
    Deliver([](AppOpenAd& a) { a.Close(); });
}

void AppOpenAd::Close() {
    // Makes a second close do nothing, for example when Finish and the automatic close are both
    // pending, so each show reports one closed event.
    if (!showing_) return;
    showing_ = false;
    if (overlay_) {
        // The panel goes before the event, so if it was the last one, its pause has ended when
        // listeners run.
        AdOverlay::Close(overlay_);
        overlay_ = 0;
    }
    OnAdFullScreenContentClosed.Invoke();
}

void AppOpenAd::Destroy() {
    if (destroyed_) return;
    // Destroying an ad on screen removes its panel without sending a closed event.
    destroyed_ = true;
    showing_ = false;
    if (overlay_) {
        AdOverlay::Close(overlay_);
        overlay_ = 0;
    }
}

// ---- banner views ----------------------------------------------------------------------------

AdSize AdSize::AnchoredAdaptive(int width) {
    // Without a real screen the canvas's reference width stands for "full width".
    int w = width == FullWidth ? 1920 : std::max(width, 1);
    // The height is an eighth of the width, held within 50..90: width 320 gives 40, raised to 50;
    // 600 gives 75; 1920 gives 240, cut to 90.
    return {w, std::clamp(w / 8, 50, 90)};
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size,
                                               AdPosition position) {
    auto v = std::make_shared<BannerView>(adUnitId, size, position);
    AdsSdk& sdk = AdsSdk::Get();
    auto& views = sdk.views_;
    // Entries for banners nobody holds any more are cleared on each creation, so the list does not
    // keep growing.
    views.erase(std::remove_if(views.begin(), views.end(), [](auto& w) { return w.expired(); }), views.end());
    views.push_back(v);
    return v;
}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    ++loads_;
    AdsSdk& sdk = AdsSdk::Get();
    sdk.bannerRequests.push_back({id_, Time::time()});
    AdLoadOutcome outcome = sdk.bannerLoads.Next(id_);
    if (outcome.result == AdLoadResult::Hold) return;  // never answered
    auto self = shared_from_this();
    // The number is used up even if the load fails, so response identifiers may have gaps.
    int response = sdk.nextResponse_++;
    SdkCallbacks::Post(
        [self, outcome, response] {
            if (self->destroyed_) return;
            if (outcome.result == AdLoadResult::Fill) {
                // State is set before the event, so listeners already see the banner as loaded.
                self->loaded_ = true;
                self->response_ = {"local-response-" + std::to_string(response), "LocalBannerAdapter"};
                self->OnBannerAdLoaded.Invoke();
                // Checked again because a loaded listener may have destroyed or hidden the banner;
                // a hidden one reports no payment.
                if (!self->destroyed_ && self->visible_) self->OnAdPaid.Invoke(AdValue{800, "USD"});
            } else {
                // A failed reload leaves loaded_ and the earlier response as they were.
                self->OnBannerAdLoadFailed.Invoke(AdError{3, outcome.error});
            }
        },
        SdkMode::responseDelay());
}

void BannerView::Destroy() {
    // An answer still pending sees this flag and sends no events.
    destroyed_ = true;
    visible_ = false;
    loaded_ = false;
}

}  // namespace engine
