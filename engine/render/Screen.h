// The size of the picture in pixels. Headless it is 1920x1080; the window build sets the size of
// its drawable area every frame.
#pragma once

namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static bool fullScreen() { return fullScreen_; }
    static float dpi() { return dpi_; }
    // Sizes below 1 become 1.
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetDpi(float dpi) { dpi_ = dpi; }

private:
    static inline int width_ = 1920;
    static inline int height_ = 1080;
    static inline bool fullScreen_ = false;
    static inline float dpi_ = 96.0f;
};

}  // namespace engine
