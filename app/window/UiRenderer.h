// Draws UI draw lists (and world-space shape quads: sprites, particles) with the shape shader.
#pragma once

#include <GLES3/gl3.h>

#include <map>
#include <memory>

#include "app/window/Font.h"
#include "app/window/UiDrawList.h"

namespace window {

class UiRenderer {
public:
    ~UiRenderer();
    bool Init();
    // Draws over what is in the bound framebuffer of the given size.
    void Draw(const UiDrawList& list, int width, int height);
    // World quads already in clip space, depth-tested against the scene (no depth writes).
    void DrawWorld(const std::vector<UiVertex>& vertices, const Font* font);

private:
    GLuint FontTexture(const Font* font);
    GLuint PictureTexture(const std::shared_ptr<engine::Texture2D>& tex);
    void Upload(const UiVertex* v, size_t count);

    void Use(int program);

    GLuint programs_[kUiProgramCount] = {};
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    GLint uFont_[kUiProgramCount] = {}, uTex_[kUiProgramCount] = {};
    size_t capacity_ = 0;
    struct FontTex {
        GLuint id = 0;
        int version = -1;
    };
    std::map<const Font*, FontTex> fonts_;
    struct PicTex {
        std::weak_ptr<engine::Texture2D> owner;
        GLuint id = 0;
        uint64_t version = 0;
    };
    std::map<const engine::Texture2D*, PicTex> pictures_;
};

}  // namespace window
