// A service slot with nothing of its own: only the singleton's lookup and creation.
#pragma once

#include "game/ads/Singelton.h"

namespace VelquinPlugin {

class SolarEngineSetup : public Singelton<SolarEngineSetup> {};

}  // namespace VelquinPlugin
