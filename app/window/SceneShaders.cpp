#include "app/window/SceneShaders.h"

namespace window::shaders {

// One draw call draws every instance of a mesh; each instance brings its pose, material and the
// lights that reach it (indices into the camera's local lights, at most kLightsPerObject). The
// ambient light and the directional lights are lit per vertex (the meshes' faces are flat, and
// the software rasteriser pays for every value handed to the pixels); the point and spot lights,
// whose pools spread across large faces, per pixel. With LOCAL_LIGHTS defined a program has
// those; instances that no local light reaches are drawn without them.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormalMat0;
layout(location = 7) in vec3 aNormalMat1;
layout(location = 8) in vec3 aNormalMat2;
layout(location = 9) in vec4 aBase;
layout(location = 10) in vec4 aEmissionGloss;
layout(location = 11) in vec4 aLights;
layout(location = 12) in float aDirMask;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uDirCount;
uniform vec3 uDirDir[2];
uniform vec3 uDirColor[2];
out vec3 vWorld;
out vec4 vLit;  // colour from the ambient, directional and emitted light; alpha
#ifdef LOCAL_LIGHTS
out vec3 vNormal;
flat out vec4 vBaseGloss;
flat out ivec4 vLights;
#endif
// Schlick's stand-in for pow(x, k): a few multiplies instead of an exp and a log per light.
float highlight(float x, float k) { return x / (k - k * x + x); }
void main() {
    vec4 w = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(aNormalMat0, aNormalMat1, aNormalMat2) * aNormal);
    vec3 v = normalize(uCamPos - w.xyz);
    float gloss = aEmissionGloss.w;
    float shininess = mix(8.0, 96.0, gloss);
    int mask = int(aDirMask);
    vec3 diffuse = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < 2; ++i) {
        if (i >= uDirCount) break;
        if ((mask & (1 << i)) == 0) continue;
        vec3 l = -uDirDir[i];
        float nl = max(dot(n, l), 0.0);
        diffuse += uDirColor[i] * nl;
        vec3 h = normalize(l + v);
        specular += uDirColor[i] * highlight(max(dot(n, h), 0.0), shininess) * gloss * step(0.0, nl);
    }
    vWorld = w.xyz;
    vLit = vec4(aBase.rgb * diffuse + specular + aEmissionGloss.rgb, aBase.a);
#ifdef LOCAL_LIGHTS
    vNormal = n;
    vBaseGloss = vec4(aBase.rgb, gloss);
    vLights = ivec4(aLights);
#endif
    gl_Position = uViewProj * w;
}
)";

const char* const kMeshFragment = R"(
precision highp float;
in vec3 vWorld;
in vec4 vLit;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
#ifdef LOCAL_LIGHTS
in vec3 vNormal;
flat in vec4 vBaseGloss;
flat in ivec4 vLights;
uniform vec4 uLightPos[32];
uniform vec3 uLightColor[32];
uniform vec4 uLightSpot[32];
float highlight(float x, float k) { return x / (k - k * x + x); }
#endif
out vec4 oColor;
void main() {
    vec3 rgb = vLit.rgb;
#ifdef LOCAL_LIGHTS
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCamPos - vWorld);
    float gloss = vBaseGloss.w;
    float shininess = mix(8.0, 96.0, gloss);
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    for (int k = 0; k < 4; ++k) {
        int i = vLights[k];
        if (i < 0) break;
        vec3 toL = uLightPos[i].xyz - vWorld;
        float d2 = dot(toL, toL);
        float r = uLightPos[i].w;
        if (d2 >= r * r) continue;
        float dist = sqrt(d2);
        vec3 l = toL / max(dist, 1e-4);
        float att = 1.0 - dist / r;
        att *= att;
        if (uLightSpot[i].w > -1.5) {
            float c = dot(-l, uLightSpot[i].xyz);
            att *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.25), c);
        }
        float nl = max(dot(n, l), 0.0);
        diffuse += uLightColor[i] * nl * att;
        vec3 h = normalize(l + v);
        specular += uLightColor[i] * highlight(max(dot(n, h), 0.0), shininess) * gloss * att * step(0.0, nl);
    }
    rgb += vBaseGloss.rgb * diffuse + specular;
#endif
    float d = length(vWorld - uCamPos);
    float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, fog * fog);
    oColor = vec4(rgb, vLit.a);
}
)";

const char* const kFullScreenVertex = R"(#version 300 es
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sky lies at the far plane and is drawn after the opaque world, only where nothing covers it.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vUV;
uniform mat3 uInvRot;
uniform vec2 uTanHalf;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
out vec4 oColor;
void main() {
    vec2 ndc = vUV * 2.0 - 1.0;
    vec3 dir = normalize(uInvRot * vec3(ndc.x * uTanHalf.x, ndc.y * uTanHalf.y, 1.0));
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, smoothstep(0.0, 0.6, dir.y))
                          : mix(uHorizon, uGround, smoothstep(0.0, 0.15, -dir.y));
    oColor = vec4(c, 1.0);
}
)";

// The picture pass; with RADIAL_BLUR defined it also blurs outward from the centre (BLUR_TAPS reads
// along the way), with
// SMOOTH_EDGES it anti-aliases the edges of the world (the blur softens them already), and with
// EDGES_ONLY it does only that (a neutral look: the colour grading costs as much again). The software
// rasteriser runs both sides of a branch, so the blur is a program of its own.
const char* const kPictureFragment = R"(
precision highp float;
in vec2 vUV;
uniform sampler2D uScene;
uniform float uSaturation;
uniform float uContrast;
uniform float uExposure;
uniform vec3 uFilter;
uniform float uVignette;
uniform float uBlur;
uniform float uGray;
out vec4 oColor;
#if defined(SMOOTH_EDGES) || defined(EDGES_ONLY)
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Where the brightness steps around a pixel, the pixel is blended towards its neighbourhood in
// proportion to the step, so stair-steps along edges become intermediate shades. Two filtered
// reads at the pixel's corners each average four pixels; together with the pixel itself that is
// all it reads (the software rasteriser pays for every read).
vec3 smoothEdges(vec2 uv) {
    vec2 size = vec2(textureSize(uScene, 0));
    vec2 p = floor(uv * size);
    vec3 c = texelFetch(uScene, ivec2(p), 0).rgb;
    vec3 lo = texture(uScene, p / size).rgb;
    vec3 hi = texture(uScene, (p + 1.0) / size).rgb;
    float step = abs(luma(hi) - luma(lo)) + abs(luma(lo) + luma(hi) - 2.0 * luma(c));
    float k = clamp(step * 3.0 - 0.05, 0.0, 0.85);
    return mix(c, (lo + hi) * 0.5, k);
}
#endif
void main() {
#ifdef EDGES_ONLY
    oColor = vec4(smoothEdges(vUV), 1.0);
    return;
#endif
#ifdef RADIAL_BLUR
    vec2 dir = vUV - 0.5;
    vec3 c = vec3(0.0);
    const int n = BLUR_TAPS;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(n - 1);
        c += texture(uScene, 0.5 + dir * (1.0 - uBlur * t)).rgb;
    }
    c /= float(n);
#elif defined(SMOOTH_EDGES)
    vec3 c = smoothEdges(vUV);
#else
    vec3 c = texture(uScene, vUV).rgb;
#endif
    c *= exp2(uExposure) * uFilter;
    c = (c - 0.5) * uContrast + 0.5;
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(l), c, uSaturation);
    c = mix(c, vec3(l), clamp(uGray, 0.0, 1.0));
    c *= 1.0 - uVignette * smoothstep(0.35, 0.95, length(vUV - 0.5) * 1.41);
    oColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace window::shaders
