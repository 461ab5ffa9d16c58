// The renderer's GLSL programs, kept as text in the program. They are written once for GLSL 3.30 core and
// OpenGL ES 3.0 alike; the version line (and the precision lines ES needs) comes from kShaderHeader
// when a program is compiled.
#pragma once

namespace plat::render::shaders {

// Lit shapes: one directional light, a sky-and-ground ambient and a soft highlight. Drawn in
// instances: each shape's placement, normal matrix and colour come per instance (ShapeInstance in
// gl_objects.h). Both stages start with kLitLight; with FLAT_FACES defined (boxes and planes,
// whose faces are flat) the lit colour is worked out once per face and the highlight and rim at
// each corner in the vertex shader, blended across the face (no visible difference from working
// them out for each pixel), so the pixels only add them up.
inline constexpr const char* kLitLight = R"(
uniform vec3 uLightDirection;   // towards the light
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
// A colour under the ambient and the light for a unit normal. Wrapped diffuse keeps the shaded
// side from going flat and dark.
vec3 Lit(vec3 colour, vec3 n) {
  float up = n.y * 0.5 + 0.5;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, up);
  float diffuse = max((dot(n, uLightDirection) + 0.25) / 1.25, 0.0);
  return colour * (ambient + uLightColour * diffuse);
}
// A soft highlight and a faint rim for a unit normal and a unit direction towards the eye.
float Shine(vec3 n, vec3 v) {
  vec3 h = normalize(v + uLightDirection);
  // Powers by repeated products: the software renderer's pow is many times dearer.
  float s2 = max(dot(n, h), 0.0);
  s2 *= s2;
  float s8 = s2 * s2;
  s8 *= s8;
  float s32 = s8 * s8;
  s32 *= s32;
  float edge = 1.0 - max(dot(n, v), 0.0);
  return s32 * 0.18 + edge * edge * edge * 0.12;
}
)";

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;         // locations 2 to 5
layout(location = 6) in mat3 aNormalMatrix;  // locations 6 to 8
layout(location = 9) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uEye;
#ifdef FLAT_FACES
flat out vec3 vLit;
out float vShine;  // the highlight and the rim
#else
out vec3 vNormal;
out vec3 vView;  // towards the eye, not normalised: linear across a triangle
#endif
flat out vec4 vColour;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
#ifdef FLAT_FACES
  vec3 n = normalize(aNormalMatrix * aNormal);
  vLit = Lit(aColour.rgb, n);
  vShine = Shine(n, normalize(uEye - world.xyz));
#else
  vView = uEye - world.xyz;
  vNormal = aNormalMatrix * aNormal;
#endif
  vColour = aColour;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
#ifdef FLAT_FACES
flat in vec3 vLit;
in float vShine;
#else
in vec3 vNormal;
in vec3 vView;
#endif
flat in vec4 vColour;
out vec4 fragColour;
void main() {
#ifdef FLAT_FACES
  fragColour = vec4(vLit + vec3(vShine), vColour.a);
#else
  vec3 n = normalize(vNormal);
  fragColour = vec4(Lit(vColour.rgb, n) + vec3(Shine(n, normalize(vView))), vColour.a);
#endif
}
)";

// The water: a gently waving surface whose ripples catch the light, fading into the sky far away.
// Four ripples travel over it; the vertex shader works out what is linear across a triangle (each
// ripple's phase) or near enough (the way to the eye, whose direction turns little across a cell)
// so that the pixels only turn phases into slopes.
inline constexpr const char* kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveLength;
uniform float uWaveSpeed;
uniform float uFogStart;
uniform float uFogEnd;
out vec3 vView;   // towards the eye, unit long at the corners: near enough across a cell
out vec4 vPhase;  // each ripple's phase in turns: linear in the position too
out float vFog;   // 0 where the fog starts, 1 where it is whole
// The ripples: directions (x and z), wave numbers and speeds relative to the sea's own.
const vec4 kDirectionX = vec4(0.8, -0.5, 0.28, -0.9);
const vec4 kDirectionZ = vec4(0.6, 0.87, -0.96, -0.44);
const vec4 kNumber = vec4(1.0, 0.7, 2.3, 3.7);
const vec4 kSpeed = vec4(1.0, 1.3, 2.1, 2.9);
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  float wavelength = max(uWaveLength, 0.01);
  float k = 6.2831853 / wavelength;
  float t = uTime * uWaveSpeed;
  world.y += uWaveHeight * (sin(k * (world.x * 0.8 + world.z * 0.6) + t) +
                            0.6 * sin(k * 0.7 * (world.z * 0.87 - world.x * 0.5) + t * 1.3));
  // The time's part is the same for every vertex: its whole turns can go.
  vPhase = (kDirectionX * world.x + kDirectionZ * world.z) * (kNumber / wavelength) + fract(t * kSpeed / 6.2831853);
  vView = normalize(uEye - world.xyz);
  vFog = (distance(uEye.xz, world.xz) - uFogStart) / max(uFogEnd - uFogStart, 0.01);
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kWaterFragment = R"(
in vec3 vView;
in vec4 vPhase;
in float vFog;
uniform vec4 uColour;
uniform vec4 uDeepColour;
uniform vec3 uLightDirection;
uniform vec4 uFogColour;
uniform float uSlopeScale;  // wave height × 2 pi / wave length
out vec4 fragColour;
// The ripples' slopes along x and along z for a cosine of 1: direction × amplitude × wave number,
// in the sea's wave height and wave number.
const vec4 kSlopeX = vec4(0.8, -0.5 * 0.6 * 0.7, 0.28 * 0.25 * 2.3, -0.9 * 0.12 * 3.7);
const vec4 kSlopeZ = vec4(0.6, 0.87 * 0.6 * 0.7, -0.96 * 0.25 * 2.3, -0.44 * 0.12 * 3.7);
// Cosines of phases in turns to within about 0.001: a parabola for each half turn, refined once
// (the software renderer's cos is many times dearer).
vec4 cosTurns(vec4 t) {
  vec4 y = fract(t + 0.25) - 0.5;       // cos(2 pi t) = -sin(2 pi y)
  vec4 s = y * (8.0 - 16.0 * abs(y));   // about sin(2 pi y)
  return -s * (0.775 + 0.225 * abs(s));
}
void main() {
  vec4 c = cosTurns(vPhase);
  vec2 s = vec2(dot(c, kSlopeX), dot(c, kSlopeZ)) * uSlopeScale;
  // The normal is (-s.x, 1, -s.y) over its length r: its products with the way to the eye and to
  // the light come without building it, and the half-way vector's from those two over the
  // half-way vector's length (one square root fewer than normalising both).
  float r = inversesqrt(1.0 + dot(s, s));
  vec3 v = vView;
  float nv = (v.y - dot(s, v.xz)) * r;
  float nl = (uLightDirection.y - dot(s, uLightDirection.xz)) * r;
  float facing = clamp(nv, 0.0, 1.0);
  vec3 colour = mix(uColour.rgb, uDeepColour.rgb, facing * 0.55);
  // The 90th power of the highlight as 64 + 16 + 8 + 2, by products (pow is dear in software).
  float nh = (nv + nl) * inversesqrt(dot(v, v) + 2.0 * dot(v, uLightDirection) + 1.0);
  float s2 = max(nh, 0.0);
  s2 *= s2;
  float s8 = s2 * s2;
  s8 *= s8;
  float s16 = s8 * s8;
  float s64 = s16 * s16;
  s64 *= s64;
  colour += vec3(s64 * s16 * s8 * s2 * 0.45);
  float grazing = 1.0 - facing;
  grazing *= grazing;
  colour += vec3(0.10, 0.12, 0.14) * (grazing * grazing);
  float fog = clamp(vFog, 0.0, 1.0);
  fragColour = vec4(mix(colour, uFogColour.rgb, fog * fog), uColour.a);
}
)";

// Blob shadows: a dark disc with a soft edge.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec2 vLocal;
void main() {
  vLocal = aPosition.xz;
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// vLocal is the mesh position before uModel, so scaling the model stretches the disc and its soft
// edge together. Alpha is full up to radius 0.45 and zero from 1.0 on; halfway, at 0.725,
// smoothstep gives 0.5 and the shadow has half its strength. Only alpha fades, so the soft edge
// needs blending to be switched on.
inline constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
uniform vec4 uColour;
out vec4 fragColour;
void main() {
  float r = length(vLocal);
  float a = 1.0 - smoothstep(0.45, 1.0, r);
  fragColour = vec4(uColour.rgb, uColour.a * a);
}
)";

// Particles: camera-facing quads with a round soft edge.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;   // -1..1
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColour;
void main() {
  vec3 p = aCentre + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (aSize * 0.5);
  vCorner = aCorner;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The interpolated corner serves as the position inside the quad: 0 at the centre, 1 at the middle
// of a side and about 1.41 at a corner. Everything from 1 outwards is transparent, which turns the
// square into a disc. Since the vertex shader halves aSize, a particle of size 2 reaches one world
// unit from its centre. The fade is in alpha alone and needs blending.
inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColour;
out vec4 fragColour;
void main() {
  float r = length(vCorner);
  float a = 1.0 - smoothstep(0.55, 1.0, r);
  fragColour = vec4(vColour.rgb, vColour.a * a);
}
)";

// The interface: screen-pixel quads, plain or sampled from a font atlas (coverage in red).
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;   // pixels from the bottom-left corner
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With TEXTURED defined the colour's alpha is scaled by the atlas's coverage.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
#ifdef TEXTURED
uniform sampler2D uAtlas;
void main() { fragColour = vec4(vColour.rgb, vColour.a * texture(uAtlas, vUv).r); }
#else
void main() { fragColour = vColour; }
#endif
)";

// A text's shade layer: each pixel gathers the glyph's coverage where the drop shadow and the four
// edge copies would put it, and lays the shade colour down as those five copies blended one over
// another would; the letters themselves are drawn over it afterwards.
inline constexpr const char* kUiShadeVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aRect;   // the glyph's atlas rectangle: min.xy, max.xy
layout(location = 4) in vec4 aTaps;   // the edge's centre (xy) and half its span (zw), in atlas units
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec4 vRect;
out vec4 vTaps;
void main() {
  vUv = aUv;
  vColour = aColour;
  vRect = aRect;
  vTaps = aTaps;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiShadeFragment = R"(
in vec2 vUv;
in vec4 vColour;
in vec4 vRect;
in vec4 vTaps;
out vec4 fragColour;
uniform sampler2D uAtlas;
// What is left uncovered by one copy whose glyph sits `at` in the atlas.
float Clear(vec2 at) {
  bool inside = all(greaterThanEqual(at, vRect.xy)) && all(lessThanEqual(at, vRect.zw));
  return inside ? 1.0 - vColour.a * texture(uAtlas, at).r : 1.0;
}
void main() {
  vec2 edge = vUv - vTaps.xy;
  float left = Clear(vUv) * Clear(edge + vTaps.zw) * Clear(edge - vTaps.zw) *
               Clear(edge + vec2(vTaps.z, -vTaps.w)) * Clear(edge + vec2(-vTaps.z, vTaps.w));
  fragColour = vec4(vColour.rgb, 1.0 - left);
}
)";

}  // namespace plat::render::shaders
