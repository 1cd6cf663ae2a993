/*
 * Applies a new window size: a refused or unchanged size leaves all state alone, and an accepted
 * one is stored before any canvas is refreshed.
 */
#include "engine/ui/Screen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Screen size {0}x{1} refused: both sides must be at least 1 pixel", width, height);
        return;
    }
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // Bumped before the refresh, so code comparing versions during it already sees the change.
    ++version_;
    if (Engine* e = Engine::TryCurrent())
        if (auto* events = e->FindSystem<EventSystem>()) events->RefreshCanvases();
}

}  // namespace engine
