// An app-open ad of the ads network. Loaded with AppOpenAd::Load; the loader gets a shared handle.
// Its notifications come through the main-thread queue, and each delivery holds the ad alive, so
// a handler may drop (or destroy) the ad it is being told about. A destroyed ad tells nothing more.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/sdk/AdsSdk.h"

namespace engine {

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;
    // Exactly one of `ad` and `error` is set when the callback runs.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);

    bool CanShowAd() const { return !destroyed_ && !expired_ && !shown_; }
    void Show();
    void Destroy();
    ResponseInfo GetResponseInfo() const { return response_; }
    const std::string& adUnitId() const { return id_; }
    bool destroyed() const { return destroyed_; }
    bool showing() const { return showing_; }

    Event<> OnAdFullScreenContentClosed;
    Event<> OnAdFullScreenContentOpened;
    Event<const AdError&> OnAdFullScreenContentFailed;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<const AdValue&> OnAdPaid;

    // ---- scripting ---------------------------------------------------------------------------
    // The ad can no longer be shown (it is too old).
    void Expire() { expired_ = true; }
    // The player closes the showing ad.
    void Finish();

    AppOpenAd(std::string id, ResponseInfo response) : id_(std::move(id)), response_(std::move(response)) {}

private:
    void Deliver(std::function<void(AppOpenAd&)> fn, double delay = 0);
    void Close();

    std::string id_;
    ResponseInfo response_;
    bool destroyed_ = false;
    bool expired_ = false;
    bool shown_ = false;
    bool showing_ = false;
    int overlay_ = 0;
};

}  // namespace engine
