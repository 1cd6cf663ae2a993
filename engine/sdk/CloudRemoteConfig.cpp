/*
 * Simulates a remote-configuration service in memory, with values moving through three maps:
 * server_ to fetched_ on a fetch or a pushed update, then fetched_ to active_ on an activation.
 * Readers see only active_, so a new value needs both steps, in that order. Fetches, activations
 * and update notices pass through Answer, which either posts them to the callback queue or parks
 * them while the hold is on. Queued outcomes let a caller script the next results. Without a
 * current engine the static calls do nothing or return an empty default, and the callbacks passed
 * to them are not run.
 */
#include "engine/sdk/CloudRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/sdk/SdkCallbacks.h"
#include "engine/sdk/SdkMode.h"
#include "engine/storage/Resources.h"

namespace engine {

namespace {
// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // Text that is all whitespace has no first character to keep, so it becomes empty here, before
    // npos could be used as a start position.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
}  // namespace

std::optional<bool> ConfigValue::AsBool() const {
    std::string t = Lower(Trim(text_));
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    return std::nullopt;
}

// Accepts a whole number that fills the trimmed text and fits in 64 bits. " +12 " gives 12; "7.5"
// gives none, since parsing stops at the point with text left over.
std::optional<int64_t> ConfigValue::AsLong() const {
    std::string t = Trim(text_);
    // std::from_chars takes a leading minus but not a plus, so the plus is removed first.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    int64_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

std::optional<double> ConfigValue::AsDouble() const {
    std::string t = Trim(text_);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // Trailing text such as the "x" in "1.5x" leaves end short of the text's end. The finite check
    // turns away "nan", "inf" and overflowing input such as "1e999".
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

ConfigValue ConfigValue::FromJson(const nlohmann::json& j) {
    // Strings are taken as they are, because dump() would wrap them in quotes and escape them.
    // Numbers go through dump(), so 7.5 becomes "7.5"; arrays and objects become compact JSON
    // text.
    if (j.is_string()) return ConfigValue(j.get<std::string>());
    if (j.is_boolean()) return ConfigValue(j.get<bool>() ? "true" : "false");
    return ConfigValue(j.dump());
}

std::string ToString(ConfigUpdateError e) {
    switch (e) {
        case ConfigUpdateError::None:
            return "None";
        case ConfigUpdateError::StreamError:
            return "StreamError";
        case ConfigUpdateError::MessageInvalid:
            return "MessageInvalid";
        case ConfigUpdateError::NotFetched:
            return "NotFetched";
        case ConfigUpdateError::Unavailable:
            return "Unavailable";
        case ConfigUpdateError::Unknown:
            return "Unknown";
    }
    // Reached only by a value cast from outside the enumerators.
    return "Unknown";
}

// Only server_ is filled, so AllValues stays empty until a fetch and an activation have been
// answered.
CloudRemoteConfig::CloudRemoteConfig() {
    if (SdkMode::local()) {
        // Constructed inside GetSystem: fill the console directly rather than through Get().
        if (auto j = Resources::LoadJson("remote_config"); j && j->is_object())
            for (auto& [k, v] : j->items())
                server_[k] = ConfigValue::FromJson(v);
    }
}

CloudRemoteConfig* CloudRemoteConfig::Get() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->GetSystem<CloudRemoteConfig>() : nullptr;
}

// Parks the answer while the hold is on, otherwise posts it, half a second later in local mode.
// Parked answers lose that delay, since ReleaseHeld posts them without one.
void CloudRemoteConfig::Answer(std::function<void()> fn) {
    if (hold_) {
        held_.push_back(std::move(fn));
        return;
    }
    SdkCallbacks::Post(std::move(fn), SdkMode::local() ? 0.5 : 0.0);
}

void CloudRemoteConfig::FetchAsync(double /*maxCacheAgeSeconds*/,
                                   std::function<void(const ServiceResult&)> done) {
    CloudRemoteConfig* s = Get();
    if (!s) return;
    ++s->fetchCount_;
    FetchOutcome outcome = FetchOutcome::Success;
    if (!s->fetches_.empty()) {
        outcome = s->fetches_.front();
        s->fetches_.pop_front();
    }
    // Pending from the call until the answer runs, so a held fetch keeps reporting Pending.
    s->status_ = FetchStatus::Pending;
    s->Answer([outcome, done = std::move(done)] {
        // The engine may have gone by the time the answer is delivered, so the instance is looked
        // up again rather than captured.
        CloudRemoteConfig* cs = Get();
        if (!cs) return;
        ServiceResult r;
        switch (outcome) {
            case FetchOutcome::Success:
                // The server values are copied when the answer runs, not when the fetch was asked
                // for, so console changes made in between are included.
                cs->fetched_ = cs->server_;
                cs->status_ = FetchStatus::Success;
                break;
            case FetchOutcome::Failure:
                // Here completed stays true: the call finished but brought nothing new. Callers
                // must check lastFetchStatus as well as the result to tell this from a success.
                cs->status_ = FetchStatus::Failure;
                break;
            case FetchOutcome::NotCompleted:
                cs->status_ = FetchStatus::Failure;
                r.completed = false;
                r.error = "The fetch was cancelled";
                break;
        }
        if (done) done(r);
    });
}

FetchStatus CloudRemoteConfig::lastFetchStatus() {
    auto* s = Get();
    return s ? s->status_ : FetchStatus::Pending;
}

void CloudRemoteConfig::ActivateAsync(std::function<void(const ServiceResult&)> done) {
    CloudRemoteConfig* s = Get();
    if (!s) return;
    ServiceResult result;
    if (!s->activations_.empty()) {
        // The scripted result is taken at the call, so overlapping activations get theirs in call
        // order even while answers are held.
        result = s->activations_.front();
        s->activations_.pop_front();
    }
    s->Answer([result, done = std::move(done)] {
        CloudRemoteConfig* cs = Get();
        if (!cs) return;
        // Replaces the whole active set, so a key absent from fetched_ disappears. A result that
        // did not complete leaves the active values alone.
        if (result.completed) cs->active_ = cs->fetched_;
        if (done) done(result);
    });
}

std::map<std::string, ConfigValue> CloudRemoteConfig::AllValues() {
    auto* s = Get();
    return s ? s->active_ : std::map<std::string, ConfigValue>{};
}

Event<const ConfigUpdateEventArgs&>& CloudRemoteConfig::OnConfigUpdate() {
    static Event<const ConfigUpdateEventArgs&> detached;  // no engine: nothing will ever be raised
    auto* s = Get();
    return s ? s->onUpdate_ : detached;
}

void CloudRemoteConfig::SetServerValue(const std::string& key, const std::string& text) {
    if (auto* s = Get()) s->server_[key] = ConfigValue(text);
}

void CloudRemoteConfig::RemoveServerValue(const std::string& key) {
    if (auto* s = Get()) s->server_.erase(key);
}

bool CloudRemoteConfig::SetServerValues(const nlohmann::json& object) {
    auto* s = Get();
    if (!s) return false;
    // Checked before the clear, so a rejected value leaves the present server values untouched.
    if (!object.is_object()) {
        Log::Error("Remote configuration values must be a JSON object");
        return false;
    }
    s->server_.clear();
    for (auto& [k, v] : object.items())
        s->server_[k] = ConfigValue::FromJson(v);
    return true;
}

bool CloudRemoteConfig::LoadServerValuesFromAsset() {
    auto j = Resources::LoadJson("remote_config");
    if (!j) return false;
    return SetServerValues(*j);
}

void CloudRemoteConfig::QueueFetch(FetchOutcome outcome) {
    if (auto* s = Get()) s->fetches_.push_back(outcome);
}

void CloudRemoteConfig::QueueActivation(ServiceResult result) {
    if (auto* s = Get()) s->activations_.push_back(std::move(result));
}

// Turning the hold off does not send what is already parked; that takes ReleaseHeld. Answers made
// in between are posted directly and can get ahead of the parked ones.
void CloudRemoteConfig::SetHold(bool hold) {
    if (auto* s = Get()) s->hold_ = hold;
}

void CloudRemoteConfig::ReleaseHeld() {
    auto* s = Get();
    if (!s) return;
    // The list is emptied before posting, so each parked answer is sent once. hold_ itself is
    // unchanged, and later answers are still parked if it is on.
    auto held = std::move(s->held_);
    s->held_.clear();
    for (auto& fn : held)
        SdkCallbacks::Post(std::move(fn));
}

void CloudRemoteConfig::PushUpdate(std::vector<std::string> keys) {
    auto* s = Get();
    if (!s) return;
    // The fetched set changes at once, while listeners are told later through Answer. A key the
    // server no longer has is erased from it. Listeners still need to activate before AllValues
    // shows the change.
    for (auto& k : keys) {
        auto it = s->server_.find(k);
        if (it != s->server_.end())
            s->fetched_[k] = it->second;
        else
            s->fetched_.erase(k);
    }
    // The keys are moved out here, so this must stay after the loop that reads them.
    ConfigUpdateEventArgs args{std::move(keys), ConfigUpdateError::None};
    s->Answer([args] {
        if (auto* cs = Get()) cs->onUpdate_.Invoke(args);
    });
}

void CloudRemoteConfig::PushUpdateError(ConfigUpdateError error) {
    auto* s = Get();
    if (!s) return;
    s->Answer([error] {
        if (auto* cs = Get()) cs->onUpdate_.Invoke(ConfigUpdateEventArgs{{}, error});
    });
}

int CloudRemoteConfig::fetchCount() {
    auto* s = Get();
    return s ? s->fetchCount_ : 0;
}

}  // namespace engine
