// Process-level state: quitting, pause and focus, frame rate, connectivity and opening web pages.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class Application {
public:
    // Asks the frame loop to stop after this frame; OnApplicationQuit runs on every behaviour and
    // the preference store is saved. Safe to call from a signal handler.
    static void Quit();
    static bool quitRequested() { return quitRequested_.load(); }
    static bool isPlaying() { return true; }

    // Going to the background (true) or coming back (false): OnApplicationPause on every behaviour;
    // the preference store is saved on the way out.
    static void SetPaused(bool paused);
    static bool isPaused() { return paused_; }
    static void SetFocus(bool focused);
    static bool isFocused() { return focused_; }

    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Tests and the window build set this; the default is reachable.
    static NetworkReachability internetReachability() { return reachability_; }
    static void SetInternetReachability(NetworkReachability r) { reachability_ = r; }

    // Opens http and https addresses only, with the desktop's opener (never through a shell).
    // Returns false and logs for anything else. Headless, it only records the address.
    static bool OpenURL(const std::string& url);
    static const std::string& lastOpenedURL() { return lastOpenedURL_; }
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    static std::string version();
    static std::string persistentDataPath() { return dataPath_; }
    static void SetPersistentDataPath(std::string path) { dataPath_ = std::move(path); }
    static bool isHeadless() { return headless_; }
    static void SetHeadless(bool h) { headless_ = h; }
    // True when nothing will draw the scenes (set from EngineOptions::nothingDraws for the engine's
    // life). Code whose only effect is on the picture (wheel spin, lamp glow and the like) skips
    // that work then; anything the simulation, the game's logic or saved data read still runs.
    static bool nothingDraws() { return nothingDraws_; }

    static inline Event<> quitting;

private:
    friend class Engine;
    static void Reset();

    static inline std::atomic<bool> quitRequested_ = false;
    static inline bool paused_ = false;
    static inline bool focused_ = true;
    static inline bool headless_ = true;
    static inline bool nothingDraws_ = false;
    static inline int targetFrameRate_ = -1;
    static inline NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    static inline std::string lastOpenedURL_;
    static inline std::string dataPath_;
};

}  // namespace engine
