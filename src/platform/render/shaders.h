// The renderer's GLSL programs, kept as text in the program. They are written once for GLSL 3.30 core and
// OpenGL ES 3.0 alike; the version line (and the precision lines ES needs) comes from kShaderHeader
// when a program is compiled.
#pragma once

namespace plat::render::shaders {

// Lit shapes: one directional light, a sky-and-ground ambient and a soft highlight. Drawn in
// instances: each shape's placement, normal matrix and colour come per instance (ShapeInstance in gl_objects.h).
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;         // locations 2 to 5
layout(location = 6) in mat3 aNormalMatrix;  // locations 6 to 8
layout(location = 9) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
flat out vec4 vColour;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vColour = aColour;
  gl_Position = uViewProjection * world;
}
)";

// The normal is normalised again because interpolation between vertices shortens it. The ambient
// blend maps its height from -1..1 to 0..1, so a face pointing straight down takes pure ground
// colour and one pointing up pure sky. The diffuse wrap reaches zero at a dot product of -0.25: a
// face edge-on to the light still gets 0.25 / 1.25 = 0.2. uLightDirection is used as it comes, so
// it must have unit length. Highlight and rim are added after the shape's colour, so they stay
// white on any shape.
inline constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vColour;
uniform vec3 uLightDirection;   // towards the light
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  float up = n.y * 0.5 + 0.5;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, up);
  // Wrapped diffuse keeps the shaded side from going flat and dark.
  float diffuse = max((dot(n, uLightDirection) + 0.25) / 1.25, 0.0);
  vec3 v = normalize(uEye - vWorld);
  vec3 h = normalize(v + uLightDirection);
  // Powers by repeated products: the software renderer's pow is many times dearer.
  float s2 = max(dot(n, h), 0.0);
  s2 *= s2;
  float s8 = s2 * s2;
  s8 *= s8;
  float s32 = s8 * s8;
  s32 *= s32;
  float highlight = s32 * 0.18;
  float edge = 1.0 - max(dot(n, v), 0.0);
  float rim = edge * edge * edge * 0.12;
  vec3 c = vColour.rgb * (ambient + uLightColour * diffuse) + vec3(highlight + rim);
  fragColour = vec4(c, vColour.a);
}
)";

// The water: a gently waving surface whose ripples catch the light, fading into the sky far away.
inline constexpr const char* kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveLength;
uniform float uWaveSpeed;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  float k = 6.2831853 / max(uWaveLength, 0.01);
  float t = uTime * uWaveSpeed;
  world.y += uWaveHeight * (sin(k * (world.x * 0.8 + world.z * 0.6) + t) +
                            0.6 * sin(k * 0.7 * (world.z * 0.87 - world.x * 0.5) + t * 1.3));
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

// The first two slopes are the derivatives of the two sines in kWaterVertex, with the same
// directions, numbers, speeds and amplitudes; change both shaders together or the shading drifts
// off the surface. The other two waves bend only the normal and move no vertex. Deep colour shows
// most when looking straight down, up to 55 percent. Fog uses horizontal distance and is squared:
// with start 100 and end 300, a point 200 away has fog 0.5 and takes a quarter of the fog colour.
// Alpha is not fogged.
inline constexpr const char* kWaterFragment = R"(
in vec3 vWorld;
uniform vec4 uColour;
uniform vec4 uDeepColour;
uniform vec3 uLightDirection;
uniform vec3 uEye;
uniform vec4 uFogColour;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveLength;
uniform float uWaveSpeed;
out vec4 fragColour;
// Slope of one travelling wave: amplitude a, direction d, number k, speed w.
vec2 slope(vec2 p, vec2 d, float k, float w, float a) {
  return d * (a * k * cos(dot(p, d) * k + uTime * uWaveSpeed * w));
}
void main() {
  float k = 6.2831853 / max(uWaveLength, 0.01);
  vec2 p = vWorld.xz;
  vec2 s = slope(p, vec2(0.8, 0.6), k, 1.0, uWaveHeight)
         + slope(p, vec2(-0.5, 0.87), k * 0.7, 1.3, uWaveHeight * 0.6)
         + slope(p, vec2(0.28, -0.96), k * 2.3, 2.1, uWaveHeight * 0.25)
         + slope(p, vec2(-0.9, -0.44), k * 3.7, 2.9, uWaveHeight * 0.12);
  vec3 n = normalize(vec3(-s.x, 1.0, -s.y));
  vec3 v = normalize(uEye - vWorld);
  float facing = clamp(dot(n, v), 0.0, 1.0);
  vec3 c = mix(uColour.rgb, uDeepColour.rgb, facing * 0.55);
  vec3 h = normalize(v + uLightDirection);  // normalised when set
  // The 90th power of the highlight as 64 + 16 + 8 + 2, by products (pow is dear in software).
  float s2 = max(dot(n, h), 0.0);
  s2 *= s2;
  float s8 = s2 * s2;
  s8 *= s8;
  float s16 = s8 * s8;
  float s64 = s16 * s16;
  s64 *= s64;
  c += vec3(s64 * s16 * s8 * s2 * 0.45);
  float grazing = 1.0 - facing;
  grazing *= grazing;
  c += vec3(0.10, 0.12, 0.14) * (grazing * grazing);
  float d = distance(uEye.xz, vWorld.xz);
  float fog = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 0.01), 0.0, 1.0);
  fragColour = vec4(mix(c, uFogColour.rgb, fog * fog), uColour.a);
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

// Plain quads take coverage 1 and ignore their texture coordinates, so these can be left at zero.
// For text the atlas scales only alpha, and the colour comes wholly from the vertices. uTextured
// is a uniform and holds for a whole draw call, so plain and textured quads cannot share one;
// UiPainter::UseTexture sends the waiting batch before it changes the value.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uAtlas;
uniform int uTextured;
out vec4 fragColour;
void main() {
  float coverage = uTextured != 0 ? texture(uAtlas, vUv).r : 1.0;
  fragColour = vec4(vColour.rgb, vColour.a * coverage);
}
)";

}  // namespace plat::render::shaders
