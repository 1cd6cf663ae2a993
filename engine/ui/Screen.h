// The screen (window) size in pixels. Settable by the window build and by tests; 1920x1080 by
// default. Canvases follow a change at once.
#pragma once

namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // Sizes below 1 pixel are refused with an error line.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi) { dpi_ = dpi; }
    // Bumped by every size change (canvases compare it).
    static int version() { return version_; }

private:
    static inline int width_ = 1920;
    static inline int height_ = 1080;
    static inline float dpi_ = 96;
    static inline int version_ = 0;
};

}  // namespace engine
