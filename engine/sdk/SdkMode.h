// How the outside-service stand-ins behave. Scripted (tests, headless runs): results arrive at the
// next frame and only what a test scripts happens. Local (the window build): loads and fetches take
// a short real-time delay, full-screen ads show as a panel that closes by itself after a few
// seconds, remote values come from assets/remote_config.json.
#pragma once

#include <optional>

#include "engine/core/Application.h"

namespace engine {

class SdkMode {
public:
    // Local unless forced otherwise: on with a window, off headless.
    static bool local() { return forced_ ? *forced_ : !Application::isHeadless(); }
    static void ForceLocal(std::optional<bool> local) { forced_ = local; }

    // Real seconds a load, fetch or start takes in local mode.
    static constexpr double kLocalResponseSeconds = 1.0;
    // Real seconds a full-screen ad stays on screen in local mode.
    static constexpr double kLocalAdSeconds = 3.0;

    // The delay every stand-in waits before answering a request.
    static double responseDelay() { return local() ? kLocalResponseSeconds : 0.0; }

private:
    static inline std::optional<bool> forced_;
};

}  // namespace engine
