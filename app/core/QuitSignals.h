// SIGTERM and SIGINT (Ctrl-C) quit the game in order: the frame loop stops at the end of the
// frame, every behaviour gets its quit callback, the preference store is saved and the process
// exits normally. A second one of them ends the process at once.
#pragma once

namespace app {

void InstallQuitSignals();
// The quit signal received so far, or 0.
int QuitSignalReceived();

}  // namespace app
