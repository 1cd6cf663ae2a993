// A small scene of the window build's own, for checking the renderer, sound and input without the
// game: a night-lit stretch of road with a drivable car (arrows or WASD), traffic, street lamps, a
// sun, exhaust smoke, an engine sound and a tune, and a canvas with a panel, texts, icons, a gauge
// and a button. The game does not use it.
#pragma once

namespace window {

inline constexpr const char* kDemoSceneName = "WindowDemo";

// Registers the demo under `buildIndex` (if that index is free, else the first free one from 90).
void RegisterDemoScene(int buildIndex = 0);

}  // namespace window
