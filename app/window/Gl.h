// Small OpenGL ES 3 helpers of the window build: shader programs and a full-screen target.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace window {

// Compiles and links a program; logs the compiler's words and returns 0 on failure.
GLuint MakeProgram(const char* name, const char* vertexSource, const char* fragmentSource);

// A colour texture with a depth buffer to draw the scene into before the picture pass.
class RenderTarget {
public:
    ~RenderTarget();
    // (Re)makes the target when the size changed; false when the driver refused it.
    bool Ensure(int width, int height);
    void Bind() const;
    GLuint texture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace window
