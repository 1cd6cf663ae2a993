// Reading the screen back as a texture. The window build installs a reader that copies the
// picture of the current frame (call it after the frame was drawn: from an end-of-frame wait).
// Headless there is no picture: a capture gives a black texture of the headless screen's size.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class ScreenCapture {
public:
    static constexpr int kHeadlessWidth = 1920;
    static constexpr int kHeadlessHeight = 1080;

    using Reader = std::function<std::shared_ptr<Texture2D>()>;

    // The picture as an RGBA texture, or null when the reader failed (logged as an error).
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
    // Writes the picture to a PNG file; false (logged) when there is no picture or no file.
    static bool CaptureScreenshot(const std::string& path);

    // Null restores the headless reader.
    static void SetReader(Reader reader);
    // Writes `texture` as PNG (the window build provides it); headless it fails.
    using Writer = std::function<bool(const Texture2D&, const std::string&)>;
    static void SetWriter(Writer writer);

private:
    static Reader& reader();
    static Writer& writer();
};

}  // namespace engine
