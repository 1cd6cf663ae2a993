// The base of every ad unit: one format of one ad network in one priority slot, with the ordered
// list of the network's ad-unit identifiers it tries. The identifier list comes from a text file
// (idsPath, relative to the assets folder, one identifier per line) read when the unit is created,
// unless scene data already filled adIds.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace VelquinPlugin {

enum class MediationNetwork { Admob = 0, AppLovinMax = 1 };
enum class AdType {
    RewardedVideo = 0,
    Splash = 1,
    Interstitial = 2,
    FullscreenVideo = 3,
    Banner = 4,
    Native = 5,
    NativeVideo = 6,
    BannerMPU = 7,
    InstreamVideo = 8,
    MREC = 9,
    Other = 10
};
enum class AdPriority { Hi = 0, Lo = 1, None = 2 };

// Member names, as log lines and object names use them.
std::string ToString(MediationNetwork n);
std::string ToString(AdType t);
std::string ToString(AdPriority p);

class AbstractAd : public engine::Behaviour {
public:
    bool enableThisAd = true;
    MediationNetwork mediationNetwork = MediationNetwork::AppLovinMax;
    AdType adType = AdType::Banner;
    AdPriority adPriority = AdPriority::Hi;
    bool isInit = false;
    bool debugAd = false;
    float nextAdLoadDelay = 0.1f;
    // A load the network has not answered after this many real seconds counts as failed, so one
    // lost request does not leave the unit "loading" for the rest of the session.
    float loadTimeout = 30;
    std::string idsPath;
    std::vector<std::string> adIds;
    int Priority = 0;
    std::string CurrAdId;

    bool AdReady() const { return adReady_; }
    void SetAdReady(bool v) { adReady_ = v; }
    bool LoadingCycleRunning() const { return loadingCycleRunning_; }
    void SetLoadingCycleRunning(bool v) { loadingCycleRunning_ = v; }

    // Initialised when the list holds identifiers and the unit is on; otherwise the class's
    // "ID's List Is Empty" line, whatever debugAd says.
    virtual void InitializeAd();
    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() {}
    virtual void DestroyAd() {}

    // An info line, only with debugAd on.
    void Log(const std::string& message) const;
    // Reads the identifier file at idsPath into adIds (lines that fail the test are skipped).
    void AssignIds();
    // Writes the class's network, format and priority into the fields and names the object after
    // them ("AppLovinMax_Interstitial_Hi", "Admob_Banner").
    void UpdateScript();

    // Whether a trimmed line is an identifier: 16 characters, or 38 containing "ca-app-pub".
    static bool IsIdentifierLine(const std::string& trimmed);
    // The unit's name parts for log lines: network, format, priority.
    template <class... Extra>
    std::string Text(std::string_view fmt, const Extra&... extra) const {
        return engine::Format(fmt, mediationNetwork, adType, adPriority, extra...);
    }

protected:
    AbstractAd(MediationNetwork network, AdType type, AdPriority priority);
    // The fixed values and the identifier file. Subclasses with creation work call this first.
    void Awake() override;

    // The checks before a load: the remote switch `remoteKey` (when given), initialisation and the
    // internet. A gate that stops the load also clears the retry flag, so that a unit caught offline
    // (or switched off remotely) while a retry was due is not left alone by the orchestrator.
    bool LoadGatesOpen(const char* remoteKey);

    // The clock of the load that is out: started when it goes out, overdue after loadTimeout.
    void StartLoadClock();
    bool LoadOverdue() const;

    // The line and level an uninitialisable unit writes.
    virtual engine::LogLevel initFailureLevel() const { return engine::LogLevel::Error; }
    virtual const char* initFailureText() const { return "{0} {1} {2} ID's List Is Empty"; }

    const MediationNetwork fixedNetwork_;
    const AdType fixedType_;
    const AdPriority fixedPriority_;

private:
    bool adReady_ = false;
    bool loadingCycleRunning_ = false;
    double loadStartedAt_ = 0;
};

}  // namespace VelquinPlugin
