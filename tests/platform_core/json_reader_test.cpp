// The JSON reader behind templates and designer values: it gives the values a strict reader
// gives, refuses what a strict reader refuses, and names the line and column of a fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene/json_reader.h"

namespace {

using Json = nlohmann::json;

// The reader's value must equal the library parser's, down to the kind of each number.
void ExpectSameAsLibrary(const std::string& text, const std::string& what) {
  std::string error;
  const auto ours = plat::ReadJson(text, error);
  ASSERT_TRUE(ours) << what << ": " << error;
  const Json theirs = Json::parse(text);
  EXPECT_EQ(*ours, theirs) << what;
  // Equality lets 1 and 1u and 1.0 meet; the dump tells them apart (and shows the fractions).
  EXPECT_EQ(ours->dump(), theirs.dump()) << what;
}

TEST(JsonReader, EveryShippedJsonFileReadsAsTheLibraryReadsIt) {
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(BRAWLER_ASSETS_DIR)) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    ExpectSameAsLibrary(ss.str(), e.path().string());
    ++files;
  }
  EXPECT_GT(files, 0) << "no JSON under " << BRAWLER_ASSETS_DIR;
}

TEST(JsonReader, NumbersStringsAndNestingMatchTheLibrary) {
  const char* cases[] = {
      "0",
      "-0",
      "7",
      "-7",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "0.1",
      "-2.5e-3",
      "1E+2",
      "1e-400",
      "4.9e-324",
      "123456789012345678901234567890",
      "0.30000000000000004",
      R"("plain")",
      R"("\"\\\/\b\f\n\r\t")",
      R"("\u00e9\u20AC\ud83d\ude00")",
      "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
      R"({"a":{"x":1},"b":{"x":[2]}})",
      R"({"b":[],"a":{},"c":[[],[{}]]})",
      " \t\r\n[ 1 , true , false , null , \"x\" ] \n",
      // Runs of spaces longer and shorter than a word, broken by tabs and line ends, to the end.
      "[1,                 \t   2 ,\n\n          \r\n 3]        ",
      "{\"a\":       {\"b\":               [ ]}}         ",
      "\xEF\xBB\xBF{\"bom\":1}",
      R"([{"name":"A","children":[{"name":"B","position":[0.5,-1,2e1]}]}])",
  };
  for (const char* c : cases) ExpectSameAsLibrary(c, c);
  // Nesting right up to the limit is read.
  const size_t pairs = plat::kMaxJsonDepth / 2;
  std::string deep;
  for (size_t i = 0; i < pairs; ++i) deep += "{\"c\":[";
  deep += "1";
  for (size_t i = 0; i < pairs; ++i) deep += "]}";
  ExpectSameAsLibrary(deep, "nesting at the limit");
}

// Beyond what a strict reader refuses: nesting past the limit (refused before anything walks the
// value, so a 200,000-level file cannot exhaust a stack later) and a key given twice.
TEST(JsonReader, RefusesDeepNestingAndRepeatedKeysQuotingLittle) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string longKey(100000, 'k');
  const Case cases[] = {
      {std::string(200000, '[') + std::string(200000, ']'),
       "line 1, column " + std::to_string(plat::kMaxJsonDepth + 1) + ": lists and objects nest deeper than the limit"},
      {std::string(plat::kMaxJsonDepth + 1, '[') + std::string(plat::kMaxJsonDepth + 1, ']'),
       "nest deeper than the limit"},
      {"{\n  \"mass\": 1,\n  \"mass\": 2\n}", "line 3, column 3: the key \"mass\" is given twice in one object"},
      {R"({"a":{"x":1,"y":2,"x":3}})", "line 1, column 19: the key \"x\" is given twice"},
      {"{\"" + longKey + "\":1,\"" + longKey + "\":2}", "the key \"" + std::string(40, 'k') + "...\" is given twice"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(plat::ReadJson(c.text, error)) << c.text.substr(0, 60);
    EXPECT_NE(error.find(c.message), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 200u) << "a message quotes a short excerpt only";
  }
}

TEST(JsonReader, RefusesWhatTheLibraryRefusesNamingLineAndColumn) {
  struct Case {
    const char* text;
    const char* where;  // "line L, column C" of the fault
  };
  const Case cases[] = {
      {"", "line 1, column 1"},
      {"{\n  \"name\": \"Enemy\",,\n}", "line 2, column 19"},
      {"{\"a\":1,}", "line 1, column 8"},
      {"[1,]", "line 1, column 4"},
      {"[1 2]", "line 1, column 4"},
      {"{\"a\" 1}", "line 1, column 6"},
      {"{a:1}", "line 1, column 2"},
      {"[01]", "line 1, column 3"},
      {"[1.]", "line 1, column 4"},
      {"[.5]", "line 1, column 2"},
      {"[-]", "line 1, column 3"},
      {"[1e]", "line 1, column 4"},
      {"[tru]", "line 1, column 2"},
      {"[1]\n x", "line 2, column 2"},
      {"\"open", "line 1, column 6"},
      {"\"tab\there\"", "line 1, column 5"},
      {R"("\x")", "line 1, column 3"},
      {R"("\u12G4")", "line 1, column 6"},
      {R"("\udc00")", "line 1, column 8"},
      {R"("\ud800x")", "line 1, column 8"},
      {R"("\ud800\u0041")", "line 1, column 14"},
      {"\"\xC0\xAF\"", "line 1, column 2"},
      {"\"\xE0\x80\xAF\"", "line 1, column 2"},
      {"\"\xED\xA0\x80\"", "line 1, column 2"},
      {"\"\xF4\x90\x80\x80\"", "line 1, column 2"},
      {"\"\xFF\"", "line 1, column 2"},
      {"\xEF\xBB\xBE{}", "line 1, column 1"},
      {"[", "line 1, column 2"},
      {"[0,\n 1e400]", "line 2, column 2"},
      {"-1e400", "line 1, column 1"},
      {"{\"a\":            x}", "line 1, column 18"},
      {"[1,\n\t        ]", "line 2, column 10"},
      {"[1]                x", "line 1, column 20"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(plat::ReadJson(c.text, error)) << c.text;
    EXPECT_FALSE(Json::accept(c.text)) << c.text << ": the library takes it, so should we";
    EXPECT_NE(error.find(std::string("parse error at ") + c.where + ": "), std::string::npos) << c.text << ": " << error;
  }
}

}  // namespace
