/*
 * Copies a texture into tightly packed RGB rows and lets stb_image_write encode them.
 */
#include "app/window/Png.h"

#include <vector>

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace window {

bool WritePng(const engine::Texture2D& picture, const std::string& path) {
    const int w = picture.width(), h = picture.height();
    // Texture rows run bottom-up; PNG rows top-down.
    std::vector<unsigned char> rows(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Row 0 of the file is the texture's last row: with h = 4, y = 0 reads row 3. Alpha is
            // dropped.
            const engine::Color32 c = picture.GetPixel(x, h - 1 - y);
            unsigned char* p = &rows[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    // The last argument is the byte length of a row.
    if (!stbi_write_png(path.c_str(), w, h, 3, rows.data(), w * 3)) {
        engine::Log::Error("Cannot write the picture {0}", path);
        return false;
    }
    return true;
}

}  // namespace window
