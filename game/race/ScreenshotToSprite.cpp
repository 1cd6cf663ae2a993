/*
 * Offers two ways to take the photo under one name. The awaitable one hands the whole screen back
 * through state shared with a coroutine, while the callback one crops inside its coroutine and
 * passes the sprite on. Both wait for the end of the frame, so that the picture holds everything
 * drawn in it, and both need this object active to run their coroutine.
 */
#include "game/race/ScreenshotToSprite.h"

#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"

ScreenshotToSprite::Crop ScreenshotToSprite::CropFor(int screenWidth, int screenHeight) {
    // Rounded to the nearest whole pixel, halves to the even neighbour.
    auto round = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    int w = screenWidth;
    // Tries the full width first and falls back to the full height. On 2000 x 1000 the height
    // would be 1125, too tall, so the block becomes 1778 x 1000 with its corner at 111, 0.
    int h = round(screenWidth / kAspect);
    if (screenHeight < h) {
        w = round(screenHeight * kAspect);
        h = screenHeight;
    }
    // An odd remainder rounds down, leaving the spare pixel on the right or at the top.
    return {w, h, (screenWidth - w) / 2, (screenHeight - h) / 2};
}

engine::Task<ScreenshotToSprite::SpritePtr> ScreenshotToSprite::CaptureScreenshotAsync() {
    co_await engine::BindTo(this);
    co_await engine::Delay(1);
    // Checked after the delay, since the object may have been switched off during it.
    if (!isActiveAndEnabled()) {
        engine::Log::Error("Screenshot capture failed!");
        co_return SpritePtr{};
    }
    // Shared ownership lets the task and the coroutine end in either order without one writing to
    // freed memory.
    auto out = std::make_shared<SpritePtr>();
    auto done = std::make_shared<bool>(false);
    engine::RoutineHandle capture = StartCoroutine(CaptureAtEndOfFrame(out, done));
    // The routine stops with its object (switched off mid-capture): the wait ends then too, with no
    // picture, so whoever waits for the photo always goes on. Bound to a name first: a capturing
    // lambda made inside the co_await expression is destroyed twice by this compiler.
    std::function<bool()> captured = [done, capture] { return *done || !capture.running(); };
    co_await engine::WaitUntilTrue(captured);
    // Reached with done unset only when the routine stopped early; a failed capture sets it and
    // logs its own error.
    if (!*done) engine::Log::Error("Screenshot capture failed!");
    co_return *out;
}

engine::Routine ScreenshotToSprite::CaptureAtEndOfFrame(std::shared_ptr<SpritePtr> out,
                                                        std::shared_ptr<bool> done) {
    co_await engine::WaitForEndOfFrame{};
    if (auto texture = engine::ScreenCapture::CaptureScreenshotAsTexture()) {
        const engine::Rect whole{0, 0, static_cast<float>(texture->width()),
                                 static_cast<float>(texture->height())};
        *out = engine::Sprite::Create(texture, whole, {0.5f, 0.5f});
    } else {
        // Falls through to setting done, so the waiting task resumes and returns an empty sprite.
        engine::Log::Error("Screenshot capture failed!");
    }
    *done = true;
}

void ScreenshotToSprite::CaptureScreenshotAsync(std::function<void(SpritePtr)> callback) {
    if (!isActiveAndEnabled()) {
        engine::Log::Error("Failed to capture screenshot as texture.");
        // The callback is called on this failure too, so the caller is not left waiting.
        if (callback) callback(nullptr);
        return;
    }
    StartCoroutine(CaptureCropped(std::move(callback)));
}

engine::Routine ScreenshotToSprite::CaptureCropped(std::function<void(SpritePtr)> callback) {
    co_await engine::WaitForEndOfFrame{};
    // Read after the wait, so the size belongs to the frame being captured.
    const Crop c = CropFor(engine::Screen::width(), engine::Screen::height());
    auto full = engine::ScreenCapture::CaptureScreenshotAsTexture();
    if (!full) {
        engine::Log::Error("Failed to capture screenshot as texture.");
        if (callback) callback(nullptr);
        co_return;
    }
    auto photo = std::make_shared<engine::Texture2D>(c.w, c.h, engine::TextureFormat::RGB24, false);
    photo->CopyBlock(*full, c.x, c.y, c.w, c.h);
    photo->Apply();
    // The photo has its own copy of the block, so the full picture is let go before the callback
    // runs.
    full.reset();
    auto sprite = engine::Sprite::Create(
        photo, engine::Rect{0, 0, static_cast<float>(c.w), static_cast<float>(c.h)}, {0.5f, 0.5f});
    if (callback) callback(sprite);
}
