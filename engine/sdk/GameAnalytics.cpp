/*
 * Turns each logging call into an event, stamps it with the time, appends it to a file as JSON and
 * keeps it in memory. The static Log methods only fill in the fields of their own kind and pass
 * the event to Record on the running engine's instance. Without an engine the calls do nothing and
 * events() is empty, so game code can log at any time. A file that cannot be written does not stop
 * the event from being kept.
 */
#include "engine/sdk/GameAnalytics.h"
#include "engine/sdk/JsonLines.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"

namespace engine {

std::string ToString(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Unknown";
}

std::string ToString(ResourceFlow f) {
    return f == ResourceFlow::Source ? "Source" : "Sink";
}

// Returns null instead of failing when no engine is running; each caller has to test for it.
GameAnalytics* GameAnalytics::Get() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->GetSystem<GameAnalytics>() : nullptr;
}

void GameAnalytics::LogProgression(ProgressionStatus status, const std::string& level1,
                                   const std::string& level2, const std::string& level3) {
    GameAnalyticsEvent e;
    e.kind = GameAnalyticsEvent::Kind::Progression;
    e.status = status;
    // Empty names are skipped wherever they stand, so "World", "", "Boss" gives two levels and
    // "Boss" moves up to second place.
    for (const std::string* l : {&level1, &level2, &level3})
        if (!l->empty()) e.levels.push_back(*l);
    if (auto* ga = Get()) ga->Record(std::move(e));
}

void GameAnalytics::LogDesign(const std::string& name) {
    GameAnalyticsEvent e;
    e.kind = GameAnalyticsEvent::Kind::Design;
    e.name = name;
    if (auto* ga = Get()) ga->Record(std::move(e));
}

void GameAnalytics::LogDesign(const std::string& name, double value) {
    GameAnalyticsEvent e;
    e.kind = GameAnalyticsEvent::Kind::Design;
    e.name = name;
    // Setting the optional marks the value as present even when it is 0, which sets this apart
    // from the overload without a value.
    e.value = value;
    if (auto* ga = Get()) ga->Record(std::move(e));
}

void GameAnalytics::LogResource(ResourceFlow flow, const std::string& currency, double amount,
                                const std::string& itemType, const std::string& itemId) {
    GameAnalyticsEvent e;
    e.kind = GameAnalyticsEvent::Kind::Resource;
    e.flow = flow;
    e.currency = currency;
    e.amount = amount;
    e.itemType = itemType;
    e.itemId = itemId;
    if (auto* ga = Get()) ga->Record(std::move(e));
}

const std::vector<GameAnalyticsEvent>& GameAnalytics::events() {
    // Gives the returned reference something lasting to point at when there is no engine.
    // Otherwise the reference is to the live list, which later logging and ClearEvents change.
    static const std::vector<GameAnalyticsEvent> none;
    auto* ga = Get();
    return ga ? ga->events_ : none;
}

void GameAnalytics::ClearEvents() {
    if (auto* ga = Get()) ga->events_.clear();
}

std::string GameAnalytics::filePath() {
    return DataFilePath("game_analytics.jsonl");
}

std::string GameAnalytics::ToJsonLine(const GameAnalyticsEvent& e) {
    // The library sorts keys by name, so LogDesign("game_start") at 1.5 seconds gives
    // {"name":"game_start","time":1.5,"type":"design"}. Only the fields of the event's kind are
    // written.
    nlohmann::json j;
    switch (e.kind) {
        case GameAnalyticsEvent::Kind::Progression:
            j["type"] = "progression";
            j["status"] = ToString(e.status);
            j["levels"] = e.levels;
            break;
        case GameAnalyticsEvent::Kind::Design:
            j["type"] = "design";
            j["name"] = e.name;
            // Tests for presence, not for zero: a logged 0 is written, a missing value leaves the
            // key out.
            if (e.value) j["value"] = *e.value;
            break;
        case GameAnalyticsEvent::Kind::Resource:
            j["type"] = "resource";
            j["flow"] = ToString(e.flow);
            j["currency"] = e.currency;
            j["amount"] = e.amount;
            j["itemType"] = e.itemType;
            j["itemId"] = e.itemId;
            break;
    }
    j["time"] = e.time;
    // Names come from game data; never let bad UTF-8 in them stop the line from being written.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void GameAnalytics::Record(GameAnalyticsEvent e) {
    // The time must be set before the line is built, and the move into the list comes last because
    // ToJsonLine still reads the event.
    e.time = Time::realtimeSinceStartup();
    AppendJsonLine(filePath(), ToJsonLine(e), "Game analytics", warnedFile_);
    events_.push_back(std::move(e));
}

}  // namespace engine
