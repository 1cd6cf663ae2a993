// What the banner and rectangle units of the mediation network share. A failed load moves on to
// the next identifier after nextAdLoadDelay (game time) and stops with "No more ... IDs to try."
// after the last one. The handlers act on every callback of the format.
#pragma once

#include <string>

#include "engine/sdk/MediationSdk.h"
#include "game/ads/AbstractAd.h"

namespace VelquinPlugin {

class MaxViewAd : public AbstractAd {
public:
    void LoadAd() override;
    void ShowAd() override;
    void HideAd() override;
    void DestroyAd() override;

    void OnAdLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo& info);
    void OnAdLoadFailedEvent(const std::string& adUnitId, const engine::MediationErrorInfo& error);
    void OnAdClickedEvent(const std::string& adUnitId, const engine::MediationAdInfo& info);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::MediationAdInfo& info);
    void OnAdExpandedEvent(const std::string& adUnitId, const engine::MediationAdInfo& info);
    void OnAdCollapsedEvent(const std::string& adUnitId, const engine::MediationAdInfo& info);

protected:
    struct Texts {
        const char* loadLine;     // followed by the identifier
        const char* loadedLine;   // followed by the identifier
        const char* hideLine;     // or null
        const char* destroyLine;  // or null
    };
    MaxViewAd(AdType type, Texts texts);
    void OnDestroy() override;

    engine::MediationView& Network() const;
    virtual engine::MediationViewPosition position() const = 0;
    virtual bool showOnLoad() const { return false; }

private:
    void AddLoadHandlers();
    void RemoveLoadHandlers();
    void AddOtherHandlers();
    void RemoveOtherHandlers();

    Texts texts_;
};

}  // namespace VelquinPlugin
