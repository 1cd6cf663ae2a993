/*
 * Simulates an analytics and crash-reporting service whose state lives in one engine system
 * reached through Get. A dependency check answers through the callback queue and decides whether
 * DefaultApp hands out the application object. The LogEvent overloads funnel into one that drops
 * events while collection is off; Record then stamps the time, appends a JSON line to a file and
 * keeps the event in memory for inspection. Without a current engine, setters and logging do
 * nothing and getters return false, null or an empty list.
 */
#include "engine/sdk/CloudServices.h"
#include "engine/sdk/JsonLines.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/SdkCallbacks.h"
#include "engine/sdk/SdkMode.h"
#include "engine/storage/Prefs.h"

namespace engine {

std::string ToString(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

// Returns the first match when a name is repeated, or null. The pointer refers into this record's
// own list, so it is good only while that list is unchanged.
const AnalyticsParameter* AnalyticsEventRecord::Find(const std::string& parameter) const {
    for (auto& p : parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

CloudServices* CloudServices::Get() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->GetSystem<CloudServices>() : nullptr;
}

void CloudServices::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    CloudServices* s = Get();
    if (!s) return;
    // The status is read at the call, so SetDependencyStatus affects later checks but not one
    // already waiting for its answer.
    DependencyStatus status = s->status_;
    SdkCallbacks::Post(
        [status, done = std::move(done)] {
            // Set before done runs, so the callback can already use DefaultApp. A later check with
            // any other status makes DefaultApp null again.
            if (CloudServices* cs = Get()) cs->appReady_ = status == DependencyStatus::Available;
            if (done) done(status);
        },
        SdkMode::local() ? 0.2 : 0.0);
}

const CloudApp* CloudServices::DefaultApp() {
    CloudServices* s = Get();
    return s && s->appReady_ ? &s->app_ : nullptr;
}

void CloudServices::SetAnalyticsCollectionEnabled(bool enabled) {
    if (auto* s = Get()) s->collection_ = enabled;
}
bool CloudServices::analyticsCollectionEnabled() {
    auto* s = Get();
    return s && s->collection_;
}

void CloudServices::LogEvent(const std::string& name) {
    LogEvent(name, std::vector<AnalyticsParameter>{});
}

void CloudServices::LogEvent(const std::string& name, const std::string& parameter,
                             const std::string& value) {
    LogEvent(name, {AnalyticsParameter::Text(parameter, value)});
}

void CloudServices::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    CloudServices* s = Get();
    if (!s || !s->collection_) return;
    s->Record({name, parameters, 0});
}

void CloudServices::SetReportUncaughtExceptionsAsFatal(bool on) {
    if (auto* s = Get()) s->fatalCrashes_ = on;
}
bool CloudServices::reportsUncaughtExceptionsAsFatal() {
    auto* s = Get();
    return s && s->fatalCrashes_;
}

void CloudServices::SetDependencyStatus(DependencyStatus st) {
    if (auto* s = Get()) s->status_ = st;
}

// Returns the live list, not a copy: logging another event may reallocate it and invalidate
// references to its elements.
const std::vector<AnalyticsEventRecord>& CloudServices::loggedEvents() {
    static const std::vector<AnalyticsEventRecord> none;
    auto* s = Get();
    return s ? s->events_ : none;
}

int CloudServices::CountEvents(const std::string& name) {
    int n = 0;
    for (auto& e : loggedEvents())
        n += e.name == name;
    return n;
}

std::string CloudServices::eventsFilePath() {
    return DataFilePath("analytics_events.jsonl");
}

// Builds one line such as {"event":"level_up","parameters":{"level":3},"time":12.5}. Line breaks
// inside text are escaped, so an event never spans two lines.
std::string CloudServices::ToJsonLine(const AnalyticsEventRecord& e) {
    nlohmann::json params = nlohmann::json::object();
    for (auto& p : e.parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::json j{{"event", e.name}, {"parameters", params}, {"time", e.time}};
    // With the replace handler, invalid UTF-8 becomes the replacement character; the default
    // handler would throw from inside a logging call.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void CloudServices::Record(AnalyticsEventRecord e) {
    // Overwrites the placeholder 0 from LogEvent, and must come before the line is built so that
    // file and memory carry the same time.
    e.time = Time::realtimeSinceStartup();
    AppendJsonLine(eventsFilePath(), ToJsonLine(e), "Analytics", warnedFile_);
    // Moved last, because the JSON line above still reads the event.
    events_.push_back(std::move(e));
}

}  // namespace engine
