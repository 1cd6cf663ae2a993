/*
 * Stores the requested screen size and mode, raising each side below 1 to 1.
 */
#include "engine/render/Screen.h"

namespace engine {

void Screen::SetResolution(int width, int height, bool fullScreen) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
    fullScreen_ = fullScreen;
}

}  // namespace engine
