// The renderer's building blocks that need no display: primitive meshes and text layout.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/meshes.h"

namespace {

using plat::MeshShape;
using plat::render::MeshData;

// One row of the shape table: what to build and what CheckShape expects of it at every level of
// detail.
struct ShapeCase {
  // Ends the test's name, as in Primitives/Shapes.HaveTheirSizeFaceOutwardAndCloseUp/capsule, so
  // it may hold only letters, digits and underscores.
  const char* name;
  MeshShape shape;
  glm::vec3 size;  // extent of the bounding box
  // True if each edge must join exactly two triangles; the flat plane has a rim, so it is false
  // there.
  bool closed;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

// Checks size and normals over the vertices first, then direction and edges over the triangles. A
// failed ASSERT leaves only this function, so the caller's loop goes on to the next detail.
void CheckShape(const ShapeCase& c, const MeshData& m) {
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // Starts inside out, so the first vertex sets both corners.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  EXPECT_NEAR(hi.x - lo.x, c.size.x, 1e-3f);
  EXPECT_NEAR(hi.y - lo.y, c.size.y, 1e-3f);
  EXPECT_NEAR(hi.z - lo.z, c.size.z, 1e-3f);
  EXPECT_NEAR(glm::length((hi + lo) * 0.5f), 0.0f, 1e-3f) << "centred";

  // Edges between welded positions (seams repeat vertices with other normals).
  auto key = [](glm::vec3 p) {
    // Rounds to steps of 0.0001, so 0.5 and 0.50001 both give 5000 and count as one position.
    return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
  };
  using Key = decltype(key(glm::vec3()));
  std::map<std::pair<Key, Key>, int> edges;
  int faces = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const auto& a = m.vertices.at(m.indices[i]);
    const auto& b = m.vertices.at(m.indices[i + 1]);
    const auto& d = m.vertices.at(m.indices[i + 2]);
    const glm::vec3 n = glm::cross(b.position - a.position, d.position - a.position);
    // A triangle with two equal corners has no direction, and would count its one real edge twice,
    // upsetting the tally below.
    if (glm::length(n) < 1e-7f) continue;  // the point of a pole
    ++faces;
    EXPECT_GT(glm::dot(n, a.normal + b.normal + d.normal), 0) << c.name << " triangle " << i / 3 << " faces inward";
    const Key ka = key(a.position), kb = key(b.position), kd = key(d.position);
    // Neighbouring triangles run along a shared edge in opposite directions; ordering the two ends
    // makes both count under one key.
    for (auto [p, q] : {std::pair{ka, kb}, std::pair{kb, kd}, std::pair{kd, ka}}) ++edges[std::minmax(p, q)];
  }
  EXPECT_GT(faces, 0);
  if (c.closed) {
    // A count of 1 is the rim of a hole; 3 or more means surfaces meet where they should not.
    for (const auto& [e, n] : edges) ASSERT_EQ(n, 2) << c.name << " has an open or overused edge";
  }
}

// Sizes match the colliders; every triangle faces the way its vertex normals point (outward), so
// face culling keeps the outside; closed shapes have no holes (each edge joins two triangles);
// at every level of detail.
TEST_P(Shapes, HaveTheirSizeFaceOutwardAndCloseUp) {
  const ShapeCase& c = GetParam();
  for (int detail = 0; detail < static_cast<int>(plat::render::kShapeSlices.size()); ++detail) {
    SCOPED_TRACE("detail " + std::to_string(detail));
    CheckShape(c, plat::render::BuildShape(c.shape, detail));
  }
}

INSTANTIATE_TEST_SUITE_P(Primitives, Shapes,
                         ::testing::Values(ShapeCase{"box", MeshShape::Box, {1, 1, 1}, true},
                                           ShapeCase{"sphere", MeshShape::Sphere, {1, 1, 1}, true},
                                           ShapeCase{"capsule", MeshShape::Capsule, {1, 2, 1}, true},
                                           ShapeCase{"cylinder", MeshShape::Cylinder, {1, 2, 1}, true},
                                           ShapeCase{"plane", MeshShape::Plane, {10, 0, 10}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small round shape gets the coarsest outline that keeps within half a pixel of the true
// circle; the levels only get finer as the shape grows on screen.
TEST(Shapes, DetailFollowsTheSizeOnScreen) {
  const auto& slices = plat::render::kShapeSlices;
  const int finest = static_cast<int>(slices.size()) - 1;
  EXPECT_EQ(plat::render::DetailForRadius(2), 0);
  EXPECT_EQ(plat::render::DetailForRadius(500), finest);
  int last = 0;
  // Radii grow by a tenth per step, so the sweep passes closely over the sizes where the level
  // changes.
  for (float px = 0.5f; px < 400; px *= 1.1f) {
    const int d = plat::render::DetailForRadius(px);
    ASSERT_GE(d, last) << px << " pixels";
    last = d;
    // The widest gap between a circle of radius px and the straight sides of its outline. At
    // radius 100, 32 slices stray 0.48 pixels and 16 stray 1.92, so 32 would do and 16 would not.
    auto strays = [&](int level) { return px * (1 - std::cos(3.14159265f / static_cast<float>(slices[level]))); };
    // The finest level is exempt: a large enough shape strays further, with no finer level to turn
    // to.
    if (d < finest) {
      EXPECT_LE(strays(d), 0.5f) << px;
    }
    if (d > 0) {
      EXPECT_GT(strays(d - 1), 0.5f) << px << " pixels would do with a coarser level";
    }
  }
}

TEST(Surfaces, DiscAndGridFaceUp) {
  for (const MeshData& m : {plat::render::BuildDisc(16), plat::render::BuildGrid(4), plat::render::BuildGrid(8, 0.4f)}) {
    ASSERT_FALSE(m.indices.empty());
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                      d = m.vertices[m.indices[i + 2]].position;
      // With this winding an upward face has a positive y: a (0,0,0), b (0,0,1), d (1,0,0) gives
      // +1.
      EXPECT_GT(glm::cross(b - a, d - a).y, 0);
    }
  }
  // Sixteen cells of two triangles each, six indices a cell: 96.
  EXPECT_EQ(plat::render::BuildGrid(4).indices.size(), 4u * 4u * 6u);
}

// The water's grid keeps its square and its order of rows; its cells are narrow at the middle
// and wide at the edges.
TEST(Surfaces, GridCellsWidenTowardsTheEdges) {
  const int n = 8;
  const MeshData m = plat::render::BuildGrid(n, 0.4f);
  ASSERT_EQ(m.vertices.size(), static_cast<size_t>((n + 1) * (n + 1)));
  std::vector<float> xs;
  // The first n + 1 vertices are one row, with x rising.
  for (int i = 0; i <= n; ++i) xs.push_back(m.vertices[static_cast<size_t>(i)].position.x);
  EXPECT_FLOAT_EQ(xs.front(), -0.5f);
  EXPECT_FLOAT_EQ(xs.back(), 0.5f);
  EXPECT_NEAR(xs[n / 2], 0.0f, 1e-6f);
  for (int i = 0; i < n; ++i) EXPECT_GT(xs[i + 1], xs[i]);
  // An even cell would be 0.125 wide, so the one beside the middle must stay under 0.0625 and the
  // last one exceed 0.1875.
  const float even = 1.0f / n;
  EXPECT_LT(xs[n / 2 + 1] - xs[n / 2], 0.5f * even);
  EXPECT_GT(xs[n] - xs[n - 1], 1.5f * even);
  // Vertex 72 of 81 starts the last row.
  EXPECT_NEAR(m.vertices[static_cast<size_t>(n * (n + 1))].position.z, 0.5f, 1e-6f) << "rows run the same way";
}

// Cut into patches (the last ones narrower when the side does not divide), the grid keeps every
// triangle once, and each patch's run of indices holds only triangles inside its corners.
TEST(Surfaces, GridPatchesHoldEachTriangleOnceInsideTheirCorners) {
  const MeshData whole = plat::render::BuildGrid(10, 0.4f);
  std::vector<plat::render::GridPatch> patches;
  const MeshData cut = plat::render::BuildGrid(10, 0.4f, 4, &patches);
  ASSERT_EQ(patches.size(), 9u);  // 4 + 4 + 2 cells each way
  std::multiset<std::array<uint32_t, 3>> expected, seen;
  for (size_t i = 0; i < whole.indices.size(); i += 3)
    expected.insert({whole.indices[i], whole.indices[i + 1], whole.indices[i + 2]});
  uint32_t next = 0;
  for (const plat::render::GridPatch& p : patches) {
    EXPECT_EQ(p.firstIndex, next) << "patches follow each other";
    next += p.indexCount;
    for (uint32_t i = p.firstIndex; i < p.firstIndex + p.indexCount; i += 3) {
      seen.insert({cut.indices[i], cut.indices[i + 1], cut.indices[i + 2]});
      for (uint32_t k = i; k < i + 3; ++k) {
        const glm::vec3 v = cut.vertices[cut.indices[k]].position;
        EXPECT_TRUE(v.x >= p.min.x && v.x <= p.max.x && v.z >= p.min.y && v.z <= p.max.y);
      }
    }
  }
  EXPECT_EQ(next, cut.indices.size());
  EXPECT_EQ(seen, expected);
}

// In these cases each bad byte gives its own U+FFFD, so the three bytes of a surrogate become
// three, and good text after a bad byte survives.
TEST(Utf8, MalformedBytesBecomeReplacementAndDecodingGoesOn) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // The euro's bytes are split from the "5" because a \x escape swallows every hex digit after it.
  const Case cases[] = {
      {"Pip", U"Pip"},
      {"caf\xC3\xA9", U"caf\u00E9"},
      {"\xE2\x82\xAC" "5", U"\u20AC5"},
      {"\xF0\x9F\x99\x82", U"\U0001F642"},
      {"a\xFFz", U"a\uFFFDz"},
      {"\xC3", U"\uFFFD"},              // cut in the middle of a character
      {"\xC0\xAF", U"\uFFFD\uFFFD"},    // overlong slash
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a lone surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(plat::render::DecodeUtf8(c.in), c.out) << c.in;
}

class FontTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, so the tests use the font without checking it.
  void SetUp() override {
    std::string error;
    font = plat::render::Font::Load(plat::render::kDefaultFontPath, &error);
    ASSERT_TRUE(font) << error;
  }
  std::unique_ptr<plat::render::Font> font;
};

TEST_F(FontTest, MissingOrBrokenFontFilesAreRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(plat::render::Font::Load("/no/such/font.ttf", &error));
  EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
  // Cleared so that the second reason cannot be left over from the first; the next file exists but
  // is JSON, not a font.
  error.clear();
  EXPECT_FALSE(plat::render::Font::Load(BRAWLER_ASSETS_DIR "/Scenes/Game.json", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(FontTest, WidthsGrowWithTextAndSize) {
  const float narrow = font->Measure(U"iiii", 24), wide = font->Measure(U"WWWW", 24);
  EXPECT_GT(narrow, 0);
  EXPECT_GT(wide, narrow * 2);
  EXPECT_NEAR(font->Measure(U"Knock out!", 48), 2 * font->Measure(U"Knock out!", 24), 3.0f);
  // Beyond the largest atlas the text is scaled, not cut.
  EXPECT_NEAR(font->Measure(U"Win", 320), 2 * font->Measure(U"Win", 160), 2.0f);
  EXPECT_GT(font->LineHeight(24), font->Ascent(24));
  // A character the font lacks is drawn as a question mark.
  EXPECT_FLOAT_EQ(font->Measure(U"\u4E00", 24), font->Measure(U"?", 24));
}

TEST_F(FontTest, LinesBreakAtNewlinesBetweenWordsAndInsideOverlongWords) {
  const float px = 20;
  // One pixel of slack lets the first two words fit while a third does not; the space at the break
  // belongs to neither line.
  const float w = font->Measure(U"Bouncy Bean", px) + 1;
  auto lines = font->BreakLines(U"Bouncy Bean Sleepy Otter", px, w);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], U"Bouncy Bean");
  EXPECT_EQ(lines[1], U"Sleepy Otter");
  // Width 0 sets no limit: only the newline breaks, and the words stay whole.
  lines = font->BreakLines(U"one\ntwo", px, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], U"two");
  // Room for two letters a line, so five break into WW, WW and W.
  const float tiny = font->Measure(U"WW", px) + 0.5f;
  lines = font->BreakLines(U"WWWWW", px, tiny);
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& l : lines) EXPECT_LE(font->Measure(l, px), tiny);
}

TEST_F(FontTest, BoxLayoutPlacesGlyphsByAlignment) {
  using plat::render::TextAlign;
  using plat::render::TextVAlign;
  const glm::vec2 boxMin(100, 50), boxSize(300, 80);
  // Lays the text out and returns the corners of the box around its glyphs, for comparison with
  // the box asked for.
  auto bounds = [&](TextAlign a, TextVAlign v) {
    std::vector<plat::render::GlyphQuad> q;
    font->LayoutInBox("Gold 300", 24, boxMin, boxSize, a, v, false, q);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto& g : q) {
      lo = glm::min(lo, g.min);
      hi = glm::max(hi, g.max);
      EXPECT_LT(g.uvMin.x, g.uvMax.x);
    }
    EXPECT_EQ(q.size(), 7u);  // the space has no quad
    return std::pair{lo, hi};
  };
  // Here y grows upward, so top alignment puts the highest glyph edge just under 50 + 80 = 130.
  auto [l0, l1] = bounds(TextAlign::Left, TextVAlign::Top);
  EXPECT_NEAR(l0.x, boxMin.x, 4);
  EXPECT_LE(l1.y, boxMin.y + boxSize.y + 0.5f);
  EXPECT_GT(l1.y, boxMin.y + boxSize.y - 10);
  auto [c0, c1] = bounds(TextAlign::Centre, TextVAlign::Middle);
  EXPECT_NEAR((c0.x + c1.x) / 2, boxMin.x + boxSize.x / 2, 3);
  EXPECT_NEAR((c0.y + c1.y) / 2, boxMin.y + boxSize.y / 2, 5);
  auto [r0, r1] = bounds(TextAlign::Right, TextVAlign::Bottom);
  EXPECT_NEAR(r1.x, boxMin.x + boxSize.x, 4);
  // The lower limit leaves room for the font's descent below the box's edge at 50.
  EXPECT_GE(r0.y, boxMin.y - 0.5f - font->Descent(24));
  EXPECT_LT(r0.y, boxMin.y + 8);
}

}  // namespace
