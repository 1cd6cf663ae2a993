/*
 * Keeps a local copy of the remote configuration and answers typed reads from it. Start waits for
 * the dependency check, subscribes to pushed updates and runs the first fetch. A successful fetch
 * or a push leads to an activation, and only the activation's callback replaces the copy and sets
 * _isConfigFetched. The getters look up through Find, so until that flag is set they return the
 * caller's default. The asynchronous callbacks hold an engine::Ref and give up when the component
 * is gone.
 */
#include "game/ads/RemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/sdk/CloudServices.h"

namespace VelquinPlugin {

namespace {
// Builds the text for the update log: the keys a, b and c give "a, b, c", and an empty list gives
// an empty string.
std::string Join(const std::vector<std::string>& keys) {
    std::string out;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i) out += ", ";
        out += keys[i];
    }
    return out;
}
}  // namespace

void RemoteConfig::Start() {
    // A repeated call must not subscribe the update handler a second time.
    if (started_) return;
    started_ = true;
    engine::Ref<RemoteConfig> self(this);
    engine::CloudServices::CheckAndFixDependencies([self](engine::DependencyStatus) {
        RemoteConfig* s = self.get();
        if (!s) return;
        engine::CloudRemoteConfig::OnConfigUpdate().Add(s, &RemoteConfig::ConfigUpdateListenerEventHandler);
        engine::Log::Info("Remote Config initialized. Fetching remote values...");
        s->FetchAndStoreRemoteConfigValues();
        s->isInit = true;
    });
}

void RemoteConfig::OnDestroy() {
    // The handler is added only once the dependency check has answered, so a component destroyed
    // before that has nothing to remove.
    if (isInit)
        engine::CloudRemoteConfig::OnConfigUpdate().Remove(this,
                                                           &RemoteConfig::ConfigUpdateListenerEventHandler);
}

void RemoteConfig::FetchAndStoreRemoteConfigValues() {
    engine::Ref<RemoteConfig> self(this);
    engine::CloudRemoteConfig::FetchAsync(0, [self](const engine::ServiceResult& fetch) {
        if (!self) return;
        if (!fetch.completed) {
            engine::Log::Info("Remote Config fetch task failed.");
            return;
        }
        // A completed task can still report an unsuccessful fetch, so the status is checked
        // separately. On either failure the values already held stay in use.
        if (engine::CloudRemoteConfig::lastFetchStatus() != engine::FetchStatus::Success) {
            engine::Log::Warning("Remote Config fetch failed or no new data was fetched.");
            return;
        }
        engine::CloudRemoteConfig::ActivateAsync([self](const engine::ServiceResult&) {
            RemoteConfig* s = self.get();
            if (!s) return;
            engine::Log::Info("Remote Config values fetched and activated.");
            s->_isConfigFetched = true;
            s->_remoteConfigValues = engine::CloudRemoteConfig::AllValues();
        });
    });
}

void RemoteConfig::ConfigUpdateListenerEventHandler(const engine::ConfigUpdateEventArgs& args) {
    if (args.error != engine::ConfigUpdateError::None) {
        engine::Log::Error("Error occurred while listening: {0}", engine::ToString(args.error));
        return;
    }
    engine::Log::Info("Updated keys: {0}", Join(args.updatedKeys));
    engine::Ref<RemoteConfig> self(this);
    engine::CloudRemoteConfig::ActivateAsync([self](const engine::ServiceResult& activation) {
        RemoteConfig* s = self.get();
        if (!s) return;
        if (!activation.completed) {
            engine::Log::Error("Error activating Remote Config values: {0}", activation.error);
            return;
        }
        engine::Log::Info("Remote Config values updated and activated.");
        s->_remoteConfigValues = engine::CloudRemoteConfig::AllValues();
        // A pushed update alone makes the values readable, even when the fetch at start failed.
        s->_isConfigFetched = true;
    });
}

// The pointer leads into the stored map and holds only until the next activation replaces that
// map, so the getters use it at once and return a copy.
const engine::ConfigValue* RemoteConfig::Find(const std::string& key) const {
    if (!_isConfigFetched) return nullptr;
    auto it = _remoteConfigValues.find(key);
    return it == _remoteConfigValues.end() ? nullptr : &it->second;
}

template <class V>
void RemoteConfig::WarnDefault(const std::string& key, const V& defaultValue) const {
    engine::Log::Warning(
        "Key {0} not found in Remote Config or values not fetched. Returning default value: {1}", key,
        defaultValue);
}

// A value that does not convert counts as missing: the caller's default, with the same warning.
bool RemoteConfig::GetRemoteConfigBool(const std::string& key, bool defaultValue) {
    // The test is on the optional, not on the bool inside it: a stored false is a found value and
    // is returned without a warning.
    if (auto* v = Find(key))
        if (auto b = v->AsBool()) return *b;
    WarnDefault(key, defaultValue);
    return defaultValue;
}

int64_t RemoteConfig::GetRemoteConfigLong(const std::string& key, int64_t defaultValue) {
    if (auto* v = Find(key))
        if (auto l = v->AsLong()) return *l;
    WarnDefault(key, defaultValue);
    return defaultValue;
}

double RemoteConfig::GetRemoteConfigDouble(const std::string& key, double defaultValue) {
    if (auto* v = Find(key))
        if (auto d = v->AsDouble()) return *d;
    WarnDefault(key, defaultValue);
    return defaultValue;
}

std::string RemoteConfig::GetRemoteConfigString(const std::string& key, const std::string& defaultValue) {
    // There is no conversion to fail here, so only a missing key or values not yet fetched lead to
    // the default.
    if (auto* v = Find(key)) return v->AsString();
    WarnDefault(key, defaultValue);
    return defaultValue;
}

}  // namespace VelquinPlugin
