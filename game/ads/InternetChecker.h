// Whether the device reports a network route (no request is made to test it).
#pragma once

#include <string>

#include "game/ads/Singelton.h"

namespace VelquinPlugin {

class InternetChecker : public Singelton<InternetChecker> {
public:
    bool debug = false;

    bool IsInternetAvailable();
    void Log(const std::string& message);
};

}  // namespace VelquinPlugin
