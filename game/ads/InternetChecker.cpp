/*
 * Turns the engine's reachability report into a yes or no. Wi-Fi and mobile data both count as
 * online, and the result is logged only while debug is set.
 */
#include "game/ads/InternetChecker.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace VelquinPlugin {

bool InternetChecker::IsInternetAvailable() {
    switch (engine::Application::internetReachability()) {
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
            Log("Connected via Wi-Fi.");
            return true;
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
            Log("Connected via Mobile Data.");
            return true;
        case engine::NetworkReachability::NotReachable:
            Log("No internet connection.");
            return false;
    }
    // Reached only by a value outside the three cases above, which counts as online.
    return true;
}

void InternetChecker::Log(const std::string& message) {
    if (debug) engine::Log::Info("{0}", message);
}

}  // namespace VelquinPlugin
