/*
 * Turns UTF-8 text into textured quads. Load reads the font file and keeps its bytes, from which
 * BakedFor packs one atlas per whole pixel size on first use and caches it. LayoutLine is the
 * core: it walks a pen over one line in atlas units and scales the result to the size asked for.
 * Measure is the same walk without output, so the widths that BreakLines and LayoutInBox work with
 * agree with what is drawn. Measuring can therefore bake an atlas, which is why these methods are
 * not const.
 */
#include "platform/render/font.h"

// The library is compiled into this file only, with internal linkage; what it offers and this
// file does not call is no fault.
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace plat::render {

namespace {

// Covers first up to but not including first + count: {0x20, 0x5F} is 0x20 … 0x7E. The position in
// kRanges is also the index into Baked::chars, so both must keep the same order.
struct Range {
  char32_t first;
  int count;
};
// Latin text with its accents, typographic punctuation, arrows and a few symbols.
constexpr Range kRanges[] = {{0x20, 0x5F}, {0xA0, 0x1E0}, {0x2010, 0x18}, {0x2030, 0x10}, {0x20AC, 1},
                             {0x2190, 4},  {0x2605, 2},   {0x2665, 1},    {0x25A0, 2},    {0xFFFD, 1}};

constexpr int kMinAtlasSize = 6;
constexpr int kMaxAtlasSize = 160;

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  // Each character uses up at least one byte, so the byte count is always enough.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a character,
    // such as a stray continuation byte. For C3 A9 the length is 2, the lead gives 3, and 3 × 64 +
    // 0x29 = 0xE9, "é".
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMinOf[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMinOf holds the smallest value that needs each length: C0 80 decodes to 0, below 0x80, and
    // is refused.
    if (!ok || c < kMinOf[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, whatever length the lead promised, so good characters behind it
      // survive: E2 41 42 gives U+FFFD, "A", "B".
      ++i;
      continue;
    }
    out.push_back(c);
    i += len;
  }
  return out;
}

struct Font::Info {
  // stb_truetype keeps a pointer into file_, so those bytes must neither move nor change while the
  // font lives.
  stbtt_fontinfo font;
  int ascent = 0, descent = 0, lineGap = 0;  // font units
};

struct Font::Baked {
  Atlas atlas;
  std::vector<std::vector<stbtt_packedchar>> chars;  // one list per range
  // The pointer leads into chars and stays good as long as this Baked; nullptr means that no range
  // covers c.
  const stbtt_packedchar* Find(char32_t c) const {
    for (size_t r = 0; r < std::size(kRanges); ++r)
      if (c >= kRanges[r].first && c < kRanges[r].first + static_cast<char32_t>(kRanges[r].count))
        return &chars[r][c - kRanges[r].first];
    return nullptr;
  }
};

std::unique_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "the font " + path + " cannot be read";
    return nullptr;
  }
  // The constructor is private, out of reach of std::make_unique.
  std::unique_ptr<Font> f(new Font());
  f->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  f->info_ = std::make_unique<Info>();
  // An empty file has no bytes to look at, so it counts as no font without asking the library.
  const int offset = f->file_.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->file_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f->info_->font, f->file_.data(), offset)) {
    if (error) *error = path + " is no TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&f->info_->font, &f->info_->ascent, &f->info_->descent, &f->info_->lineGap);
  return f;
}

// Defined here because Info and Baked are incomplete types in the header, and unique_ptr needs
// them whole to delete them.
Font::~Font() = default;

int Font::AtlasSize(float pixelSize) {
  return std::clamp(static_cast<int>(std::lround(pixelSize)), kMinAtlasSize, kMaxAtlasSize);
}

Font::Baked& Font::BakedFor(int size) {
  auto it = baked_.find(size);
  if (it != baked_.end()) return *it->second;
  auto b = std::make_unique<Baked>();
  b->atlas.pixelSize = size;
  // Small sizes get twice the horizontal resolution, since glyphs there land between whole pixels.
  const int oversample = size < 40 ? 2 : 1;
  int side = 256;
  for (;; side *= 2) {
    b->atlas.width = b->atlas.height = side;
    // Every attempt starts from a blank atlas and fresh glyph lists, as a failed one leaves them
    // partly filled.
    b->atlas.coverage.assign(static_cast<size_t>(side) * side, 0);
    b->chars.assign(std::size(kRanges), {});
    std::vector<stbtt_pack_range> ranges;
    for (size_t r = 0; r < std::size(kRanges); ++r) {
      b->chars[r].resize(kRanges[r].count);
      stbtt_pack_range pr{};
      pr.font_size = static_cast<float>(size);
      pr.first_unicode_codepoint_in_range = static_cast<int>(kRanges[r].first);
      pr.num_chars = kRanges[r].count;
      // The list has its final size by now; resizing it later would leave this pointer dangling.
      pr.chardata_for_range = b->chars[r].data();
      ranges.push_back(pr);
    }
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows; the padding of 1 keeps neighbouring glyphs out of each
    // other's filtered edges.
    if (!stbtt_PackBegin(&pc, b->atlas.coverage.data(), side, side, 0, 1, nullptr)) continue;
    stbtt_PackSetOversampling(&pc, oversample, 1);
    const int ok = stbtt_PackFontRanges(&pc, file_.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pc);
    if (ok || side >= 4096) break;  // at 4096 a few missing glyphs beat no text at all
  }
  // The Baked lives on the heap, so this reference outlasts the move into the map and the later
  // baking of other sizes.
  auto& ref = *b;
  baked_.emplace(size, std::move(b));
  return ref;
}

const Font::Atlas& Font::AtlasFor(int pixelSize) { return BakedFor(AtlasSize(static_cast<float>(pixelSize))).atlas; }

// Glyph 0 is the font's "missing" glyph. This asks the font, not the atlas: a character can lie in
// a range and still have no glyph.
bool Font::Has(char32_t c) const { return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c)) != 0; }

float Font::Ascent(float px) const { return info_->ascent * stbtt_ScaleForPixelHeight(&info_->font, px); }
// Font files give the descent as a negative number. With ascent 1900 and descent −500, 24 px
// scales by 0.01: 19 above and 5 below the baseline, together the 24 asked for.
float Font::Descent(float px) const { return -info_->descent * stbtt_ScaleForPixelHeight(&info_->font, px); }
float Font::LineHeight(float px) const {
  return (info_->ascent - info_->descent + info_->lineGap) * stbtt_ScaleForPixelHeight(&info_->font, px);
}

float Font::Measure(std::u32string_view line, float px) { return LayoutLine(line, px, {0, 0}, nullptr); }

float Font::LayoutLine(std::u32string_view line, float px, glm::vec2 origin, std::vector<GlyphQuad>* out) {
  const int size = AtlasSize(px);
  Baked& b = BakedFor(size);
  // Makes up for rounding and clamping: 320 px uses the 160 atlas at scale 2.
  const float scale = px / static_cast<float>(size);
  const stbtt_packedchar* fallback = b.Find(U'?');
  float penX = 0, penY = 0;  // atlas units
  for (char32_t c : line) {
    const stbtt_packedchar* pc = Has(c) ? b.Find(c) : nullptr;
    if (!pc) pc = fallback;
    if (!pc) continue;
    stbtt_aligned_quad q;
    // One packed char handed over as a list of one; the pen moves by its advance.
    stbtt_GetPackedQuad(pc, b.atlas.width, b.atlas.height, 0, &penX, &penY, &q, 0);
    const bool blank = pc->x1 <= pc->x0 || pc->y1 <= pc->y0;  // a space: it only moves the pen
    if (out && !blank) {
      GlyphQuad g;
      // stb's y grows downwards and ours upwards, so its lower edge y1 becomes min.y and takes t1
      // along. With the baseline at 100, y0 = −10 and y1 = 2 give 98 … 110 at scale 1.
      g.min = {origin.x + q.x0 * scale, origin.y - q.y1 * scale};
      g.max = {origin.x + q.x1 * scale, origin.y - q.y0 * scale};
      g.uvMin = {q.s0, q.t1};
      g.uvMax = {q.s1, q.t0};
      out->push_back(g);
    }
  }
  return penX * scale;
}

// Always returns at least one line, if an empty one; "a\n" gives "a" and "".
std::vector<std::u32string> Font::BreakLines(std::u32string_view text, float px, float maxWidth) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find(U'\n', start);
    std::u32string_view para = text.substr(start, nl == std::u32string_view::npos ? std::u32string_view::npos : nl - start);
    if (maxWidth <= 0 || Measure(para, px) <= maxWidth) {
      lines.emplace_back(para);
    } else {
      // Greedy: take words while they fit; a word wider than the whole line is cut by letters.
      std::u32string cur;
      size_t i = 0;
      while (i < para.size()) {
        size_t j = i;
        while (j < para.size() && para[j] != U' ') ++j;
        std::u32string_view word = para.substr(i, j - i);
        std::u32string trial = cur.empty() ? std::u32string(word) : cur + U' ' + std::u32string(word);
        if (Measure(trial, px) <= maxWidth) {
          cur = std::move(trial);
        } else if (!cur.empty() && Measure(word, px) <= maxWidth) {
          lines.push_back(cur);
          cur = std::u32string(word);
        } else {
          if (!cur.empty()) {
            lines.push_back(cur);
            cur.clear();
          }
          for (char32_t c : word) {
            std::u32string t = cur + c;
            // A lone letter is taken even when it is too wide, or an empty line would be pushed
            // before it. Where three letters fit, "abcdefgh" gives "abc" and "def", while "gh"
            // stays in cur for the next word to join.
            if (!cur.empty() && Measure(t, px) > maxWidth) {
              lines.push_back(cur);
              cur = std::u32string(1, c);
            } else {
              cur = std::move(t);
            }
          }
        }
        // Steps over the space, so one at a line break is dropped.
        i = j < para.size() ? j + 1 : j;
      }
      lines.push_back(cur);
    }
    if (nl == std::u32string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

void Font::LayoutInBox(std::string_view utf8, float px, glm::vec2 boxMin, glm::vec2 boxSize, TextAlign align,
                       TextVAlign valign, bool wrap, std::vector<GlyphQuad>& out) {
  if (px <= 0) return;
  const std::u32string text = DecodeUtf8(utf8);
  const auto lines = BreakLines(text, px, wrap ? boxSize.x : 0);
  const float lineH = LineHeight(px);
  // BreakLines never returns an empty list, so size() − 1 cannot wrap round.
  const float blockH = Ascent(px) + Descent(px) + lineH * static_cast<float>(lines.size() - 1);
  const float top = boxMin.y + boxSize.y;
  float firstBaseline;
  // For a box from 0 to 100, ascent 19, descent 5, line height 25 and two lines, blockH is 49: the
  // first baseline is 81 at the top, 30 at the bottom and 55.5 in the middle.
  switch (valign) {
    case TextVAlign::Top: firstBaseline = top - Ascent(px); break;
    case TextVAlign::Bottom: firstBaseline = boxMin.y + blockH - Ascent(px); break;
    default: firstBaseline = top - (boxSize.y - blockH) * 0.5f - Ascent(px); break;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const float w = Measure(lines[i], px);
    float x = boxMin.x;
    if (align == TextAlign::Centre) x += (boxSize.x - w) * 0.5f;
    else if (align == TextAlign::Right) x += boxSize.x - w;
    const float y = firstBaseline - lineH * static_cast<float>(i);
    // Whole pixels keep small text crisp.
    LayoutLine(lines[i], px, {std::round(x), std::round(y)}, &out);
  }
}

}  // namespace plat::render
