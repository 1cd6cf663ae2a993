// The full-screen panel a local-mode ad (or consent form) shows. While one is up the application
// counts as paused, as on a phone where the ad covers the game: behaviours get
// OnApplicationPause(true) when the first panel opens and (false) when the last one closes, and the
// panel swallows every touch. The ads network's app-state notifier does not report these pauses.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

class AdOverlay : public System {
public:
    // Opens a panel; returns its handle (never 0).
    static int Open(const std::string& title, const std::string& detail);
    static void Close(int handle);
    static bool active();
    // True while the panels hold the application paused.
    static bool pausingApplication();
    static std::vector<std::string> titles();

private:
    static AdOverlay* Get();
    struct Panel {
        int handle;
        std::string title;
        Ref<GameObject> root;
    };
    std::vector<Panel> panels_;
    int next_ = 1;
    bool pausedApp_ = false;
};

}  // namespace engine
