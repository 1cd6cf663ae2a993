// A banner or rectangle view of the ads network. Created with BannerView::Create (a shared handle),
// then loaded, shown, hidden and destroyed. A new view is visible unless hidden. Notifications come
// through the main-thread queue and hold the view alive while they run; a destroyed view tells
// nothing more.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/sdk/AdsSdk.h"

namespace engine {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdSize {
    static constexpr int FullWidth = -1;
    int width = 320;
    int height = 50;

    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    // The anchored adaptive banner for the current orientation; FullWidth takes the screen's width.
    static AdSize AnchoredAdaptive(int width);
    friend bool operator==(const AdSize& a, const AdSize& b) {
        return a.width == b.width && a.height == b.height;
    }
};

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);

    void LoadAd(const AdRequest& request);
    void Show() { visible_ = !destroyed_; }
    void Hide() { visible_ = false; }
    void Destroy();
    ResponseInfo GetResponseInfo() const { return response_; }

    const std::string& adUnitId() const { return id_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool visible() const { return visible_; }
    bool loaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }
    int loadCount() const { return loads_; }

    Event<> OnBannerAdLoaded;
    Event<const AdError&> OnBannerAdLoadFailed;
    Event<const AdValue&> OnAdPaid;

    BannerView(std::string id, AdSize size, AdPosition position)
        : id_(std::move(id)), size_(size), position_(position) {}

private:
    std::string id_;
    AdSize size_;
    AdPosition position_;
    ResponseInfo response_;
    bool visible_ = true;
    bool loaded_ = false;
    bool destroyed_ = false;
    int loads_ = 0;
};

}  // namespace engine
