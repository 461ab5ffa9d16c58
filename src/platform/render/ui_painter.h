// The interface pass: flat quads and text in screen pixels (origin bottom-left, y up), batched
// into few draw calls, with optional clipping rectangles. It needs a current OpenGL context.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/gl_objects.h"

namespace plat::render {

// A dark edge and drop shadow under a text, in interface units: the letters stand at `face` from
// the text's box, the drop shadow at the box itself, and four edge copies of the letters at
// `outline` diagonally round the face, all in `colour`.
struct TextShade {
  glm::vec4 colour;
  glm::vec2 face;
  glm::vec2 outline;
};

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // Builds the program and buffers and loads the font; false with the reason in `error`.
  bool Init(const std::string& fontPath, std::string* error);

  // Starts a pass over a target of `viewport` pixels whose interface coordinates run over
  // `units` (the canvas's screen size: the same as the viewport unless they disagree).
  void Begin(glm::ivec2 viewport, glm::vec2 units);
  void End();
  // Lets other drawing in between (a model view) and picks the pass up again where it was,
  // clipping included.
  void Suspend();
  void Resume();

  // A solid rectangle from `min` to `max`.
  void FillRect(glm::vec2 min, glm::vec2 max, const glm::vec4& colour);
  // A rectangle filled left to right up to `amount` (0 … 1) of its width.
  void FillRectHorizontal(glm::vec2 min, glm::vec2 max, float amount, const glm::vec4& colour);
  // A rectangle filled round its centre, clockwise from the bottom, up to `amount` of a turn.
  void FillRadial(glm::vec2 min, glm::vec2 max, float amount, const glm::vec4& colour);
  // Smooth-edged shapes filling the box from `min` to `max`: their edges fade over one pixel of
  // the target, so curves and rings show no steps.
  void FillEllipse(glm::vec2 min, glm::vec2 max, const glm::vec4& colour);
  // A ring whose width is `thickness` (a fraction of the radius) inside the ellipse of the box.
  void FillRing(glm::vec2 min, glm::vec2 max, float thickness, const glm::vec4& colour);
  void FillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& colour);
  // Text laid out in a box (see Font::LayoutInBox), with its shade under it when given: the shade
  // is one layer whose pixels gather the atlas at every offset, then the letters go over it.
  void Text(std::string_view utf8, float pixelSize, glm::vec2 boxMin, glm::vec2 boxSize, TextAlign align,
            TextVAlign valign, bool wrap, const glm::vec4& colour, const TextShade* shade = nullptr);

  // Clipping: drawing stays inside the intersection of the rectangles pushed.
  void PushClip(glm::vec2 min, glm::vec2 max);
  void PopClip();
  // The clipping rectangle in force (min.x, min.y, max.x, max.y in units); false when none.
  bool CurrentClip(glm::vec4& clip) const {
    if (clips_.empty()) return false;
    clip = clips_.back();
    return true;
  }

  Font* font() { return font_.get(); }

 private:
  struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 colour;
  };
  // A shade layer's corner: besides the quad's own, the glyph's atlas rectangle (samples outside
  // it see nothing), the edge's centre and half its span, in atlas coordinates.
  struct ShadeVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 colour;
    glm::vec4 rect;
    glm::vec4 taps;
  };
  void Flush();
  void UseTexture(uint32_t texture);
  uint32_t AtlasTexture(int atlasSize);
  void ApplyClip();
  // The painter's drawing state: viewport, blending, programs, the current texture and clip.
  void ApplyState();
  void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& colour);
  // Fills the closed convex outline (ordered round `centre`) and fades a fringe outside it.
  void FillOutline(glm::vec2 centre, const std::vector<glm::vec2>& outline, const glm::vec4& colour);
  // A band between two outlines of the same length, with fringes outside both.
  void FillBand(glm::vec2 centre, const std::vector<glm::vec2>& outer, const std::vector<glm::vec2>& inner,
                const glm::vec4& colour);
  void Fringe(glm::vec2 centre, const std::vector<glm::vec2>& edge, float outward, const glm::vec4& colour);
  float PixelInUnits() const;
  int CurveSegments(glm::vec2 radius) const;
  std::vector<glm::vec2> outline_, inner_;

  Program plain_, textured_, shade_;  // shapes in plain colours; glyphs from an atlas; shade layers
  std::unique_ptr<Font> font_;
  uint32_t vao_ = 0, vbo_ = 0, shadeVao_ = 0, shadeVbo_ = 0;
  std::vector<UiVertex> batch_;
  std::vector<ShadeVertex> shadeBatch_;
  uint32_t currentTexture_ = 0;  // 0: plain quads
  std::map<int, uint32_t> atlasTextures_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<glm::vec4> clips_;  // min.x, min.y, max.x, max.y in units
  glm::ivec2 viewport_{1};
  glm::vec2 units_{1};
};

}  // namespace plat::render
