// What a scripted ad network answers, per ad-unit identifier. Outcomes queued for an identifier are
// used one per request, oldest first; when none is queued the default applies.
#pragma once

#include <deque>
#include <map>
#include <string>

namespace engine {

enum class AdLoadResult {
    Fill,  // the load succeeds
    Fail,  // the load fails with the outcome's error
    Hold,  // the request stays out until the test answers it (AnswerHeld)
};

struct AdLoadOutcome {
    AdLoadResult result = AdLoadResult::Fill;
    std::string error = "No fill";
    AdLoadOutcome() = default;
    AdLoadOutcome(AdLoadResult r) : result(r) {}
    AdLoadOutcome(AdLoadResult r, std::string e) : result(r), error(std::move(e)) {}
};

class AdScript {
public:
    void Queue(const std::string& id, AdLoadOutcome o) { queued_[id].push_back(std::move(o)); }
    // Every later request for the identifier answers this way (until changed).
    void Always(const std::string& id, AdLoadOutcome o) {
        always_[id] = std::move(o);
        queued_.erase(id);
    }
    void SetDefault(AdLoadOutcome o) { default_ = std::move(o); }

    AdLoadOutcome Next(const std::string& id) {
        auto q = queued_.find(id);
        if (q != queued_.end() && !q->second.empty()) {
            AdLoadOutcome o = std::move(q->second.front());
            q->second.pop_front();
            return o;
        }
        auto a = always_.find(id);
        return a != always_.end() ? a->second : default_;
    }

private:
    std::map<std::string, std::deque<AdLoadOutcome>> queued_;
    std::map<std::string, AdLoadOutcome> always_;
    AdLoadOutcome default_;
};

}  // namespace engine
