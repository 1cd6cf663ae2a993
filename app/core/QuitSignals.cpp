#include "app/core/QuitSignals.h"

#include <atomic>
#include <csignal>

#include "engine/core/Application.h"

namespace app {

namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "the quit flag is set from a signal handler");

volatile std::sig_atomic_t received = 0;

void OnQuitSignal(int signal) {
    received = signal;
    engine::Application::Quit();  // only sets an atomic flag
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second signal takes its default course
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int QuitSignalReceived() {
    return received;
}

}  // namespace app
