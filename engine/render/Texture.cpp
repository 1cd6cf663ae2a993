/*
 * Holds pixels in one row-by-row array and checks every coordinate before touching it, so
 * out-of-range reads and writes have no effect on memory. Sprites share ownership of the texture
 * they are cut from. A single name table, shared by the whole process, keeps registered sprites
 * alive until they are replaced or removed.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <map>

namespace engine {

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), mipmaps_(mipmaps) {
    // Each side is widened before the multiplication, so a large texture does not overflow int.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{});
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32{0, 0, 0, 0};
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

int Texture2D::CopyBlock(const Texture2D& source, int x, int y, int w, int h, int destX, int destY) {
    int copied = 0;
    // Clipping is done per pixel, so negative starts need no special case. With x = -2, w = 5 and
    // destX = 0, columns 0 and 1 are skipped and source columns 0..2 land in 2..4.
    for (int row = 0; row < h; ++row) {
        const int sy = y + row, dy = destY + row;
        if (sy < 0 || sy >= source.height_ || dy < 0 || dy >= height_) continue;
        for (int col = 0; col < w; ++col) {
            const int sx = x + col, dx = destX + col;
            if (sx < 0 || sx >= source.width_ || dx < 0 || dx >= width_) continue;
            pixels_[static_cast<size_t>(dy) * width_ + dx] =
                source.pixels_[static_cast<size_t>(sy) * source.width_ + sx];
            ++copied;
        }
    }
    return copied;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot) {
    auto s = std::make_shared<Sprite>();
    // The name must be read before the pointer is moved away on the next line.
    if (texture) s->name = texture->name;
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    return s;
}

namespace {
std::map<std::string, std::shared_ptr<Sprite>>& SpriteTable() {
    static std::map<std::string, std::shared_ptr<Sprite>> table;
    return table;
}
}  // namespace

void RuntimeSprites::Register(const std::string& name, std::shared_ptr<Sprite> sprite) {
    // Registering null removes the name.
    if (sprite)
        SpriteTable()[name] = std::move(sprite);
    else
        SpriteTable().erase(name);
}

std::shared_ptr<Sprite> RuntimeSprites::Find(const std::string& name) {
    auto it = SpriteTable().find(name);
    return it == SpriteTable().end() ? nullptr : it->second;
}

void RuntimeSprites::Remove(const std::string& name) {
    SpriteTable().erase(name);
}

}  // namespace engine
