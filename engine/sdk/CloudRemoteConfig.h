// The remote-configuration service. The "console" holds the server values (in local mode read from
// assets/remote_config.json); a fetch copies them into the fetched set, an activation makes the
// fetched set the current values. Pushed updates (PushUpdate) tell listeners which keys changed.
// Every answer comes through the main-thread queue.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine {

enum class FetchStatus { Success, Failure, Pending };

// One remote value as text, with the conversions the service offers; a conversion that does not
// apply (a bool read of "yes", a whole-number read of "7.5") gives none.
class ConfigValue {
public:
    ConfigValue() = default;
    explicit ConfigValue(std::string text) : text_(std::move(text)) {}

    std::optional<bool> AsBool() const;
    std::optional<int64_t> AsLong() const;
    std::optional<double> AsDouble() const;
    const std::string& AsString() const { return text_; }

    // Numbers and bools as the service stores them: true/false, plain decimals; text unchanged.
    static ConfigValue FromJson(const nlohmann::json& j);

private:
    std::string text_;
};

// How an asynchronous call of the service ended.
struct ServiceResult {
    bool completed = true;  // false: the call faulted or was cancelled
    std::string error;      // why, when it did not complete
};

enum class ConfigUpdateError { None, StreamError, MessageInvalid, NotFetched, Unavailable, Unknown };
std::string ToString(ConfigUpdateError e);

struct ConfigUpdateEventArgs {
    std::vector<std::string> updatedKeys;
    ConfigUpdateError error = ConfigUpdateError::None;
};

enum class FetchOutcome {
    Success,       // completes; status Success
    Failure,       // completes; status Failure (nothing new)
    NotCompleted,  // the call itself faults
};

class CloudRemoteConfig : public System {
public:
    CloudRemoteConfig();

    // ---- the service ------------------------------------------------------------------------
    static void FetchAsync(double maxCacheAgeSeconds, std::function<void(const ServiceResult&)> done);
    static FetchStatus lastFetchStatus();
    static void ActivateAsync(std::function<void(const ServiceResult&)> done);
    // The activated values.
    static std::map<std::string, ConfigValue> AllValues();
    // Real-time updates; handlers run on the main thread.
    static Event<const ConfigUpdateEventArgs&>& OnConfigUpdate();

    // ---- the console and scripting ----------------------------------------------------------
    static void SetServerValue(const std::string& key, const std::string& text);
    static void RemoveServerValue(const std::string& key);
    // Replaces the server values with a JSON object's members; false (logged) when it is not one.
    static bool SetServerValues(const nlohmann::json& object);
    // assets/remote_config.json as the server values; false (logged) when missing or malformed.
    static bool LoadServerValuesFromAsset();
    // Outcomes of the next fetches, oldest first; Success when none is queued.
    static void QueueFetch(FetchOutcome outcome);
    // Outcome of the next activation; completes when none is queued.
    static void QueueActivation(ServiceResult result);
    // Holds every answer until ReleaseHeld (a slow network).
    static void SetHold(bool hold);
    static void ReleaseHeld();
    // The console pushes an update of these keys (their server values are fetched with it).
    static void PushUpdate(std::vector<std::string> keys);
    static void PushUpdateError(ConfigUpdateError error);
    static int fetchCount();

private:
    static CloudRemoteConfig* Get();
    void Answer(std::function<void()> fn);

    std::map<std::string, ConfigValue> server_;
    std::map<std::string, ConfigValue> fetched_;
    std::map<std::string, ConfigValue> active_;
    FetchStatus status_ = FetchStatus::Pending;
    std::deque<FetchOutcome> fetches_;
    std::deque<ServiceResult> activations_;
    std::vector<std::function<void()>> held_;
    bool hold_ = false;
    int fetchCount_ = 0;
    Event<const ConfigUpdateEventArgs&> onUpdate_;
};

}  // namespace engine
