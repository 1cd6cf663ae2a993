#include "engine/async/Task.h"

#include "engine/core/Log.h"

namespace engine {

static void LogFault(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        // A cancelled task that nobody awaits just ends.
    } catch (const std::exception& e) {
        Log::Error("Unobserved task failure: {0}", e.what());
    } catch (...) {
        Log::Error("Unobserved task failure");
    }
}

void TaskStateBase::Complete() {
    done = true;
    // A forgotten task reports its failure now; an awaited one hands it to the awaiter.
    if (error && forgotten) {
        observed = true;
        LogFault(error);
    }
}

void TaskStateBase::MarkForgotten() {
    forgotten = true;
    if (done && error && !observed) LogFault(error);
    observed = true;
}

TaskStateBase::~TaskStateBase() {
    if (error && !observed) LogFault(error);
}

}  // namespace engine
