// The racing template's settings asset: score and collision thresholds, the cash multipliers of
// the race end, the default paint, the traffic layer, the explosion effect and the audio clips.
// Every value comes from the asset; a missing or mistyped field makes the whole asset fail to load.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "game/foundation/ClipRef.h"
#include "game/foundation/TemplateRef.h"

class KX_MolvaneProperties {
public:
    static constexpr const char* kResourceName = "KX_MolvaneProperties";

    int _minimumSpeedForGainScore = 0;     // km/h from which driving scores and near misses count
    int _minimumSpeedForHighSpeed = 0;     // km/h from which high-speed time accrues (half: wrong lane)
    int _minimumCollisionForGameOver = 0;  // impact (impulse / 1000) from which a collision is a hit
    engine::Color _defaultBodyColor;       // paint of a car with no saved paint
    bool _tiltCamera = false;              // template option, unused
    int _totalDistanceMoneyMP = 0;         // cash per kilometre
    int _totalNearMissMoneyMP = 0;         // cash per near miss
    int _totalOverspeedMoneyMP = 0;        // cash per second of high-speed driving
    int _totalOppositeDirectionMP = 0;     // cash per second of wrong-lane driving
    bool _1MMoneyForTesting = false;       // the menu then sets the cash to 1000000 (never in a release)
    std::vector<TemplateRef> selectablePlayerCars;  // unused (the car list asset is used)
    std::vector<TemplateRef> upgradableWheels;      // unused
    TemplateRef explosionEffect;                    // the bomb's explosion
    // Audio clips, by clip name (resolved in the clip registry on use).
    std::vector<ClipRef> mainMenuClips;
    std::vector<ClipRef> gameplayClips;
    ClipRef buttonClickAudioClip;
    ClipRef nearMissAudioClip;
    ClipRef labelSlideAudioClip;
    ClipRef countingPointsAudioClip;
    ClipRef bombTimerAudioClip;
    ClipRef hornClip;
    ClipRef sirenAudioClip;
    // The layer of traffic cars (one layer), from the layer names the asset lists.
    engine::LayerMask trafficCarsLayer;
    std::vector<std::string> trafficCarsLayerNames;

    // The cached settings, loaded from the packed resource on first use. Null when the resource is
    // missing or malformed: that is logged once and remembered for the life of the engine (every
    // frame asks for the settings; reading a broken file each time would flood the log and stall).
    static std::shared_ptr<const KX_MolvaneProperties> Instance();
    // The cached settings without loading them.
    static std::shared_ptr<const KX_MolvaneProperties> Cached();

    static std::optional<KX_MolvaneProperties> FromJson(const nlohmann::json& j, std::string& error);
};
