// The finish photo: a picture of the screen taken at the end of a frame, as a sprite for the
// results board. Headless the picture is empty (black), and the race goes on either way.
#pragma once

#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

class ScreenshotToSprite : public engine::Behaviour {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    static constexpr double kAspect = 1.7777778;  // the photo's width over its height (16:9)

    // Waits 1 ms of real time and the end of the frame, then returns the whole screen as a sprite
    // (pivot at its centre), or none when the capture fails or the object is switched off before
    // the end of the frame ("Screenshot capture failed!").
    engine::Task<SpritePtr> CaptureScreenshotAsync();
    // The same from a routine, cropped to the centred 16:9 block, handed to `callback` (none when
    // the capture fails: "Failed to capture screenshot as texture.").
    void CaptureScreenshotAsync(std::function<void(SpritePtr)> callback);

    // The centred 16:9 block of a W x H screen: its size and lower-left corner.
    struct Crop {
        int w, h, x, y;
    };
    static Crop CropFor(int screenWidth, int screenHeight);

private:
    engine::Routine CaptureAtEndOfFrame(std::shared_ptr<SpritePtr> out, std::shared_ptr<bool> done);
    engine::Routine CaptureCropped(std::function<void(SpritePtr)> callback);
};
