/*
 * Turns interface drawing calls into triangles, in units from the bottom-left corner of the
 * target. Shapes and letters gather in one batch, which goes to OpenGL when the texture or the
 * clip changes, when a shaded text needs its own program, or at the end, so what is called later
 * lies on top. Curved shapes get soft edges from an extra strip of fading triangles, while letters
 * sample font atlases uploaded at first use. Init must succeed first, with the context current;
 * drawing then goes between Begin and End, and Suspend and Resume bracket drawing done by others
 * in between.
 */
#include "platform/render/ui_painter.h"

#include "platform/render/gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/shaders.h"

namespace plat::render {

namespace {
// GL takes the place of a vertex field in the bound buffer as a pointer.
const void* BufferOffset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}
}  // namespace

UiPainter::UiPainter() = default;

// Needs the OpenGL context still current, since the textures, buffers and vertex arrays are
// deleted through it.
UiPainter::~UiPainter() {
  for (auto& [size, tex] : atlasTextures_) glDeleteTextures(1, &tex);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (shadeVbo_) glDeleteBuffers(1, &shadeVbo_);
  if (shadeVao_) glDeleteVertexArrays(1, &shadeVao_);
}

// Stops at the first step that fails and returns false, leaving the reason to that step. The plain
// and the textured program share their source; the TEXTURED define is what makes the second one
// sample the atlas.
bool UiPainter::Init(const std::string& fontPath, std::string* error) {
  if (!plain_.Build(shaders::kUiVertex, shaders::kUiFragment, error) ||
      !textured_.Build(shaders::kUiVertex, shaders::kUiFragment, error, "#define TEXTURED\n") ||
      !shade_.Build(shaders::kUiShadeVertex, shaders::kUiShadeFragment, error))
    return false;
  font_ = Font::Load(fontPath, error);
  if (!font_) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // The buffer has to be bound before the attribute pointers are set: each pointer call records
  // the bound buffer in the vertex array. The attribute numbers and sizes must match the layout
  // locations in kUiVertex.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, colour)));
  glGenVertexArrays(1, &shadeVao_);
  glGenBuffers(1, &shadeVbo_);
  glBindVertexArray(shadeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadeVbo_);
  glEnableVertexAttribArray(0);
  // Locations 0 to 4 follow kUiShadeVertex; a change to ShadeVertex has to be made in both places.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ShadeVertex), BufferOffset(offsetof(ShadeVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ShadeVertex), BufferOffset(offsetof(ShadeVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ShadeVertex), BufferOffset(offsetof(ShadeVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ShadeVertex), BufferOffset(offsetof(ShadeVertex, rect)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(ShadeVertex), BufferOffset(offsetof(ShadeVertex, taps)));
  glBindVertexArray(0);
  return true;
}

// Both sizes are kept at 1 or more because units_ and viewport_ serve as divisors later. The
// texture and the clips are reset before ApplyState, which puts them into effect.
void UiPainter::Begin(glm::ivec2 viewport, glm::vec2 units) {
  viewport_ = glm::max(viewport, glm::ivec2(1));
  units_ = glm::max(units, glm::vec2(1));
  currentTexture_ = 0;
  clips_.clear();
  ApplyState();
}

// The flush comes first so that the last batch is still cut by its clip. The scissor test is then
// switched off because it would limit later drawing and clears too.
void UiPainter::End() {
  Flush();
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// Leaves clips_ and currentTexture_ as they are, which is what lets Resume carry on where the
// painter stopped.
void UiPainter::Suspend() { End(); }

void UiPainter::Resume() { ApplyState(); }

// Sets up again whatever other drawing may have changed. A program's uniforms are set while it is
// in use, so each program is used in turn, the plain one last to agree with a currentTexture_ of
// 0.
void UiPainter::ApplyState() {
  glViewport(0, 0, viewport_.x, viewport_.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has factors of its own so that the target's alpha adds up as coverage: 0.5 over 0.5
  // gives 0.5 + 0.5 × 0.5 = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  textured_.Use();
  textured_.Set("uScreen", units_);
  textured_.Set("uAtlas", 0);
  shade_.Use();
  shade_.Set("uScreen", units_);
  shade_.Set("uAtlas", 0);
  plain_.Use();
  plain_.Set("uScreen", units_);
  const uint32_t tex = currentTexture_;
  // Pretending that no texture is in use makes UseTexture see a change, so it binds the texture
  // and switches to the textured program again.
  currentTexture_ = 0;
  UseTexture(tex);
  ApplyClip();
}

namespace {
// Draws a batch of triangles' vertices through its own vertex array and buffer.
template <class V>
void DrawTriangles(uint32_t vao, uint32_t vbo, const std::vector<V>& vertices) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // Giving the buffer a whole new store each time lets the driver hand out fresh memory instead of
  // waiting for draws that still read the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)), vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}
}  // namespace

// Draws with whatever program, texture and scissor are current, so it has to run before any of
// them changes.
void UiPainter::Flush() {
  if (batch_.empty()) return;
  DrawTriangles(vao_, vbo_, batch_);
  batch_.clear();
}

// Texture 0 stands for plain shapes. The waiting vertices are flushed before the switch, as they
// belong to the old texture.
void UiPainter::UseTexture(uint32_t texture) {
  if (texture == currentTexture_) return;
  Flush();
  // Plain shapes have a program of their own: the software renderer would sample the atlas
  // for every pixel of them otherwise.
  if (texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Going from one atlas to another, the textured program is already in use.
    if (!currentTexture_) textured_.Use();
  } else {
    plain_.Use();
  }
  currentTexture_ = texture;
}

// Makes each atlas size's texture once and keeps it until the painter is destroyed. It binds
// without flushing, so the batch's own texture must be bound again before returning.
uint32_t UiPainter::AtlasTexture(int atlasSize) {
  auto it = atlasTextures_.find(atlasSize);
  if (it != atlasTextures_.end()) return it->second;
  const Font::Atlas& a = font_->AtlasFor(atlasSize);
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // Rows are one byte a pixel with no padding; at the default alignment of 4, a width that is not
  // a multiple of 4 would be read skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.width, a.height, 0, GL_RED, GL_UNSIGNED_BYTE, a.coverage.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  atlasTextures_.emplace(atlasSize, tex);
  // The texture unit now holds this atlas; make the batch state agree.
  if (currentTexture_ && currentTexture_ != tex) glBindTexture(GL_TEXTURE_2D, currentTexture_);
  return tex;
}

// Two triangles sharing the diagonal from min to max. The caller picks the texture first, since
// this only appends to the batch.
void UiPainter::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& c) {
  const UiVertex a{min, uvMin, c}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, c}, d{max, uvMax, c},
      e{{min.x, max.y}, {uvMin.x, uvMax.y}, c};
  batch_.insert(batch_.end(), {a, b, d, a, d, e});
}

void UiPainter::FillRect(glm::vec2 min, glm::vec2 max, const glm::vec4& colour) {
  if (colour.a <= 0 || max.x <= min.x || max.y <= min.y) return;
  UseTexture(0);
  AddQuad(min, max, {0, 0}, {0, 0}, colour);
}

// Fills from the left: an amount of 0.25 on a bar from 10 to 50 ends at 20. At 0 the width is
// nothing and FillRect drops it.
void UiPainter::FillRectHorizontal(glm::vec2 min, glm::vec2 max, float amount, const glm::vec4& colour) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  FillRect(min, {min.x + (max.x - min.x) * amount, max.y}, colour);
}

// A pie cut to the rectangle: a fan of triangles from the centre to points along the border,
// starting at the bottom middle and going clockwise.
void UiPainter::FillRadial(glm::vec2 min, glm::vec2 max, float amount, const glm::vec4& colour) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0 || colour.a <= 0 || max.x <= min.x || max.y <= min.y) return;
  UseTexture(0);
  const glm::vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
  // The point where a ray from the centre leaves the rectangle, at a turn of t from the bottom.
  auto edge = [&](float t) {
    const float a = t * 6.2831853f;
    const glm::vec2 d(-std::sin(a), -std::cos(a));  // bottom, then left, top, right: clockwise
    // The nearer of the two sides the ray meets, with a huge distance for an axis it runs along,
    // which avoids dividing by zero. With half sizes of 20 and 10 and t = 0.125, the distances are
    // 28.3 and 14.1, so the point lies 10 left of the centre and 10 below it.
    const float k = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                             std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
    return c + d * k;
  };
  // No step is longer than 1/64 of a turn: an amount of 0.3 takes 20 steps of 0.015.
  const int steps = std::max(1, static_cast<int>(std::ceil(amount * 64)));
  glm::vec2 prev = edge(0);
  for (int i = 1; i <= steps; ++i) {
    const glm::vec2 next = edge(amount * static_cast<float>(i) / static_cast<float>(steps));
    batch_.insert(batch_.end(), {UiVertex{c, {0, 0}, colour}, UiVertex{prev, {0, 0}, colour}, UiVertex{next, {0, 0}, colour}});
    prev = next;
  }
}

// The height of one target pixel in units: 1080 units over 2160 pixels give 0.5. The shapes use it
// on both axes, so it relies on the two having the same scale.
float UiPainter::PixelInUnits() const { return units_.y / static_cast<float>(viewport_.y); }

int UiPainter::CurveSegments(glm::vec2 radius) const {
  // About one segment per 3 target pixels of circumference, within sensible bounds.
  const float px = std::max(radius.x, radius.y) / PixelInUnits();
  // A radius of 30 pixels gives 62 segments; the lower bound holds up to about 8 pixels, the upper
  // one from about 76.
  return std::clamp(static_cast<int>(px * 6.2831853f / 3.0f), 16, 160);
}

// Adds a strip along a closed outline that fades from the colour to nothing over `outward` units;
// a negative value makes it fade towards the centre, as a hole needs. The caller has chosen the
// plain program already.
void UiPainter::Fringe(glm::vec2 c, const std::vector<glm::vec2>& edge, float outward, const glm::vec4& colour) {
  // Keeps the colour and drops just the alpha, so the blend across the strip does not darken.
  const glm::vec4 clear(colour.r, colour.g, colour.b, 0);
  const size_t n = edge.size();
  if (n < 3) return;
  // Each point moves along its own normal (away from the centre), so straight sides and curves
  // get the same one-pixel fade.
  auto pushed = [&](size_t i) {
    // The line between the two neighbours stands for the outline's direction at this point; its
    // perpendicular is the normal.
    const glm::vec2 d = edge[(i + 1) % n] - edge[(i + n - 1) % n];
    glm::vec2 normal(d.y, -d.x);
    const float l = glm::length(normal);
    if (l <= 0) return edge[i];
    normal /= l;
    // Turning the normal away from the centre makes the winding of the outline irrelevant.
    if (glm::dot(normal, edge[i] - c) < 0) normal = -normal;
    return edge[i] + normal * outward;
  };
  glm::vec2 qa = pushed(0);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = edge[i], b = edge[(i + 1) % n];
    const glm::vec2 qb = pushed((i + 1) % n);
    batch_.insert(batch_.end(), {UiVertex{a, {0, 0}, colour}, UiVertex{b, {0, 0}, colour}, UiVertex{qb, {0, 0}, clear},
                                 UiVertex{a, {0, 0}, colour}, UiVertex{qb, {0, 0}, clear}, UiVertex{qa, {0, 0}, clear}});
    qa = qb;
  }
}

// Fans out from the centre, so each outline point must be in straight sight of `c`.
void UiPainter::FillOutline(glm::vec2 c, const std::vector<glm::vec2>& outline, const glm::vec4& colour) {
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i)
    batch_.insert(batch_.end(), {UiVertex{c, {0, 0}, colour}, UiVertex{outline[i], {0, 0}, colour},
                                 UiVertex{outline[(i + 1) % n], {0, 0}, colour}});
  Fringe(c, outline, PixelInUnits(), colour);
}

// Joins points of equal index, so both outlines need the same number of points, starting at the
// same angle and running the same way.
void UiPainter::FillBand(glm::vec2 c, const std::vector<glm::vec2>& outer, const std::vector<glm::vec2>& inner,
                         const glm::vec4& colour) {
  const size_t n = outer.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    batch_.insert(batch_.end(), {UiVertex{outer[i], {0, 0}, colour}, UiVertex{outer[j], {0, 0}, colour},
                                 UiVertex{inner[j], {0, 0}, colour}, UiVertex{outer[i], {0, 0}, colour},
                                 UiVertex{inner[j], {0, 0}, colour}, UiVertex{inner[i], {0, 0}, colour}});
  }
  Fringe(c, outer, PixelInUnits(), colour);
  Fringe(c, inner, -PixelInUnits(), colour);
}

namespace {
// Points round an ellipse of the given radii, `inset` units inside it.
void EllipsePoints(glm::vec2 c, glm::vec2 r, float inset, int n, std::vector<glm::vec2>& out) {
  out.clear();
  // A negative inset enlarges the ellipse; the floor of 0 keeps a tiny one from turning inside
  // out.
  const glm::vec2 k = glm::max(r - glm::vec2(inset), glm::vec2(0));
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    out.push_back(c + glm::vec2(std::cos(a) * k.x, std::sin(a) * k.y));
  }
}
}  // namespace

// With one unit a pixel and a box 20 wide, the solid part reaches 9.5 from the centre and the fade
// ends at 10.5, which puts half coverage at 10.
void UiPainter::FillEllipse(glm::vec2 min, glm::vec2 max, const glm::vec4& colour) {
  if (colour.a <= 0 || max.x <= min.x || max.y <= min.y) return;
  UseTexture(0);
  const glm::vec2 c = (min + max) * 0.5f, r = (max - min) * 0.5f;
  // Half a pixel in and the fringe half a pixel out: the edge sits on the box.
  EllipsePoints(c, r, PixelInUnits() * 0.5f, CurveSegments(r), outline_);
  FillOutline(c, outline_, colour);
}

// The thickness is a share of the radius: 0.25 on a radius of 40 leaves a hole of radius 30. At 1
// no hole is left and a plain ellipse does.
void UiPainter::FillRing(glm::vec2 min, glm::vec2 max, float thickness, const glm::vec4& colour) {
  if (colour.a <= 0 || max.x <= min.x || max.y <= min.y) return;
  thickness = std::clamp(thickness, 0.0f, 1.0f);
  if (thickness >= 1) return FillEllipse(min, max, colour);
  UseTexture(0);
  const glm::vec2 c = (min + max) * 0.5f, r = (max - min) * 0.5f;
  const int n = CurveSegments(r);
  const float half = PixelInUnits() * 0.5f;
  EllipsePoints(c, r, half, n, outline_);
  // The hole's outline is moved half a pixel into the band, as its fringe then reaches one pixel
  // back into the hole and is centred on the edge.
  EllipsePoints(c, r * (1 - thickness), -half, n, inner_);
  FillBand(c, outline_, inner_, colour);
}

void UiPainter::FillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& colour) {
  if (colour.a <= 0 || max.x <= min.x || max.y <= min.y) return;
  const float half = PixelInUnits() * 0.5f;
  // At most half the shorter side: a box of 100 by 40 asked for 30 gets 20, which makes its ends
  // half circles.
  radius = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
  if (radius <= half) return FillRect(min, max, colour);
  UseTexture(0);
  const glm::vec2 c = (min + max) * 0.5f;
  // The corner centres keep the full radius while the arcs are half a pixel smaller, so the
  // straight sides move in by the same half pixel.
  const float r = radius - half;
  const int perCorner = std::max(4, CurveSegments(glm::vec2(radius)) / 4);
  // Top right, top left, bottom left, bottom right: corner k's arc starts at k quarter turns, so
  // this order must match the angles below. Both ends of each arc are added, and the gaps between
  // arcs become the straight sides.
  const glm::vec2 corners[4] = {{max.x - radius, max.y - radius}, {min.x + radius, max.y - radius},
                                {min.x + radius, min.y + radius}, {max.x - radius, min.y + radius}};
  outline_.clear();
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= perCorner; ++i) {
      const float a = 1.5707963f * (static_cast<float>(k) + static_cast<float>(i) / static_cast<float>(perCorner));
      outline_.push_back(corners[k] + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
  FillOutline(c, outline_, colour);
}

// Lays the text out in target pixels and divides by the density to return to units. Invisible
// letters still go through when their shade shows. With a shade, the drop shadow takes the
// laid-out place and the letters are shifted by the shade's face offset.
void UiPainter::Text(std::string_view utf8, float px, glm::vec2 boxMin, glm::vec2 boxSize, TextAlign align,
                     TextVAlign valign, bool wrap, const glm::vec4& colour, const TextShade* shade) {
  if (utf8.empty() || px <= 0 || (colour.a <= 0 && (!shade || shade->colour.a <= 0))) return;
  // Glyphs are rasterised at the size they take on the target, so high-density screens stay sharp.
  const float density = static_cast<float>(viewport_.y) / units_.y;
  const float targetPx = px * density;
  glyphs_.clear();
  font_->LayoutInBox(utf8, targetPx, boxMin * density, boxSize * density, align, valign, wrap, glyphs_);
  UseTexture(AtlasTexture(Font::AtlasSize(targetPx)));
  if (!shade || shade->colour.a <= 0) {
    for (const GlyphQuad& g : glyphs_) AddQuad(g.min / density, g.max / density, g.uvMin, g.uvMax, colour);
    return;
  }
  // Each copy stands where it would have been laid out by itself, whole target pixels from the
  // others (its offset rounded as the layout rounds a line's start), so all stay as sharp as the
  // face; the edge's four copies lie round `centre`, `half` away on either axis.
  const glm::vec2 face = glm::round(shade->face * density);
  // Both directions are rounded separately and may differ: an outline of 1.25 at density 2 is 2.5
  // pixels, which gives 3 up and -2 down. With no face offset the centre is then 0.5 and the half
  // span 2.5, which lead back to the whole pixels -2 and 3.
  const glm::vec2 up = glm::floor(shade->outline * density + 0.5f), down = glm::floor(-shade->outline * density + 0.5f);
  const glm::vec2 centre = face + (up + down) * 0.5f, half = glm::abs(up - down) * 0.5f;
  // How far the quad must grow to hold the shadow at offset 0 as well as the edge copies: -2 and 3
  // in that example.
  const glm::vec2 lo = glm::min(glm::vec2(0), centre - half), hi = glm::max(glm::vec2(0), centre + half);
  const glm::vec4 c = shade->colour;
  shadeBatch_.clear();
  for (const GlyphQuad& g : glyphs_) {
    const glm::vec2 size = g.max - g.min;
    // An empty glyph has nothing to draw, and its size is a divisor just below.
    if (size.x <= 0 || size.y <= 0) continue;
    const glm::vec2 k = (g.uvMax - g.uvMin) / size;  // atlas units a target pixel
    // The bounds are sorted because the atlas coordinates may run either way. The shader counts
    // samples outside them as uncovered, which keeps neighbouring glyphs in the atlas out of the
    // grown quad.
    const glm::vec4 rect(glm::min(g.uvMin, g.uvMax), glm::max(g.uvMin, g.uvMax));
    const glm::vec4 taps(centre * k, half * k);
    const glm::vec2 min = (g.min + lo) / density, max = (g.max + hi) / density;
    // The coordinates grow by the same pixels as the quad, so the glyph keeps its scale.
    const glm::vec2 uvMin = g.uvMin + lo * k, uvMax = g.uvMax + hi * k;
    const ShadeVertex a{min, uvMin, c, rect, taps}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, c, rect, taps},
        d{max, uvMax, c, rect, taps}, e{{min.x, max.y}, {uvMin.x, uvMax.y}, c, rect, taps};
    shadeBatch_.insert(shadeBatch_.end(), {a, b, d, a, d, e});
  }
  // What went before lies under the shade, and the shade under the letters.
  Flush();
  if (!shadeBatch_.empty()) {
    shade_.Use();
    DrawTriangles(shadeVao_, shadeVbo_, shadeBatch_);
    // The atlas is still the current texture, so UseTexture would see no change and leave the
    // shade program in use for the letters.
    textured_.Use();
  }
  for (const GlyphQuad& g : glyphs_)
    AddQuad((g.min + face) / density, (g.max + face) / density, g.uvMin, g.uvMax, colour);
}

// Stores the overlap with the enclosing clip, so nested content stays inside both: 0 to 100 with
// 50 to 150 leaves 50 to 100. Popping then needs no recalculation.
void UiPainter::PushClip(glm::vec2 min, glm::vec2 max) {
  glm::vec4 r(min, max);
  if (!clips_.empty()) {
    const glm::vec4& o = clips_.back();
    r = {std::max(r.x, o.x), std::max(r.y, o.y), std::min(r.z, o.z), std::min(r.w, o.w)};
  }
  Flush();
  clips_.push_back(r);
  ApplyClip();
}

// A pop with no clip left does nothing.
void UiPainter::PopClip() {
  if (clips_.empty()) return;
  Flush();
  clips_.pop_back();
  ApplyClip();
}

void UiPainter::ApplyClip() {
  if (clips_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const glm::vec4& r = clips_.back();
  const glm::vec2 k = glm::vec2(viewport_) / units_;
  // Rounds outwards, so pixels the clip covers in part are kept: 10.3 to 20.6 becomes 10 to 21.
  const int x0 = static_cast<int>(std::floor(r.x * k.x)), y0 = static_cast<int>(std::floor(r.y * k.y));
  const int x1 = static_cast<int>(std::ceil(r.z * k.x)), y1 = static_cast<int>(std::ceil(r.w * k.y));
  glEnable(GL_SCISSOR_TEST);
  // Clips that do not overlap give a negative size, which OpenGL rejects; 0 lets nothing through
  // instead.
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

}  // namespace plat::render
