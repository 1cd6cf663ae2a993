// The analytics and crash-reporting service, and its dependency check. Answers come through the
// main-thread queue (SdkCallbacks). Analytics events are kept in memory for tests and appended as
// JSON lines to "analytics_events.jsonl" in the data folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};
std::string ToString(DependencyStatus s);

// The service's default application object, handed out after an available check.
struct CloudApp {
    std::string name = "[DEFAULT]";
};

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, int64_t> value;

    static AnalyticsParameter Text(std::string n, std::string v) { return {std::move(n), std::move(v)}; }
    static AnalyticsParameter Number(std::string n, double v) { return {std::move(n), v}; }
    static AnalyticsParameter Integer(std::string n, int64_t v) { return {std::move(n), v}; }
};

struct AnalyticsEventRecord {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    double time = 0;  // real seconds since start

    const AnalyticsParameter* Find(const std::string& parameter) const;
};

class CloudServices : public System {
public:
    // ---- the service ------------------------------------------------------------------------
    // Checks (and would fix) what the service needs; `done` runs on the main thread.
    static void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
    // Null until a check answered Available.
    static const CloudApp* DefaultApp();

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool analyticsCollectionEnabled();
    // Dropped while collection is off.
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

    static void SetReportUncaughtExceptionsAsFatal(bool on);
    static bool reportsUncaughtExceptionsAsFatal();

    // ---- scripting and inspection -----------------------------------------------------------
    // What the following dependency checks answer (Available by default).
    static void SetDependencyStatus(DependencyStatus s);
    static const std::vector<AnalyticsEventRecord>& loggedEvents();
    static int CountEvents(const std::string& name);
    static std::string eventsFilePath();
    static std::string ToJsonLine(const AnalyticsEventRecord& e);

private:
    static CloudServices* Get();
    void Record(AnalyticsEventRecord e);

    DependencyStatus status_ = DependencyStatus::Available;
    bool appReady_ = false;
    CloudApp app_;
    bool collection_ = true;
    bool fatalCrashes_ = false;
    bool warnedFile_ = false;
    std::vector<AnalyticsEventRecord> events_;
};

}  // namespace engine
