/*
 * Keeps process-wide flags and opens web addresses. Pause and focus changes are passed on to the
 * current engine, while Quit only raises a flag. An address must pass SafeUrl before OpenURL gives
 * it to the registered opener, the headless log or the desktop, tried in that order.
 */
#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

bool SafeUrl(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("http://") || starts("https://"))) return false;
    // Unsigned, because where char is signed the bytes from 0x80 up would be negative and be
    // refused as control characters.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
    return url.size() > 8;
}
}  // namespace

void Application::Quit() {
    quitRequested_ = true;
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused) return;
    // The flag changes before the broadcast, so a callback that reads isPaused gets the new value.
    paused_ = paused;
    if (auto* e = Engine::TryCurrent()) e->BroadcastPause(paused);
}

void Application::SetFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    if (auto* e = Engine::TryCurrent()) e->BroadcastFocus(focused);
}

bool Application::OpenURL(const std::string& url) {
    if (!SafeUrl(url)) {
        Log::Error("Refusing to open \"{0}\": only http and https addresses are opened", url);
        return false;
    }
    lastOpenedURL_ = url;
    if (Opener()) return Opener()(url);
    if (headless_) {
        Log::Info("Open URL {0}", url);
        return true;
    }
    // The desktop's opener, with the address as one argument; never through a shell.
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    // The error number is the return value, not errno; 0 means the process was started, not that
    // the page opened.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::Error("Could not open {0}", url);
        return false;
    }
    return true;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

std::string Application::version() {
    return LANEWEAVER_VERSION;
}

// Writes the fields directly, so nothing is broadcast; headless mode, the data path and the
// registered opener stay as they are.
void Application::Reset() {
    quitRequested_ = false;
    paused_ = false;
    focused_ = true;
    targetFrameRate_ = -1;
    reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    lastOpenedURL_.clear();
}

}  // namespace engine
