/*
 * Takes and saves screen pictures through two replaceable hooks, a reader and a writer: saving
 * first captures a texture, then passes it to the writer, so either step can fail the save.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"

namespace engine {

// Built on first use, so a hook can be installed before this file's own statics would be ready.
ScreenCapture::Reader& ScreenCapture::reader() {
    static Reader r;
    return r;
}

ScreenCapture::Writer& ScreenCapture::writer() {
    static Writer w;
    return w;
}

void ScreenCapture::SetReader(Reader r) {
    reader() = std::move(r);
}
void ScreenCapture::SetWriter(Writer w) {
    writer() = std::move(w);
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    if (!reader()) {
        auto t = std::make_shared<Texture2D>(kHeadlessWidth, kHeadlessHeight, TextureFormat::RGBA32, false);
        t->name = "Screen";
        return t;
    }
    auto t = reader()();
    if (!t) Log::Error("Could not read the screen back");
    return t;
}

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
    auto t = CaptureScreenshotAsTexture();
    // Not logged here, because the capture has already reported the null.
    if (!t) return false;
    if (!writer()) {
        Log::Error("Cannot write the screenshot {0}: no picture writer", path);
        return false;
    }
    if (!writer()(*t, path)) {
        Log::Error("Cannot write the screenshot {0}", path);
        return false;
    }
    return true;
}

}  // namespace engine
