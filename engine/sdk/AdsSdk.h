// The ads network used directly (not through mediation): its start, its app-state notifier, and
// the scripting shared by its app-open ads (AppOpenAd.h) and banner views (BannerView.h).
// Answers come through the main-thread queue.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/sdk/AdScript.h"
#include "engine/sdk/MediationSdk.h"

namespace engine {

class AppOpenAd;
class BannerView;

enum class AdapterState { NotReady, Ready };
struct AdapterStatus {
    AdapterState state = AdapterState::Ready;
    std::string description;
};
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

enum class AppState { Background, Foreground };
std::string ToString(AppState s);  // "Background", "Foreground"

// A plain ad request (no keywords, no extras).
struct AdRequest {};

struct AdError {
    int code = 3;
    std::string message;
    std::string GetMessage() const { return message; }
    std::string ToString() const;
};

struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

struct ResponseInfo {
    std::string responseId;
    std::string adapterClassName;
    std::string ToString() const;
};

class AdsSdk : public System {
public:
    static AdsSdk& Get();

    // Starts the network; `done` runs on the main thread with the adapters' states, or with null
    // when the start failed.
    void Initialize(std::function<void(const InitializationStatus*)> done);
    bool initialized() const { return initialized_; }

    // The application going to the background or coming back (not the pauses of the panels of
    // local-mode ads, which stay inside the app).
    Event<AppState> appStateChanged;
    AppState appState() const { return state_; }

    // ---- scripting and inspection -----------------------------------------------------------
    // What the start reports; none: the start fails (the callback gets null).
    std::optional<InitializationStatus> initStatus = InitializationStatus{{{"LocalAdapter", {}}}};
    int initializeCalls = 0;
    AdScript appOpenLoads;
    AdScript bannerLoads;
    // A shown app-open ad closes by itself (at once when scripted, after a few seconds in local mode).
    bool autoFinish = true;
    // The next show of an app-open ad of this identifier fails to open with this message.
    void QueueShowFailure(const std::string& id, std::string message = "Failed to show");
    std::vector<AdLoadRequest> appOpenRequests;
    std::vector<AdLoadRequest> bannerRequests;
    // Ads and views handed out and not destroyed.
    std::vector<std::shared_ptr<AppOpenAd>> LiveAppOpenAds() const;
    std::vector<std::shared_ptr<BannerView>> LiveBannerViews() const;
    // Answers the oldest held app-open load of the identifier.
    void AnswerHeldAppOpen(const std::string& id, AdLoadOutcome outcome);
    int heldAppOpenLoads() const { return static_cast<int>(heldAppOpen_.size()); }

    void OnInput() override { Poll(); }
    void OnEndOfFrame() override { Poll(); }

private:
    friend class AppOpenAd;
    friend class BannerView;
    void Poll();
    std::optional<std::string> TakeShowFailure(const std::string& id);
    void ResolveAppOpen(const std::string& id, const AdLoadOutcome& outcome,
                        std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> done);

    struct HeldLoad {
        std::string id;
        std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> done;
    };
    bool initialized_ = false;
    AppState state_ = AppState::Foreground;
    bool sawPaused_ = false;
    std::map<std::string, std::vector<std::string>> showFailures_;
    std::vector<HeldLoad> heldAppOpen_;
    std::vector<std::weak_ptr<AppOpenAd>> ads_;
    std::vector<std::weak_ptr<BannerView>> views_;
    int nextResponse_ = 1;
};

}  // namespace engine
