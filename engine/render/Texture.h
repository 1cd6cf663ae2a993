// Pictures made at run time: 2D textures (screen captures, photos), cube maps (reflections) and
// sprites cut from a texture. Pixels are 8-bit RGBA rows from the bottom row up, like the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TextureFormat { RGB24, RGBA32, RGBAFloat };

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

class Texture2D {
public:
    // A texture of the given size, cleared to opaque black; sizes below 1 become 1.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipmaps() const { return mipmaps_; }
    std::string name;

    // Pixel (x, y) from the bottom-left; outside the texture reads clear black.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Copies the block (x, y, w, h) of `source` to (destX, destY) here; parts outside either
    // texture are skipped. Returns the number of pixels copied.
    int CopyBlock(const Texture2D& source, int x, int y, int w, int h, int destX = 0, int destY = 0);
    // Uploads to the GPU in the window build; bumps the version so the renderer re-uploads.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& pixels() { return pixels_; }

private:
    int width_, height_;
    TextureFormat format_;
    bool mipmaps_;
    uint64_t version_ = 1;
    std::vector<Color32> pixels_;
};

// A picture for the UI made from a texture: the part `rect` (pixels) with its pivot (0..1).
struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot);
};

// Sprites made at run time (a photo of the screen) under a name, so that a UI image whose sprite
// name is that name shows the picture. Names are the caller's; registering again replaces.
class RuntimeSprites {
public:
    static void Register(const std::string& name, std::shared_ptr<Sprite> sprite);
    static std::shared_ptr<Sprite> Find(const std::string& name);
    static void Remove(const std::string& name);
};

// A cube texture; the window build keeps no pixels for it (reflections are not drawn), so it is
// the size, format and how often it was rendered.
struct Cubemap {
    int size = 32;
    TextureFormat format = TextureFormat::RGBAFloat;
    bool mipmaps = true;
    int renderCount = 0;
};

}  // namespace engine
