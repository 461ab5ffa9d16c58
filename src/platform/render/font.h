// Text for the interface: a TrueType font rasterised by stb_truetype into one coverage atlas per
// pixel size (made the first time that size is asked for), and the layout of a text into glyph
// quads in screen pixels (y up): lines broken at newlines and, given a width, between words.
// Characters the atlas lacks are drawn as "?". No OpenGL here; the renderer uploads the atlases.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::render {

// The font the game uses unless told otherwise (Debian's fonts-dejavu-core).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Decodes UTF-8; a malformed byte becomes U+FFFD and decoding goes on after it.
std::u32string DecodeUtf8(std::string_view text);

struct GlyphQuad {
  glm::vec2 min, max;      // pixels, bottom-left and top-right corners
  glm::vec2 uvMin, uvMax;  // atlas coordinates matching min and max
};

enum class TextAlign { Left, Centre, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Font {
 public:
  // nullptr, with the reason in `error`, when the file is missing or is no font.
  static std::unique_ptr<Font> Load(const std::string& path, std::string* error);
  ~Font();

  struct Atlas {
    int pixelSize = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;  // width × height bytes, top row first
  };
  // The atlas for a pixel size (clamped to 6 … 160; bigger text is scaled up from 160).
  const Atlas& AtlasFor(int pixelSize);
  static int AtlasSize(float pixelSize);

  // Distances from the baseline for a pixel size: ascent above it, descent below it (positive),
  // and the distance between the baselines of two lines.
  float Ascent(float pixelSize) const;
  float Descent(float pixelSize) const;
  float LineHeight(float pixelSize) const;

  // Width in pixels of one line of text (newlines are not looked at).
  float Measure(std::u32string_view line, float pixelSize);
  // Breaks a text into lines: at each newline, and where a line would pass `maxWidth` pixels
  // (when above 0) between words, or inside a word that is wider than the whole width.
  std::vector<std::u32string> BreakLines(std::u32string_view text, float pixelSize, float maxWidth);
  // Quads of one line whose baseline starts at `origin`; returns the pen advance.
  float LayoutLine(std::u32string_view line, float pixelSize, glm::vec2 origin, std::vector<GlyphQuad>* out);
  // Quads of a whole text placed in a box (pixels, bottom-left corner `boxMin`, size `boxSize`),
  // wrapped to the box's width when `wrap` is set.
  void LayoutInBox(std::string_view utf8, float pixelSize, glm::vec2 boxMin, glm::vec2 boxSize, TextAlign align,
                   TextVAlign valign, bool wrap, std::vector<GlyphQuad>& out);

 private:
  Font() = default;
  struct Baked;
  Baked& BakedFor(int atlasSize);
  bool Has(char32_t c) const;

  std::vector<uint8_t> file_;
  struct Info;
  std::unique_ptr<Info> info_;
  std::map<int, std::unique_ptr<Baked>> baked_;
};

}  // namespace plat::render
