// The queue that brings outside-service callbacks to the main thread. A stand-in posts a callback
// (with a real-time delay, as a network answer would take); the queue runs it at the start of the
// first frame at or after that time, before pending Starts. Callbacks posted while the queue drains
// wait for the next frame. A callback keeps alive whatever it captured until it has run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class SdkCallbacks : public System {
public:
    // Runs `fn` on the main thread once `delaySeconds` of real time have passed (next frame at 0).
    static void Post(std::function<void()> fn, double delaySeconds = 0);
    // Callbacks still waiting to run.
    static size_t pending();

    void OnInput() override;
    int order() const override { return -100; }

private:
    struct Item {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    std::vector<Item> items_;
    uint64_t nextSeq_ = 0;
};

}  // namespace engine
