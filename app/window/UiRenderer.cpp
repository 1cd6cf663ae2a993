/*
 * Draws UI quads with OpenGL ES 3, using one shader program per UiProgram value. Init must succeed
 * first: it compiles the programs and sets up the vertex array and buffer that Draw and DrawWorld
 * share and Upload refills. Draw follows ready-made batches over the screen, while DrawWorld finds
 * its own runs of quads and tests them against the depth buffer. Font and picture textures are
 * made on first use and sent again when their version changes. Plain shapes need no image: the
 * fragment shader turns the distance to their outline into alpha.
 */
#include "app/window/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "app/window/Gl.h"

namespace window {

namespace {

// Positions arrive in clip space, so they pass through unchanged. The locations 0 to 4 must agree
// with the attributes set up in Init, and the version line has to stay the very first text of the
// source.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
out vec2 vUV;
out vec4 vColor;
out vec4 vShape;
out vec4 vFill;
void main() {
    vUV = aUV;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    gl_Position = aPos;
}
)";

// One source, eight programs (UiProgram): the software rasteriser pays for every branch of a
// shader, so each kind of quad gets only the code it needs.
const char* kFragment = R"(
precision highp float;
in vec2 vUV;
in vec4 vColor;
in vec4 vShape;
in vec4 vFill;
uniform sampler2D uFont;
uniform sampler2D uTex;
out vec4 oColor;
const float PI = 3.14159265;

float cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
float sdBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float basicShape(int kind, vec2 p, vec2 hs, float radius) {
    float m = min(hs.x, hs.y);
    if (kind == 2) return (length(p / hs) - 1.0) * m;
    if (kind == 3) return abs((length(p / hs) - 1.0) * m + 0.09 * m) - 0.09 * m;
    return sdBox(p, hs, kind == 1 ? min(radius, m) : 0.0);
}

#if VARIANT == 1 || VARIANT == 2
float sdSeg(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float sdTri(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float sdStar(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float iconShape(int kind, vec2 p, vec2 hs) {
    float m = min(hs.x, hs.y);
    if (kind == 4) return sdStar(p, m, 0.45);
    if (kind >= 5 && kind <= 8) {
        vec2 q = kind == 5 ? p : kind == 6 ? vec2(-p.x, p.y) : kind == 7 ? vec2(p.y, p.x) : vec2(-p.y, p.x);
        float shaft = sdBox(q - vec2(-0.3 * m, 0.0), vec2(0.45 * m, 0.14 * m), 0.0);
        float head = sdTri(q, vec2(0.9 * m, 0.0), vec2(0.05 * m, 0.6 * m), vec2(0.05 * m, -0.6 * m));
        return min(shaft, head);
    }
    if (kind == 9)
        return min(sdSeg(p, vec2(-0.6 * m, 0.0), vec2(-0.15 * m, -0.45 * m)),
                   sdSeg(p, vec2(-0.15 * m, -0.45 * m), vec2(0.65 * m, 0.5 * m))) - 0.13 * m;
    if (kind == 10)
        return min(sdSeg(p, vec2(-0.55 * m), vec2(0.55 * m)), sdSeg(p, vec2(-0.55 * m, 0.55 * m), vec2(0.55 * m, -0.55 * m))) -
               0.12 * m;
    if (kind == 11) return sdTri(p, vec2(0.7 * m, 0.0), vec2(-0.5 * m, 0.7 * m), vec2(-0.5 * m, -0.7 * m));
    return min(sdBox(p - vec2(0.3 * m, 0.0), vec2(0.15 * m, 0.6 * m), 0.0),
               sdBox(p + vec2(0.3 * m, 0.0), vec2(0.15 * m, 0.6 * m), 0.0));
}
#endif

#if VARIANT == 2 || VARIANT == 4
float angCW(vec2 s, vec2 v) {
    float a = atan(cross2(v, s), dot(s, v));
    return a < 0.0 ? a + 2.0 * PI : a;
}
float sweep(vec2 s, vec2 v, bool cw) { return cw ? angCW(s, v) : angCW(v, s); }
bool inFill(vec2 uv) {
    float amount = vFill.x;
    if (amount >= 0.9999) return true;
    int method = int(vFill.y + 0.5);
    int origin = int(vFill.z + 0.5);
    bool cw = vFill.w > 0.5;
    if (method == 0) return origin == 1 ? uv.x >= 1.0 - amount : uv.x <= amount;
    if (method == 1) return origin == 1 ? uv.y >= 1.0 - amount : uv.y <= amount;
    vec2 c, s;
    float range;
    if (method == 2) {
        c = origin == 0 ? vec2(0, 0) : origin == 1 ? vec2(0, 1) : origin == 2 ? vec2(1, 1) : vec2(1, 0);
        vec2 e1 = vec2(c.x < 0.5 ? 1.0 : -1.0, 0.0), e2 = vec2(0.0, c.y < 0.5 ? 1.0 : -1.0);
        s = sweep(e1, e1 + e2, cw) < PI ? e1 : e2;
        range = 0.5 * PI;
    } else if (method == 3) {
        vec2 n = origin == 0 ? vec2(0, 1) : origin == 1 ? vec2(1, 0) : origin == 2 ? vec2(0, -1) : vec2(-1, 0);
        c = vec2(0.5) - n * 0.5;
        vec2 e1 = vec2(-n.y, n.x);
        s = sweep(e1, n, cw) < PI ? e1 : -e1;
        range = PI;
    } else {
        c = vec2(0.5);
        s = origin == 0 ? vec2(0, -1) : origin == 1 ? vec2(1, 0) : origin == 2 ? vec2(0, 1) : vec2(-1, 0);
        range = 2.0 * PI;
    }
    vec2 v = uv - c;
    if (dot(v, v) < 1e-8) return amount > 0.0;
    return sweep(s, v, cw) <= amount * range;
}
#endif

void main() {
#if VARIANT == 3
    float d = texture(uFont, vUV).r;
    float w = max(fwidth(d) * 0.75, 0.004);
    oColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
#elif VARIANT == 4
    if (!inFill(vUV)) discard;
    oColor = texture(uTex, vUV) * vColor;
#else
    int kind = int(floor(vShape.x + 0.5));
#if VARIANT == 2
    if (!inFill(vUV)) discard;
#endif
#if VARIANT == 2 || VARIANT == 5
    if (kind == 13) {
        float r = length(vUV * 2.0 - 1.0);
        float a = clamp(1.0 - r, 0.0, 1.0);
        oColor = vec4(vColor.rgb, vColor.a * a * a);
        return;
    }
#endif
#if VARIANT == 2 || VARIANT == 6
    if (kind == 14) {
        // A vignette: clear in the middle, the colour towards the edges and corners.
        float r = length(vUV * 2.0 - 1.0) * 0.7071;
        oColor = vec4(vColor.rgb, vColor.a * 0.75 * smoothstep(0.55, 1.05, r));
        return;
    }
#endif
#if VARIANT == 2 || VARIANT == 7
    if (kind == 15) {
        // Cracked glass: spokes and two broken rings around the middle of the picture.
        vec2 q = (vUV - 0.5) * vec2(max(vShape.y, 1.0) / max(vShape.z, 1.0), 1.0);
        float r = length(q);
        float ang = atan(q.y, q.x);
        float f = fract(ang * 2.0690 + 0.12 * sin(r * 11.0));
        float spoke = (1.0 - smoothstep(0.002, 0.006, min(f, 1.0 - f) * 0.4833 * r)) * (1.0 - smoothstep(0.2, 0.5, r));
        float wobble = 0.008 * sin(ang * 9.0);
        float ring1 = step(0.35, fract(ang * 0.4775 + 0.2)) * (1.0 - smoothstep(0.002, 0.005, abs(r - 0.08 - wobble)));
        float ring2 = step(0.35, fract(ang * 0.4775 + 0.7)) * (1.0 - smoothstep(0.002, 0.005, abs(r - 0.22 - wobble)));
        float a = max(max(spoke, 0.8 * max(ring1, ring2)), exp(-r * r * 900.0)) + 0.04 * (1.0 - smoothstep(0.3, 0.5, r));
        oColor = vec4(vColor.rgb, vColor.a * clamp(a, 0.0, 1.0) * 0.9);
        return;
    }
#endif
#if VARIANT <= 2
    vec2 hs = max(vShape.yz * 0.5, vec2(0.5));
    vec2 p = (vUV - 0.5) * hs * 2.0;
#if VARIANT == 0
    float d = basicShape(kind, p, hs, vShape.w);
#else
    float d = kind >= 4 && kind <= 12 ? iconShape(kind, p, hs) : basicShape(kind, p, hs, vShape.w);
#endif
    float aa = max(fwidth(d), 1e-3);
    float a = clamp(0.5 - d / aa, 0.0, 1.0);
    if (a <= 0.0) discard;
    oColor = vec4(vColor.rgb, vColor.a * a);
#endif
#endif
}
)";

}  // namespace

// Needs the GL context that made these objects to be current. It also tidies up after an Init that
// stopped halfway, since zero ids are skipped.
UiRenderer::~UiRenderer() {
    for (auto& [f, t] : fonts_)
        glDeleteTextures(1, &t.id);
    for (auto& [p, t] : pictures_)
        glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (GLuint p : programs_)
        if (p) glDeleteProgram(p);
}

bool UiRenderer::Init() {
    static const char* names[kUiProgramCount] = {"ui-shape",   "ui-icon",      "ui-filled",   "ui-text",
                                                 "ui-picture", "ui-soft-disc", "ui-vignette", "ui-glass"};
    for (int i = 0; i < kUiProgramCount; ++i) {
        // GLSL wants the version line first, so it is put in front here, and the define then
        // selects the code for one program. Variant 2 holds every shape, because ProgramFor tests
        // the fill before the shape: a soft disc at fill 0.5 runs in variant 2, a full one in
        // variant 5. A new UiProgram value needs its own branch in kFragment and a name above.
        const std::string source = "#version 300 es\n#define VARIANT " + std::to_string(i) + "\n" + kFragment;
        programs_[i] = MakeProgram(names[i], kVertex, source.c_str());
        if (!programs_[i]) return false;
        // A variant that does not read a sampler has no such uniform and gets -1 here; glUniform1i
        // ignores that location, so Use can set both for every program.
        uFont_[i] = glGetUniformLocation(programs_[i], "uFont");
        uTex_[i] = glGetUniformLocation(programs_[i], "uTex");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The attribute calls below record whichever buffer is bound at that moment, so this has to
    // come before them.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Eighteen floats, 72 bytes. The attributes start at bytes 0, 16, 24, 40 and 56, and each
    // reads neighbouring fields as one vector, so moving a field within UiVertex changes what the
    // shader receives.
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, kind)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, fill)));
    glBindVertexArray(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return true;
}

// Returns the font's atlas as a texture, uploading it only when the version differs from the one
// last sent. An upload leaves the texture bound on the active unit, so the caller chooses the unit
// first.
GLuint UiRenderer::FontTexture(const Font* font) {
    if (!font || !font->loaded()) return white_;
    FontTex& t = fonts_[font];
    if (t.version == font->version()) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font->atlas().data());
    // No mipmaps are uploaded, and the default minifying filter needs them: without this line the
    // texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = font->version();
    return t.id;
}

GLuint UiRenderer::PictureTexture(const std::shared_ptr<engine::Texture2D>& tex) {
    if (!tex) return white_;
    // Forget the textures of pictures that are gone.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // This has to run before the lookup below. A new picture can be given the address of one
        // that is gone, and with a matching version it would be shown with the old pixels.
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    PicTex& t = pictures_[tex.get()];
    if (t.id && t.version == tex->version()) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.owner = tex;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = tex->version();
    return t.id;
}

// The buffer only grows, to twice what is asked, so steady frames reuse it. With 72-byte vertices,
// 100 quads need 600 * 72 = 43200 bytes and reserve 86400, so up to 200 quads fit before it is
// allocated again. Data starts at offset 0 and replaces the previous list, which must have been
// drawn by then.
void UiRenderer::Upload(const UiVertex* v, size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = count * sizeof(UiVertex);
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v);
}

// Unit 0 holds the font and unit 1 the picture, matching the texture units set in Draw and
// DrawWorld. Uniforms go to the program in use, so glUseProgram comes first.
void UiRenderer::Use(int program) {
    glUseProgram(programs_[program]);
    glUniform1i(uFont_[program], 0);
    glUniform1i(uTex_[program], 1);
}

// Width and height should be those the list was built for: positions scale with the viewport, but
// the scissor rectangles are in pixels.
void UiRenderer::Draw(const UiDrawList& list, int width, int height) {
    if (!programs_[0] || list.vertices.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that coverage in the target adds up: 0.5 over an opaque target
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    Upload(list.vertices.data(), list.vertices.size());
    int current = -1;
    for (const UiBatch& b : list.batches) {
        if (b.count == 0) continue;
        if (b.program != current) Use(current = b.program);
        // The unit is chosen before FontTexture and PictureTexture run, because an upload inside
        // them binds to the active unit; chosen later, it would replace the texture on the other
        // unit.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, FontTexture(b.font));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, PictureTexture(b.texture));
        if (b.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.sx, b.sy, b.sw, b.sh);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    // Scissoring also limits glClear, so left on it would confine the next clear to the last clip.
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

// Takes vertices in clip space from its caller, six to a quad, with one font for all of them. They
// are drawn in whatever viewport is already set, and unit 1 gets white_ because no picture can be
// passed in.
void UiRenderer::DrawWorld(const std::vector<UiVertex>& vertices, const Font* font) {
    if (!programs_[0] || vertices.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // Quads are hidden by nearer things in the depth buffer but write nothing to it, so the
    // transparent parts of one do not cut holes into another behind it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, FontTexture(font));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, white_);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    Upload(vertices.data(), vertices.size());
    // Runs of quads that need the same program, in order.
    size_t first = 0;
    while (first < vertices.size()) {
        // The first vertex speaks for its whole quad, so all six must agree on the program. Only
        // neighbours are joined, to keep the order: shape, shape, text, shape gives three draws of
        // 12, 6 and 6 vertices.
        const int program = ProgramFor(vertices[first].kind, vertices[first].fill);
        size_t end = first + 6;
        while (end < vertices.size() && ProgramFor(vertices[end].kind, vertices[end].fill) == program)
            end += 6;
        Use(program);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first),
                     static_cast<GLsizei>(std::min(end, vertices.size()) - first));
        first = end;
    }
    glBindVertexArray(0);
    // Depth clears obey this mask as well, so leaving it off would carry old depth values into the
    // next frame.
    glDepthMask(GL_TRUE);
}

}  // namespace window
