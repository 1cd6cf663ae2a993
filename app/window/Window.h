// The window build: an SDL2 window with an OpenGL ES 3.0 context that drives the current engine with
// a real clock and draws its scenes and UI after every frame, plays its sounds and feeds it input.
//
// Input the game can read (engine::Input):
//   buttons  "Left", "Right"        arrow keys or A / D, pad d-pad or left stick
//            "Gas"                  Up or W, pad right trigger
//            "Brake"                Down or S, pad left trigger
//            "Nitro"                Space, pad A
//            "Handbrake"            Shift, pad X
//            "SlowMo"               Ctrl or F, pad Y
//            "Horn"                 H, pad left shoulder
//            "ChangeCamera"         C, pad right shoulder
//            "Submit"               Enter, pad A
//            "Cancel", "Pause"      Escape, pad B (Cancel) and Start (both)
//   axes     "Horizontal"           -1 (left) .. 1 (right): keys or the left stick
//            "Vertical"             -1 (brake) .. 1 (gas): keys, triggers or the d-pad
//   The mouse and touches are pointer events of engine::EventSystem (the touches by finger, from
//   pointer id 1 on); the mouse is also Input's mouse position and buttons. F11 toggles fullscreen.
//
// LANEWEAVER_WINDOW_TIMING=1 in the environment logs, at exit, where the frame time went (the GPU
// is waited for after each phase, so frames get a little slower while it is on).
#pragma once

#include <functional>
#include <string>

#include "app/core/CommandLine.h"
#include "app/core/ScriptRunner.h"

namespace app {

// What a window run measured after its first frame (which pays for start-up), for benchmarks.
struct WindowFigures {
    int frames = 0;                             // after the first
    double wallSeconds = 0;                     // of those frames
    double cpuSeconds = 0;                      // of the whole process (every thread of the GL driver too)
    int meshes = 0, drawCalls = 0, lights = 0;  // of the world in the last frame
};

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // With a screenshot path, render `frames` frames (120 when not given) on a fixed 1/60 s step,
    // write the last one as PNG and return 0.
    std::string screenshot;
    // Frames to run before returning (any mode); -1 runs until the game quits.
    int frames = -1;
    bool audio = true;
    std::string title = "Laneweaver";
    // With a script, the window runs it instead of its own loop: the script steps the game (one
    // window frame on a fixed 1/60 s per frame it asks for) and takes screenshots through `host`.
    std::function<void(const ScriptHost& host)> script;
    // Filled at the end of the run when given.
    WindowFigures* figures = nullptr;
};

// Runs the current engine (made, its scenes registered and the first scene loaded by the caller)
// until it quits, the window closes or the frames are done. Calls Engine::Shutdown at the end.
// Returns 0, 1 when a screenshot could not be written, or kNoWindow (App.h) when no window or no
// OpenGL ES 3 context could be made (logged).
int RunWindow(const WindowOptions& options);

// Makes the engine from the command line (as the headless run does), registers the game's scenes,
// loads the first one (the window's demo scene when the game has none, or when the environment
// variable LANEWEAVER_DEMO is set) and runs it in a window. With --script the script's setup lines
// run before the first scene and the rest in the window (see ScriptRunner.h); the exit code is then
// the script's.
int RunWindowed(const Options& options);

}  // namespace app
