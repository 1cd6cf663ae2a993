// The ads mediation network: interstitial, rewarded and app-open ads by ad-unit identifier, banners
// and rectangles, and one set of global callbacks per format (every callback carries the
// identifier it is about). Answers come through the main-thread queue. Tests script each
// identifier (fill, fail or hold a load, fail a display, expire an ad, close it with or without the
// reward); in local mode loads fill after a short delay and a shown ad is a full-screen panel that
// closes by itself, granting the reward.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/sdk/AdScript.h"

namespace engine {

enum class MediationFormat { Interstitial, Rewarded, AppOpen, Banner, MRec };
// The format names the network puts in its ad information: "INTER", "REWARDED", "APPOPEN",
// "BANNER", "MREC".
std::string ToString(MediationFormat f);

struct MediationAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    double revenue = 0;
    std::string revenuePrecision = "exact";
};

struct MediationErrorInfo {
    int code = 204;
    std::string message;
};

struct MediationReward {
    std::string label;
    int amount = 0;
};

struct MediationSdkConfiguration {
    bool isSuccessfullyInitialized = false;
};

enum class MediationViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

struct AdLoadRequest {
    std::string id;
    double gameTime = 0;      // Time::time() when it was asked
    bool afterStart = false;  // whether the network had reported its start by then
};

// Where the network says an identifier's ads come from, and what they pay.
struct MediationNetworkInfo {
    std::string networkName = "LocalNetwork";
    double revenue = 0.0125;
};

// Interstitial, rewarded or app-open ads.
class MediationFullscreen {
public:
    explicit MediationFullscreen(MediationFormat format) : format_(format) {}
    MediationFullscreen(const MediationFullscreen&) = delete;
    MediationFullscreen& operator=(const MediationFullscreen&) = delete;

    void Load(const std::string& id);
    bool IsReady(const std::string& id) const;
    // Shows the ready ad of the identifier (no placement, no custom data); nothing when none is.
    void Show(const std::string& id);

    Event<const std::string&, const MediationAdInfo&> OnAdLoadedEvent;
    Event<const std::string&, const MediationErrorInfo&> OnAdLoadFailedEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdDisplayedEvent;
    Event<const std::string&, const MediationErrorInfo&, const MediationAdInfo&> OnAdDisplayFailedEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdClickedEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdHiddenEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdRevenuePaidEvent;
    Event<const std::string&, const MediationReward&, const MediationAdInfo&>
        OnAdReceivedRewardEvent;  // rewarded

    // ---- scripting and inspection -----------------------------------------------------------
    AdScript loads;
    // A shown ad closes by itself (granting the reward of a rewarded ad): at once when scripted,
    // after a few seconds on the panel in local mode. Off: the test closes it with Finish.
    bool autoFinish = true;
    // The next show of the identifier fails to display with this message.
    void QueueDisplayFailure(const std::string& id, std::string message = "Display failed");
    // Answers the oldest held load of the identifier.
    void AnswerHeld(const std::string& id, AdLoadOutcome outcome);
    // The loaded ad expires without a callback (IsReady turns false).
    void Expire(const std::string& id);
    // The player closes the showing ad; a rewarded ad grants its reward first when asked to.
    void Finish(const std::string& id, bool grantReward = true);
    void Click(const std::string& id);
    void SetNetwork(const std::string& id, MediationNetworkInfo info) { networks_[id] = std::move(info); }

    const std::vector<AdLoadRequest>& loadRequests() const { return requests_; }
    int LoadCount(const std::string& id) const;
    int ShowCount(const std::string& id) const;
    bool IsShowing(const std::string& id) const;
    int heldCount(const std::string& id) const;
    MediationFormat format() const { return format_; }
    MediationAdInfo InfoFor(const std::string& id) const;

private:
    enum class State { None, Loading, Ready, Showing };
    struct Unit {
        State state = State::None;
        int pendingLoads = 0;
        int shows = 0;
        int loads = 0;
        int held = 0;
        std::deque<std::string> displayFailures;
        int overlay = 0;
    };
    void Resolve(const std::string& id, const AdLoadOutcome& outcome);
    void Close(const std::string& id, bool grantReward);

    MediationFormat format_;
    std::map<std::string, Unit> units_;
    std::map<std::string, MediationNetworkInfo> networks_;
    std::vector<AdLoadRequest> requests_;
};

// Banners or rectangles: created (and loaded) by identifier, then shown, hidden or destroyed.
class MediationView {
public:
    explicit MediationView(MediationFormat format) : format_(format) {}
    MediationView(const MediationView&) = delete;
    MediationView& operator=(const MediationView&) = delete;

    void Create(const std::string& id, MediationViewPosition position);
    void Show(const std::string& id);
    void Hide(const std::string& id);
    void Destroy(const std::string& id);

    Event<const std::string&, const MediationAdInfo&> OnAdLoadedEvent;
    Event<const std::string&, const MediationErrorInfo&> OnAdLoadFailedEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdClickedEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdRevenuePaidEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdExpandedEvent;
    Event<const std::string&, const MediationAdInfo&> OnAdCollapsedEvent;

    // ---- scripting and inspection -----------------------------------------------------------
    AdScript loads;
    void AnswerHeld(const std::string& id, AdLoadOutcome outcome);
    void SetNetwork(const std::string& id, MediationNetworkInfo info) { networks_[id] = std::move(info); }

    const std::vector<AdLoadRequest>& loadRequests() const { return requests_; }
    bool Exists(const std::string& id) const { return views_.count(id) != 0; }
    bool IsShown(const std::string& id) const;
    bool IsLoaded(const std::string& id) const;
    MediationViewPosition PositionOf(const std::string& id) const;
    MediationAdInfo InfoFor(const std::string& id) const;

private:
    struct View {
        MediationViewPosition position = MediationViewPosition::BottomCenter;
        bool shown = false;
        bool loaded = false;
        int held = 0;
        uint64_t generation = 0;
    };
    void Resolve(const std::string& id, uint64_t generation, const AdLoadOutcome& outcome);

    MediationFormat format_;
    std::map<std::string, View> views_;
    std::map<std::string, MediationNetworkInfo> networks_;
    std::vector<AdLoadRequest> requests_;
    uint64_t nextGeneration_ = 1;
};

class MediationSdk : public System {
public:
    // The network of the running engine (made on first use).
    static MediationSdk& Get();

    // Starts the network; OnSdkInitializedEvent follows on the main thread.
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    Event<const MediationSdkConfiguration&> OnSdkInitializedEvent;

    MediationFullscreen interstitial{MediationFormat::Interstitial};
    MediationFullscreen rewarded{MediationFormat::Rewarded};
    MediationFullscreen appOpen{MediationFormat::AppOpen};
    MediationView banner{MediationFormat::Banner};
    MediationView mrec{MediationFormat::MRec};

    // ---- scripting ---------------------------------------------------------------------------
    bool initSucceeds = true;
    int initializeCalls = 0;

private:
    bool initialized_ = false;
};

}  // namespace engine
