/*
 * Loads the template settings once, keeps them in an engine-scoped cache and hands them out as
 * shared read-only data. Instance does the loading, the checks that only log and the conversion of
 * layer names to a mask, while Cached just looks into the same cache. FromJson builds a settings
 * value from JSON and accepts it whole or not at all. It keeps the traffic layers as names,
 * because the mask depends on the project's layer settings and is worked out in Instance.
 */
#include "game/foundation/KX_MolvaneProperties.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "game/foundation/AssetJson.h"
#include "game/foundation/EngineScoped.h"

namespace {

// With settings null and failed false, no load has been tried yet. At most one of the two is ever
// set, and a set failed blocks further loads.
struct Cache {
    // Not const here, unlike the pointer callers receive, because Instance may fill in the layer
    // mask later.
    std::shared_ptr<KX_MolvaneProperties> settings;
    bool failed = false;  // the resource could not be loaded (logged once)
};

// Reads into a local list first, so out keeps its old content when reading fails and is replaced
// completely when it succeeds.
bool ReadTemplates(const nlohmann::json& j, const char* key, std::vector<TemplateRef>& out,
                   std::string& error) {
    std::vector<std::string> names;
    if (!asset_json::ReadStrings(j, key, names, error)) return false;
    out.clear();
    for (auto& n : names)
        out.push_back(TemplateRef{std::move(n)});
    return true;
}

// Works like ReadTemplates, for clip references. Whether a clip of that name exists is not checked
// here.
bool ReadClips(const nlohmann::json& j, const char* key, std::vector<ClipRef>& out, std::string& error) {
    std::vector<std::string> names;
    if (!asset_json::ReadStrings(j, key, names, error)) return false;
    out.clear();
    for (auto& n : names)
        out.push_back(ClipRef{std::move(n)});
    return true;
}

// Names resolve against the project's layer settings.
engine::LayerMask ResolveLayers(const std::vector<std::string>& names, bool report) {
    // Each known name sets the bit of its layer: layers 8 and 9 give 256 + 512 = 768. Unknown
    // names add nothing, so a list of unknown names gives 0, which Instance takes as not resolved
    // yet.
    int mask = 0;
    for (const auto& n : names) {
        int layer = engine::LayerMask::NameToLayer(n);
        if (layer >= 0)
            mask |= 1 << layer;
        else if (report)
            engine::Log::Error("Template settings: the traffic layer \"{0}\" is not a layer of the project",
                               n);
    }
    // Subtracting 1 and masking clears the lowest set bit, so anything left means a second layer:
    // 768 & 767 is 512, but 256 & 255 is 0. This is only logged; the full mask is still returned.
    if (report && mask != 0 && (mask & (mask - 1)) != 0)
        engine::Log::Error("Template settings: the traffic layer mask holds more than one layer");
    return engine::LayerMask(mask);
}

}  // namespace

std::shared_ptr<const KX_MolvaneProperties> KX_MolvaneProperties::Instance() {
    auto& cache = EngineScoped<Cache>();
    // Updates the cached object in place, so holders of an earlier pointer see the new mask too.
    // Reporting is off because this can run on every call while the names stay unknown. An asset
    // that lists no names is left at 0 without a retry.
    if (cache.settings && cache.settings->trafficCarsLayer.value == 0 &&
        !cache.settings->trafficCarsLayerNames.empty()) {
        // Loaded before the project named its layers: try again now.
        cache.settings->trafficCarsLayer = ResolveLayers(cache.settings->trafficCarsLayerNames, false);
    }
    if (!cache.settings && !cache.failed) {
        auto loaded = engine::Resources::Load<KX_MolvaneProperties>(kResourceName);
        if (!loaded) {
            cache.failed = true;
            engine::Log::Error(
                "Template settings could not be loaded; the game goes on without them (not tried again)");
        } else {
            // Reporting is on here because this branch runs only for a fresh load, which happens
            // once per cache.
            loaded->trafficCarsLayer = ResolveLayers(loaded->trafficCarsLayerNames, true);
            if (!loaded->explosionEffect.empty() && !loaded->explosionEffect.resolvable())
                engine::Log::Warning("Template settings: the explosion \"{0}\" is not a registered prefab",
                                     loaded->explosionEffect.name);
            if (loaded->_1MMoneyForTesting)
                engine::Log::Warning("Template settings: the test cash switch is on");
            cache.settings = std::move(loaded);
        }
    }
    return cache.settings;
}

// Null before the first Instance call and after a failed load. It does not retry the layer names,
// so the mask may still be 0.
std::shared_ptr<const KX_MolvaneProperties> KX_MolvaneProperties::Cached() {
    return EngineScoped<Cache>().settings;
}

std::optional<KX_MolvaneProperties> KX_MolvaneProperties::FromJson(const nlohmann::json& j,
                                                                   std::string& error) {
    using namespace asset_json;
    if (!j.is_object()) {
        error = "the template settings are not an object";
        return std::nullopt;
    }
    KX_MolvaneProperties p;
    // The chain stops at the first reader that fails, so the field order decides which of several
    // bad fields is reported.
    bool ok = ReadInt(j, "_minimumSpeedForGainScore", p._minimumSpeedForGainScore, error) &&
              ReadInt(j, "_minimumSpeedForHighSpeed", p._minimumSpeedForHighSpeed, error) &&
              ReadInt(j, "_minimumCollisionForGameOver", p._minimumCollisionForGameOver, error) &&
              ReadColor(j, "_defaultBodyColor", p._defaultBodyColor, error) &&
              ReadBool(j, "_tiltCamera", p._tiltCamera, error) &&
              ReadInt(j, "_totalDistanceMoneyMP", p._totalDistanceMoneyMP, error) &&
              ReadInt(j, "_totalNearMissMoneyMP", p._totalNearMissMoneyMP, error) &&
              ReadInt(j, "_totalOverspeedMoneyMP", p._totalOverspeedMoneyMP, error) &&
              ReadInt(j, "_totalOppositeDirectionMP", p._totalOppositeDirectionMP, error) &&
              ReadBool(j, "_1MMoneyForTesting", p._1MMoneyForTesting, error) &&
              ReadTemplates(j, "selectablePlayerCars", p.selectablePlayerCars, error) &&
              ReadTemplates(j, "upgradableWheels", p.upgradableWheels, error) &&
              ReadString(j, "explosionEffect", p.explosionEffect.name, error) &&
              ReadClips(j, "mainMenuClips", p.mainMenuClips, error) &&
              ReadClips(j, "gameplayClips", p.gameplayClips, error) &&
              ReadString(j, "buttonClickAudioClip", p.buttonClickAudioClip.name, error) &&
              ReadString(j, "nearMissAudioClip", p.nearMissAudioClip.name, error) &&
              ReadString(j, "labelSlideAudioClip", p.labelSlideAudioClip.name, error) &&
              ReadString(j, "countingPointsAudioClip", p.countingPointsAudioClip.name, error) &&
              ReadString(j, "bombTimerAudioClip", p.bombTimerAudioClip.name, error) &&
              ReadString(j, "hornClip", p.hornClip.name, error) &&
              ReadString(j, "sirenAudioClip", p.sirenAudioClip.name, error) &&
              ReadStrings(j, "trafficCarsLayer", p.trafficCarsLayerNames, error);
    if (!ok) return std::nullopt;
    // Thresholds and multipliers below zero would pay or score backwards.
    for (auto [name, v] : {std::pair{"_minimumSpeedForGainScore", p._minimumSpeedForGainScore},
                           {"_minimumSpeedForHighSpeed", p._minimumSpeedForHighSpeed},
                           {"_minimumCollisionForGameOver", p._minimumCollisionForGameOver},
                           {"_totalDistanceMoneyMP", p._totalDistanceMoneyMP},
                           {"_totalNearMissMoneyMP", p._totalNearMissMoneyMP},
                           {"_totalOverspeedMoneyMP", p._totalOverspeedMoneyMP},
                           {"_totalOppositeDirectionMP", p._totalOppositeDirectionMP}}) {
        // Zero is allowed and simply pays or requires nothing; a single value of -1 rejects the
        // whole asset.
        if (v < 0) {
            error = std::string("\"") + name + "\" is negative";
            return std::nullopt;
        }
    }
    // trafficCarsLayer is still unset at this point; only its names have been read.
    return p;
}
