// The game-analytics service: progression, design and resource events. Every event is kept in memory
// (tests read them back with events()) and appended as one JSON line to "game_analytics.jsonl" in
// the data folder (Application::persistentDataPath(), else the preference store's folder; neither:
// memory only).
//
//   engine::GameAnalytics::LogProgression(engine::ProgressionStatus::Complete, "Highway", "Level3");
//   engine::GameAnalytics::LogDesign("game_start");
//   engine::GameAnalytics::LogResource(engine::ResourceFlow::Sink, "cash", 25000, "Falcon", "carindex2");
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };

std::string ToString(ProgressionStatus s);  // "Start", "Complete", "Fail"
std::string ToString(ResourceFlow f);       // "Source", "Sink"

struct GameAnalyticsEvent {
    enum class Kind { Progression, Design, Resource };
    Kind kind = Kind::Design;

    // Progression: the status and up to three level names (empty ones are left out).
    ProgressionStatus status = ProgressionStatus::Start;
    std::vector<std::string> levels;

    // Design: the event name and an optional value.
    std::string name;
    std::optional<double> value;

    // Resource: the flow, the currency, the amount, the item type and the item id.
    ResourceFlow flow = ResourceFlow::Source;
    std::string currency;
    double amount = 0;
    std::string itemType;
    std::string itemId;

    double time = 0;  // real seconds since start when it was logged
};

class GameAnalytics : public System {
public:
    static void LogProgression(ProgressionStatus status, const std::string& level1,
                               const std::string& level2 = {}, const std::string& level3 = {});
    static void LogDesign(const std::string& name);
    static void LogDesign(const std::string& name, double value);
    static void LogResource(ResourceFlow flow, const std::string& currency, double amount,
                            const std::string& itemType, const std::string& itemId);

    // What was logged since the engine started (or since ClearEvents), oldest first.
    static const std::vector<GameAnalyticsEvent>& events();
    static void ClearEvents();
    // The JSON-lines file the events go to; empty when there is no data folder.
    static std::string filePath();

    // One event as the JSON line written to the file (without the line break).
    static std::string ToJsonLine(const GameAnalyticsEvent& e);

private:
    static GameAnalytics* Get();
    void Record(GameAnalyticsEvent e);

    std::vector<GameAnalyticsEvent> events_;
    bool warnedFile_ = false;
};

}  // namespace engine
