/*
 * Carries what ad units have in common: their identifier list, initialisation, load checks and
 * load clock. Awake fills adIds, InitializeAd sets isInit only when that list has entries, and
 * LoadGatesOpen turns loads away until isInit is set. A subclass that uses the clock starts it
 * when its request goes out and then polls LoadOverdue. The enum names built here go into log
 * lines and object names.
 */
#include "game/ads/AbstractAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/Resources.h"
#include "game/ads/InternetChecker.h"
#include "game/ads/RemoteConfig.h"

namespace VelquinPlugin {

std::string ToString(MediationNetwork n) {
    return n == MediationNetwork::Admob ? "Admob" : "AppLovinMax";
}

std::string ToString(AdType t) {
    switch (t) {
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::Splash:
            return "Splash";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::FullscreenVideo:
            return "FullscreenVideo";
        case AdType::Banner:
            return "Banner";
        case AdType::Native:
            return "Native";
        case AdType::NativeVideo:
            return "NativeVideo";
        case AdType::BannerMPU:
            return "BannerMPU";
        case AdType::InstreamVideo:
            return "InstreamVideo";
        case AdType::MREC:
            return "MREC";
        case AdType::Other:
            return "Other";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new AdType has no name here.
    return "Other";
}

std::string ToString(AdPriority p) {
    switch (p) {
        case AdPriority::Hi:
            return "Hi";
        case AdPriority::Lo:
            return "Lo";
        case AdPriority::None:
            return "None";
    }
    return "None";
}

namespace {
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(ws);
    // Text made only of whitespace has no first character to keep, so it comes back empty;
    // AssignIds relies on that to pass over blank lines without a warning.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}
}  // namespace

AbstractAd::AbstractAd(MediationNetwork network, AdType type, AdPriority priority)
    : mediationNetwork(network),
      adType(type),
      adPriority(priority),
      fixedNetwork_(network),
      fixedType_(type),
      fixedPriority_(priority) {
    // Makes LoadAd callable by name, which the retries need for Invoke("LoadAd", delay). The
    // lambda makes a virtual call when it runs, so it reaches the subclass's own LoadAd.
    RegisterMethod("LoadAd", [this] { LoadAd(); });
}

void AbstractAd::Awake() {
    // A unit that is switched off here reads no file, so if it is switched on later it needs
    // AssignIds before InitializeAd can succeed.
    if (enableThisAd && !idsPath.empty() && adIds.empty()) AssignIds();
}

void AbstractAd::InitializeAd() {
    if (!adIds.empty() && enableThisAd) {
        isInit = true;
        return;
    }
    engine::Log::Write(initFailureLevel(), Text(initFailureText()));
}

void AbstractAd::Log(const std::string& message) const {
    // The message is passed as an argument, not as the format, so braces inside a network's error
    // text are printed as they are.
    if (debugAd) engine::Log::Info("{0}", message);
}

bool AbstractAd::IsIdentifierLine(const std::string& trimmed) {
    if (trimmed.size() == 16) return true;
    // The 38 characters are the form "ca-app-pub-" (11), 16 digits, a slash and 10 digits; only
    // the total length and the prefix text are tested.
    return trimmed.size() == 38 && trimmed.find("ca-app-pub") != std::string::npos;
}

void AbstractAd::AssignIds() {
    // Cleared before the read, so a missing file leaves the list empty instead of keeping old
    // entries. File order becomes the order in which identifiers are tried.
    adIds.clear();
    auto text = engine::Resources::LoadText(idsPath);  // a missing file is logged there
    if (!text) return;
    size_t start = 0;
    int lineNumber = 0;
    // Start may equal the size: for "a\n" the second pass sees an empty last line at offset 2,
    // skips it without a warning and leaves through the break below.
    while (start <= text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Trim would remove it as well; taking it off here also keeps it out of the logged line.
        if (!line.empty() && line.back() == '\r') line.pop_back();  // the line break of a CRLF file
        std::string trimmed = Trim(line);
        if (IsIdentifierLine(trimmed)) {
            engine::Log::Info("Banner ID Added To List : {0}", line);
            adIds.push_back(trimmed);
        } else if (!trimmed.empty()) {
            engine::Log::Warning("{0} line {1} is not an ad-unit identifier and was skipped", idsPath,
                                 lineNumber);
        }
        if (end == text->size()) break;
    }
}

void AbstractAd::UpdateScript() {
    if (!enableThisAd) return;
    mediationNetwork = fixedNetwork_;
    adType = fixedType_;
    adPriority = fixedPriority_;
    // Banner and MREC names leave out the priority, as in "Admob_MREC"; the other types carry all
    // three parts.
    bool fullscreen = adType != AdType::Banner && adType != AdType::MREC;
    gameObject()->SetName(fullscreen ? Text("{0}_{1}_{2}") : Text("{0}_{1}"));
}

void AbstractAd::StartLoadClock() {
    loadStartedAt_ = engine::Time::realtimeSinceStartup();
}

// True from the exact moment of the limit: a load started at 12.0 with a timeout of 30 is overdue
// at 42.0. It does not know whether a load is out, so callers check that first.
bool AbstractAd::LoadOverdue() const {
    return engine::Time::realtimeSinceStartup() - loadStartedAt_ >= static_cast<double>(loadTimeout);
}

// The gates are tried in order and the first closed one ends the check, so a refused load writes
// at most one line. A null remoteKey skips the remote switch.
bool AbstractAd::LoadGatesOpen(const char* remoteKey) {
    if (remoteKey && !RemoteConfig::Instance()->GetRemoteConfigBool(remoteKey, true)) {
        Log(engine::Format("{0} {1} {2} Can Not Load Due to Remote Config.", adType, mediationNetwork,
                           adPriority));
        SetLoadingCycleRunning(false);
        return false;
    }
    if (!isInit) {
        Log(Text("{0} {1} {2} Load Called But This Ad Is Not Initialized."));
        SetLoadingCycleRunning(false);
        return false;
    }
    if (!InternetChecker::Instance()->IsInternetAvailable()) {
        Log(Text("{0} {1} {2} Load Called But Internet Not Available"));
        SetLoadingCycleRunning(false);
        return false;
    }
    return true;
}

}  // namespace VelquinPlugin
