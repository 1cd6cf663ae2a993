/*
 * Simulates an ad network by keeping a small state for each ad-unit identifier and posting its
 * callbacks through SdkCallbacks. A full-screen unit goes from None through Loading and Ready to
 * Showing, and back to None when it closes, so each show needs a new fill. A view is instead
 * created with one load and can be shown before or after that load is answered. AdScript decides
 * each load's outcome when it is asked for; a held one waits for AnswerHeld.
 */
#include "engine/sdk/MediationSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkCallbacks.h"
#include "engine/sdk/SdkMode.h"

namespace engine {

std::string ToString(MediationFormat f) {
    switch (f) {
        case MediationFormat::Interstitial:
            return "INTER";
        case MediationFormat::Rewarded:
            return "REWARDED";
        case MediationFormat::AppOpen:
            return "APPOPEN";
        case MediationFormat::Banner:
            return "BANNER";
        case MediationFormat::MRec:
            return "MREC";
    }
    return "UNKNOWN";
}

MediationSdk& MediationSdk::Get() {
    return Engine::Current().GetSystem<MediationSdk>();
}

void MediationSdk::InitializeSdk() {
    ++initializeCalls;
    // Copied now, so changing initSucceeds during the delay affects only later calls.
    bool ok = initSucceeds;
    SdkCallbacks::Post(
        [this, ok] {
            initialized_ = ok;
            OnSdkInitializedEvent.Invoke(MediationSdkConfiguration{ok});
        },
        SdkMode::responseDelay());
}

namespace {
// What the callbacks tell about an ad: its unit, format and the network that filled it.
MediationAdInfo MakeAdInfo(const std::string& id, MediationFormat format,
                           const std::map<std::string, MediationNetworkInfo>& networks) {
    // An identifier without a SetNetwork entry keeps the defaults, "LocalNetwork" and 0.0125.
    MediationNetworkInfo net;
    if (auto it = networks.find(id); it != networks.end()) net = it->second;
    MediationAdInfo info;
    info.adUnitIdentifier = id;
    info.adFormat = ToString(format);
    info.networkName = net.networkName;
    info.networkPlacement = id;
    info.revenue = net.revenue;
    return info;
}
}  // namespace

// ---- full-screen formats ---------------------------------------------------------------------

MediationAdInfo MediationFullscreen::InfoFor(const std::string& id) const {
    return MakeAdInfo(id, format_, networks_);
}

void MediationFullscreen::Load(const std::string& id) {
    requests_.push_back({id, Time::time(), MediationSdk::Get().IsInitialized()});
    Unit& u = units_[id];
    ++u.loads;
    // Only an empty unit becomes Loading. Loading again over a ready ad leaves it Ready, so it can
    // still be shown while the new load is under way.
    if (u.state == State::None) u.state = State::Loading;
    AdLoadOutcome outcome = loads.Next(id);
    if (outcome.result == AdLoadResult::Hold) {
        // Held loads are only counted, since the outcome comes later from AnswerHeld. Two holds
        // and one answer leave a count of 1.
        ++u.held;
        return;
    }
    SdkCallbacks::Post([this, id, outcome] { Resolve(id, outcome); }, SdkMode::responseDelay());
}

void MediationFullscreen::AnswerHeld(const std::string& id, AdLoadOutcome outcome) {
    auto it = units_.find(id);
    if (it == units_.end() || it->second.held == 0) {
        Log::Warning("Mediation test network: no held {0} load for {1}", ToString(format_), id);
        return;
    }
    --it->second.held;
    SdkCallbacks::Post([this, id, outcome] { Resolve(id, outcome); });
}

void MediationFullscreen::Resolve(const std::string& id, const AdLoadOutcome& outcome) {
    Unit& u = units_[id];
    if (outcome.result == AdLoadResult::Fill) {
        // A showing unit must stay Showing, because Close ignores any other state and would then
        // leave the panel open and the hidden event unsent.
        if (u.state != State::Showing) u.state = State::Ready;
        OnAdLoadedEvent.Invoke(id, InfoFor(id));
    } else {
        // A failed reload takes nothing away from an ad that is already ready or showing; only a
        // unit waiting in Loading falls back to None.
        if (u.state == State::Loading) u.state = State::None;
        OnAdLoadFailedEvent.Invoke(id, MediationErrorInfo{204, outcome.error});
    }
}

bool MediationFullscreen::IsReady(const std::string& id) const {
    auto it = units_.find(id);
    return it != units_.end() && it->second.state == State::Ready;
}

void MediationFullscreen::Show(const std::string& id) {
    auto it = units_.find(id);
    if (it == units_.end() || it->second.state != State::Ready) {
        Log::Warning("Mediation network: no {0} ad ready for {1}", ToString(format_), id);
        return;
    }
    Unit& u = it->second;
    ++u.shows;
    // Set at once rather than in the callback, so a second Show in the same frame is refused.
    u.state = State::Showing;
    if (!u.displayFailures.empty()) {
        std::string message = u.displayFailures.front();
        u.displayFailures.pop_front();
        // A failed display uses up the ad: the show is counted, no panel opens, and the unit needs
        // another load.
        u.state = State::None;
        SdkCallbacks::Post([this, id, message] {
            OnAdDisplayFailedEvent.Invoke(id, MediationErrorInfo{-23, message}, InfoFor(id));
        });
        return;
    }
    if (SdkMode::local()) {
        u.overlay =
            AdOverlay::Open(format_ == MediationFormat::Rewarded ? "Rewarded ad" : "Advertisement", id);
    }
    SdkCallbacks::Post([this, id] {
        // Looked up when the callback runs, so a SetNetwork made after Show but before this point
        // is reported.
        MediationAdInfo info = InfoFor(id);
        OnAdDisplayedEvent.Invoke(id, info);
        OnAdRevenuePaidEvent.Invoke(id, info);
    });
    // Queued after the displayed and revenue events. In local mode it waits for the panel's time,
    // otherwise it has no delay.
    if (autoFinish)
        SdkCallbacks::Post([this, id] { Close(id, true); },
                           SdkMode::local() ? SdkMode::kLocalAdSeconds : 0.0);
}

void MediationFullscreen::Close(const std::string& id, bool grantReward) {
    auto it = units_.find(id);
    // A Finish that comes after the ad has already closed stops here, so it gives no second reward
    // or hidden event.
    if (it == units_.end() || it->second.state != State::Showing) return;
    Unit& u = it->second;
    // Cleared before the events, so a handler that calls Load from OnAdHiddenEvent finds an empty
    // unit and moves it to Loading.
    u.state = State::None;
    if (u.overlay) {
        AdOverlay::Close(u.overlay);
        u.overlay = 0;
    }
    MediationAdInfo info = InfoFor(id);
    // The reward goes out before the hidden event, so a listener already knows on hiding whether
    // it was earned.
    if (format_ == MediationFormat::Rewarded && grantReward)
        OnAdReceivedRewardEvent.Invoke(id, MediationReward{"coins", 1}, info);
    OnAdHiddenEvent.Invoke(id, info);
}

void MediationFullscreen::QueueDisplayFailure(const std::string& id, std::string message) {
    units_[id].displayFailures.push_back(std::move(message));
}

void MediationFullscreen::Expire(const std::string& id) {
    auto it = units_.find(id);
    // Only a ready ad can expire; a load under way or an ad on screen is left alone.
    if (it != units_.end() && it->second.state == State::Ready) it->second.state = State::None;
}

void MediationFullscreen::Finish(const std::string& id, bool grantReward) {
    SdkCallbacks::Post([this, id, grantReward] { Close(id, grantReward); });
}

void MediationFullscreen::Click(const std::string& id) {
    SdkCallbacks::Post([this, id] { OnAdClickedEvent.Invoke(id, InfoFor(id)); });
}

int MediationFullscreen::LoadCount(const std::string& id) const {
    // Looking up with find keeps the const queries from adding a unit; an unknown identifier
    // counts as 0.
    auto it = units_.find(id);
    return it == units_.end() ? 0 : it->second.loads;
}
int MediationFullscreen::ShowCount(const std::string& id) const {
    auto it = units_.find(id);
    return it == units_.end() ? 0 : it->second.shows;
}
bool MediationFullscreen::IsShowing(const std::string& id) const {
    auto it = units_.find(id);
    return it != units_.end() && it->second.state == State::Showing;
}
int MediationFullscreen::heldCount(const std::string& id) const {
    auto it = units_.find(id);
    return it == units_.end() ? 0 : it->second.held;
}

// ---- banners and rectangles ------------------------------------------------------------------

MediationAdInfo MediationView::InfoFor(const std::string& id) const {
    return MakeAdInfo(id, format_, networks_);
}

void MediationView::Create(const std::string& id, MediationViewPosition position) {
    requests_.push_back({id, Time::time()});
    View v;
    v.position = position;
    // Each creation gets its own number. Creating the same identifier twice gives, say, 1 and 2,
    // and an answer still queued for 1 is then dropped in Resolve.
    v.generation = nextGeneration_++;
    uint64_t gen = v.generation;
    AdLoadOutcome outcome = loads.Next(id);
    if (outcome.result == AdLoadResult::Hold) v.held = 1;
    // Replaces any earlier view of the identifier, so the new one starts hidden and not loaded
    // even if the old one was on screen.
    views_[id] = v;
    if (outcome.result != AdLoadResult::Hold)
        SdkCallbacks::Post([this, id, gen, outcome] { Resolve(id, gen, outcome); }, SdkMode::responseDelay());
}

void MediationView::AnswerHeld(const std::string& id, AdLoadOutcome outcome) {
    auto it = views_.find(id);
    if (it == views_.end() || it->second.held == 0) {
        Log::Warning("Mediation test network: no held {0} load for {1}", ToString(format_), id);
        return;
    }
    // A view has a single load, so this is a flag rather than a count as in the full-screen
    // formats.
    it->second.held = 0;
    uint64_t gen = it->second.generation;
    SdkCallbacks::Post([this, id, gen, outcome] { Resolve(id, gen, outcome); });
}

void MediationView::Resolve(const std::string& id, uint64_t generation, const AdLoadOutcome& outcome) {
    auto it = views_.find(id);
    if (it == views_.end() || it->second.generation != generation) return;  // destroyed or replaced
    if (outcome.result == AdLoadResult::Fill) {
        it->second.loaded = true;
        // Copied before the event, because a handler may destroy or recreate the view and leave
        // the iterator dangling.
        bool shown = it->second.shown;
        OnAdLoadedEvent.Invoke(id, InfoFor(id));
        // Revenue needs a view both loaded and shown. If it was shown first it is paid here; if it
        // was loaded first, Show posts it.
        if (shown) OnAdRevenuePaidEvent.Invoke(id, InfoFor(id));
    } else {
        OnAdLoadFailedEvent.Invoke(id, MediationErrorInfo{204, outcome.error});
    }
}

void MediationView::Show(const std::string& id) {
    auto it = views_.find(id);
    // Showing a visible view again does nothing, so it pays no second time. Hiding it first makes
    // the next Show pay again.
    if (it == views_.end() || it->second.shown) return;
    it->second.shown = true;
    if (it->second.loaded) {
        uint64_t gen = it->second.generation;
        SdkCallbacks::Post([this, id, gen] {
            auto v = views_.find(id);
            // The view may have been destroyed or replaced since Show; the generation tells a new
            // view with the same identifier from the one that was shown.
            if (v != views_.end() && v->second.generation == gen)
                OnAdRevenuePaidEvent.Invoke(id, InfoFor(id));
        });
    }
}

void MediationView::Hide(const std::string& id) {
    // The loaded ad is kept, so a later Show needs no new load.
    if (auto it = views_.find(id); it != views_.end()) it->second.shown = false;
}

void MediationView::Destroy(const std::string& id) {
    // Queued answers then find no view and are dropped. The request log and the network settings
    // stay for the next Create.
    views_.erase(id);
}

bool MediationView::IsShown(const std::string& id) const {
    auto it = views_.find(id);
    return it != views_.end() && it->second.shown;
}
bool MediationView::IsLoaded(const std::string& id) const {
    auto it = views_.find(id);
    return it != views_.end() && it->second.loaded;
}
MediationViewPosition MediationView::PositionOf(const std::string& id) const {
    auto it = views_.find(id);
    // An unknown identifier gives the same answer as a view placed at the bottom centre; Exists
    // tells them apart.
    return it == views_.end() ? MediationViewPosition::BottomCenter : it->second.position;
}

}  // namespace engine
