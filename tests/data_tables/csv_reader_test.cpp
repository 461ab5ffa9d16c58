// The table text dialect: line endings, the end of a table, quoted cells, backslashes, the
// quote trim, typing of cells, and the linear cell split checked against the split pattern.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>

#include "core/game_scene.h"
#include "data/CSVReader.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"

namespace {

using data::CSVReader;
using data::CSVRows;
using data::CSVValue;

// Copies the views into strings that own their text, so they compare directly with the expected
// lists. The viewed text must still be alive here.
std::vector<std::string> Strings(const std::vector<std::string_view>& v) { return {v.begin(), v.end()}; }

// Where the split pattern itself splits a line (positions of the matched commas).
std::vector<size_t> RegexSplitPositions(const std::string& line) {
  // Compiled once and kept, because the exhaustive test below calls this for thousands of lines.
  static const std::regex re(CSVReader::SPLIT_RE);
  std::vector<size_t> out;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back(static_cast<size_t>(it->position()));
  return out;
}

// Recovers the comma positions from the cells: the end of a cell, measured from the start of the
// line, is where its comma stands. For "a,b" the first cell ends at 1. This holds only while
// SplitCells returns views into the line itself. The last cell is left out, as no comma follows
// it.
std::vector<size_t> ScanSplitPositions(const std::string& line) {
  std::vector<size_t> out;
  const auto cells = CSVReader::SplitCells(line);
  for (size_t i = 0; i + 1 < cells.size(); ++i) out.push_back(static_cast<size_t>(cells[i].data() + cells[i].size() - line.data()));
  return out;
}

// Collects the text between matches and then the rest after the last one, even if that is empty.
// So n line breaks give n + 1 lines, and "a\n" gives "a" and "".
std::vector<std::string> RegexSplitLines(const std::string& text) {
  static const std::regex re(CSVReader::LINE_SPLIT_RE);
  std::vector<std::string> out;
  size_t start = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    out.push_back(text.substr(start, it->position() - start));
    start = it->position() + it->length();
  }
  out.push_back(text.substr(start));
  return out;
}

TEST(CsvSplit, LinesMatchThePattern) {
  // Both two-character breaks, \r\n and \n\r, count as one. In "a\r\r\nb" the first \r is a break
  // by itself and \r\n the next, which leaves an empty line between a and b.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"a\r\nb", {"a", "b"}},       {"a\nb", {"a", "b"}},         {"a\rb", {"a", "b"}},
      {"a\n\rb", {"a", "b"}},       {"a\r\r\nb", {"a", "", "b"}}, {"a\n\nb", {"a", "", "b"}},
      {"a\n", {"a", ""}},           {"", {""}},                   {"\r\n\r\n", {"", "", ""}},
      {"a\n\r\nb", {"a", "", "b"}},
  };
  for (const auto& [text, lines] : cases) {
    EXPECT_EQ(Strings(CSVReader::SplitLines(text)), lines) << testing::PrintToString(text);
    // The pattern is held to the same written-out lists, so an error shared by scan and pattern
    // would still show.
    EXPECT_EQ(RegexSplitLines(text), lines) << testing::PrintToString(text);
  }
}

TEST(CsvSplit, CellScanMatchesThePatternOnNamedCases) {
  // In these cases a comma splits when an even number of quotes follows it. In "a,b",c the first
  // comma has one quote after it and stays; the second has none and splits. Cells keep their
  // quotes at this stage, since trimming is left to CleanCell.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"a,b,c", {"a", "b", "c"}},
      {"\"a,b\",c", {"\"a,b\"", "c"}},
      {"x,\"1,2,3\",y", {"x", "\"1,2,3\"", "y"}},
      {",a", {"", "a"}},
      {"a,", {"a", ""}},
      {"\"a\"\"b,c\"", {"\"a\"\"b,c\""}},
      {"a,\"b", {"a,\"b"}},  // an unbalanced quote: no comma before it splits
      {"", {""}},
  };
  for (const auto& [line, cells] : cases) {
    EXPECT_EQ(Strings(CSVReader::SplitCells(line)), cells) << line;
    EXPECT_EQ(ScanSplitPositions(line), RegexSplitPositions(line)) << line;
  }
}

// Every line of up to seven characters over comma, quote and a letter splits like the pattern.
TEST(CsvSplit, CellScanMatchesThePatternOnEveryShortLine) {
  const char alphabet[] = {',', '"', 'a'};
  int checked = 0;
  for (int len = 0; len <= 7; ++len) {
    int total = 1;
    for (int i = 0; i < len; ++i) total *= 3;
    // The digits of code in base 3 pick the characters, lowest digit first. With len 2, code 5
    // gives digits 2 and 1, which is the letter and then a quote.
    for (int code = 0; code < total; ++code) {
      std::string line;
      for (int i = 0, c = code; i < len; ++i, c /= 3) line += alphabet[c % 3];
      ASSERT_EQ(ScanSplitPositions(line), RegexSplitPositions(line)) << line;
      ++checked;
    }
  }
  // 1 + 3 + 9 + 27 + 81 + 243 + 729 + 2187 = 3280, so a loop that skipped some lines would be
  // noticed.
  EXPECT_EQ(checked, 3280);
}

// 12000 plain cells and one quoted cell make 12001, because the comma inside the quotes does not
// split. The result is checked here, not the time taken.
TEST(CsvSplit, LongLineSplitsInOnePass) {
  std::string line;
  for (int i = 0; i < 12000; ++i) line += (i ? ",x" : "x");
  line += ",\"q,q\"";
  const auto cells = CSVReader::SplitCells(line);
  ASSERT_EQ(cells.size(), 12001u);
  EXPECT_EQ(cells.back(), "\"q,q\"");
}

TEST(CsvCell, CleaningAndTyping) {
  struct Case {
    std::string raw;
    CSVValue value;
  };
  // A cell becomes a 32-bit int if it fits, else a 32-bit fraction, else it stays text. A point or
  // an exponent makes it a fraction even when the value is whole, as with 1e3. Backslash and n
  // become a line break, while the backslash in c:\x is just dropped. The smallest int is written
  // as a subtraction because the literal 2147483648 does not fit an int.
  const std::vector<Case> cases = {
      {"\"12\"", int32_t{12}},
      {"a\\nb", std::string("a\nb")},
      {"c:\\x", std::string("c:x")},
      {"\"\"quoted\"\"", std::string("quoted")},
      {"\"\\n\"x\"", std::string("\n\"x")},  // quotes trimmed before and after the line-break step
      {"\\\"x\\\"", std::string("\"x")},     // a quote behind a backslash is not trimmed
      {" spaced ", std::string(" spaced ")}, // spaces stay
      {"\" 7 \"", int32_t{7}},               // white space around a number is allowed
      {"\"\"", std::string("")},
      {"-3", int32_t{-3}},
      {"+4", int32_t{4}},
      {"2147483647", int32_t{2147483647}},
      {"-2147483648", int32_t{-2147483647 - 1}},
      {"2147483648", 2147483648.0f},  // too large for 32 bits: a fraction
      {"1.5", 1.5f},
      {"1.50", 1.5f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1e3", 1000.0f},
      {"-2.5E-1", -0.25f},
      {"1e39", std::string("1e39")},  // beyond a 32-bit fraction
      {"inf", std::string("inf")},
      {"nan", std::string("nan")},
      {"0x10", std::string("0x10")},
      {"1.5f", std::string("1.5f")},
      {"1 2", std::string("1 2")},
      {"e5", std::string("e5")},
      {"-", std::string("-")},
      {"abc", std::string("abc")},
  };
  for (const auto& c : cases) {
    // Cleaning has to come first: with its quotes still on, "12" would not read as a number.
    const CSVValue got = CSVReader::TypeCell(CSVReader::CleanCell(c.raw));
    EXPECT_EQ(got, c.value) << c.raw;
  }
}

// Fractions are written in short form: 3.0 loses its point, and 0.1 does not show the extra digits
// of its inexact binary value.
TEST(CsvCell, TextFormOfValues) {
  EXPECT_EQ(CSVReader::ValueText(CSVValue{int32_t{7}}), "7");
  EXPECT_EQ(CSVReader::ValueText(CSVValue{1.5f}), "1.5");
  EXPECT_EQ(CSVReader::ValueText(CSVValue{3.0f}), "3");
  EXPECT_EQ(CSVReader::ValueText(CSVValue{0.1f}), "0.1");
  EXPECT_EQ(CSVReader::ValueText(CSVValue{std::string("x y")}), "x y");
  // A number in a text column comes back in its plain form: "007" is 7.
  EXPECT_EQ(CSVReader::ValueText(CSVReader::TypeCell(CSVReader::CleanCell("007"))), "7");
}

TEST(CsvParse, LineEndingsAndTheEndOfATable) {
  const CSVRows expected = CSVReader::ParseData("A,B\n1,x\n2,y");
  ASSERT_EQ(expected.size(), 2u);
  // The first three texts differ only in their line breaks. The rest add an ending: a final break,
  // an empty line with a row after it, or a line that begins with a comma. Nothing from there on
  // is read.
  for (const std::string text : {"A,B\r\n1,x\r\n2,y", "A,B\r1,x\r2,y", "A,B\n\r1,x\n\r2,y", "A,B\n1,x\n2,y\n",
                                 "A,B\r\n1,x\r\n2,y\r\n", "A,B\n1,x\n2,y\n\n3,z", "A,B\n1,x\n2,y\n,4"}) {
    const CSVRows rows = CSVReader::ParseData(text);
    ASSERT_EQ(rows.size(), 2u) << testing::PrintToString(text);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].cells, expected[i].cells) << testing::PrintToString(text);
      EXPECT_EQ(rows[i].line, static_cast<int>(i) + 2);
    }
  }
  EXPECT_TRUE(CSVReader::ParseData("").empty());
  EXPECT_TRUE(CSVReader::ParseData("A,B").empty());
  EXPECT_TRUE(CSVReader::ParseData("A,B\n").empty());
  EXPECT_TRUE(CSVReader::ParseData("A,B\n\n1,2").empty());
  // A line that starts with a space is not empty.
  EXPECT_EQ(CSVReader::ParseData("A\n x\n").size(), 1u);
}

TEST(CsvParse, WholeNumbersReadExactly) {
  using W = CSVReader::Whole;
  // The result must not pass through a 32-bit float: 16777217 is 2^24 + 1, which a float would
  // round to 16777216. An exponent is fine if the value ends up whole, as 10e-1 does, and a zero
  // stays zero under a huge exponent.
  const std::pair<const char*, std::optional<int32_t>> ok[] = {{"100000", 100000},
                                                               {"1e5", 100000},
                                                               {"100000.0", 100000},
                                                               {" +7 ", 7},
                                                               {"1.50e1", 15},
                                                               {"10e-1", 1},
                                                               {"5.", 5},
                                                               {"0.0", 0},
                                                               {"-0", 0},
                                                               {"0e999999999999", 0},
                                                               {"2147483647", INT32_MAX},
                                                               {"-2147483648", INT32_MIN},
                                                               {"-2.147483648e9", INT32_MIN},
                                                               {"16777217.0", 16777217}};
  for (const auto& [text, want] : ok) {
    // Starts at -1, which none of the cases expects, so an output left unwritten would show.
    int32_t v = -1;
    EXPECT_EQ(CSVReader::ParseWholeNumber(text, &v), W::Ok) << text;
    EXPECT_EQ(v, *want) << text;
  }
  // A well-formed number is refused for its size or for its fraction, so 1e-1 is NotWhole; text
  // that does not read as a number at all is NotANumber.
  const std::pair<const char*, W> refused[] = {{"2147483648", W::OutOfRange},
                                               {"-2147483700", W::OutOfRange},
                                               {"1e10", W::OutOfRange},
                                               {"1e999999999999", W::OutOfRange},
                                               {"99999999999999999999", W::OutOfRange},
                                               {"1.5", W::NotWhole},
                                               {"1e-1", W::NotWhole},
                                               {".5", W::NotWhole},
                                               {"", W::NotANumber},
                                               {"abc", W::NotANumber},
                                               {"1e", W::NotANumber},
                                               {"1 2", W::NotANumber},
                                               {"0x10", W::NotANumber},
                                               {"inf", W::NotANumber},
                                               {"--1", W::NotANumber}};
  for (const auto& [text, want] : refused) {
    int32_t v = 0;
    EXPECT_EQ(CSVReader::ParseWholeNumber(text, &v), want) << text;
  }
}

// The format ends a table at an empty line; a row standing after it would be lost, so it is named.
TEST(CsvParse, ARowAfterTheEndingLineIsNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"A,B\n1,x\n\n2,y", "line 3 is empty, which ends the table, but line 4 holds a row"},
      {"A,B\r\n1,x\r\n,4\r\n\r\n \r\n2,y\r\n", "line 3 begins with a comma, which ends the table, but line 6"},
      {"A,B\n1,x\n2,y\n", nullptr},
      {"A,B\n1,x\n\n\n , ,\n\t\n", nullptr},
      {"A,B\n", nullptr},
  };
  for (const auto& [text, message] : cases) {
    const auto found = CSVReader::RowsAfterTheEnd(text);
    if (!message) {
      EXPECT_FALSE(found) << testing::PrintToString(text) << ": " << *found;
      continue;
    }
    ASSERT_TRUE(found) << testing::PrintToString(text);
    EXPECT_NE(found->find(message), std::string::npos) << *found;
  }
}

TEST(CsvParse, HeaderAndRowWidths) {
  // Header names stay exactly as split; later duplicates overwrite; extra cells are dropped;
  // a short line lacks its last columns.
  const CSVRows rows = CSVReader::ParseData("\"Q\", S,D,D\n1,2,3,4,5\n\"a,b\",\"c\"\n");
  ASSERT_EQ(rows.size(), 2u);
  const auto& r0 = rows[0].cells;
  // Five cells under four headers leave three entries: 3 and then 4 go to D, where the later one
  // wins, and 5 has no header.
  EXPECT_EQ(r0.size(), 3u);
  EXPECT_EQ(r0.at("\"Q\""), CSVValue{int32_t{1}});
  EXPECT_EQ(r0.at(" S"), CSVValue{int32_t{2}});
  EXPECT_EQ(r0.at("D"), CSVValue{int32_t{4}});
  const auto& r1 = rows[1].cells;
  EXPECT_EQ(r1.size(), 2u);
  EXPECT_EQ(r1.at("\"Q\""), CSVValue{std::string("a,b")});
  EXPECT_EQ(r1.at(" S"), CSVValue{std::string("c")});
  EXPECT_EQ(rows[1].Find("D"), nullptr);
}

TEST(CsvRead, Utf8Decoding) {
  EXPECT_EQ(CSVReader::DecodeUtf8("\xEF\xBB\xBF" "A,B"), "A,B");
  EXPECT_EQ(CSVReader::DecodeUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"), "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
  // FF, the broken C3 and the cut-off pair E2 82 give one replacement character each, the
  // surrogate ED A0 80 gives three and the overlong C0 AF two. The literal is split so that a, b
  // and c are not read as hex digits.
  const std::string bad = "\xFF" "a" "\xC3" "b" "\xE2\x82" "c" "\xED\xA0\x80" "\xC0\xAF";
  EXPECT_EQ(CSVReader::DecodeUtf8(bad),
            "\xEF\xBF\xBD" "a" "\xEF\xBF\xBD" "b" "\xEF\xBF\xBD" "c"
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(CsvRead, ReadsShippedFilesAndReportsMissingOnes) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("brawler_csv_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Table");
  // The unnamed stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(dir / "Table" / "Table_Small.csv", std::ios::binary) << "\xEF\xBB\xBF" "No,Name\r\n1,Ann\r\n";
  plat::Resources res(dir);
  plat::Scene scene;
  scene.SetResources(&res);
  core::GameSceneScope scope(&scene, core::Managers::onDemand);
  CSVReader* reader = CSVReader::instance();
  ASSERT_NE(reader, nullptr);

  int calls = 0;
  std::string error;
  EXPECT_TRUE(reader->ReadNew("Table/Table_Small", [&](const CSVRows& rows) {
    ++calls;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells.at("No"), CSVValue{int32_t{1}});  // the byte-order mark is not part of the name
    EXPECT_EQ(rows[0].cells.at("Name"), CSVValue{std::string("Ann")});
  }, &error));
  EXPECT_EQ(calls, 1);

  EXPECT_FALSE(reader->ReadNew("Table/Table_Absent", [&](const CSVRows&) { ++calls; }, &error));
  EXPECT_FALSE(reader->ReadNew("../outside", [&](const CSVRows&) { ++calls; }, &error));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(error.empty());

  // A folder or a pipe in a data file's place is refused naming it, at once (a pipe would block).
  std::filesystem::create_directories(dir / "Table" / "Table_Folder.csv");
  ASSERT_EQ(::mkfifo((dir / "Table" / "Table_Pipe.csv").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "Pipe.json").c_str(), 0600), 0);
  for (const auto& [name, what] :
       {std::pair{"Table_Folder", "is a folder"}, std::pair{"Table_Pipe", "is not a regular file"}}) {
    // Cleared so that the message checked below cannot be left over from an earlier read.
    error.clear();
    EXPECT_FALSE(reader->ReadNew(
        std::string("Table/") + name, [&](const CSVRows&) { ++calls; }, &error));
    EXPECT_NE(error.find((dir / "Table" / (std::string(name) + ".csv")).string() + " " + what), std::string::npos)
        << error;
  }
  // Templates go through Resources directly, so the reason is found in lastError instead of an
  // output argument.
  EXPECT_EQ(res.Template("Pipe"), nullptr);
  EXPECT_NE(res.lastError().find((dir / "Pipe.json").string() + " is not a regular file"), std::string::npos)
      << res.lastError();
  EXPECT_EQ(calls, 1);

  reader->ReadNewFromData("A\n5\n", [&](const CSVRows& rows) {
    ++calls;
    EXPECT_EQ(rows.size(), 1u);
  });
  // The count is already up when ReadNewFromData returns, so the callback runs within the call.
  EXPECT_EQ(calls, 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
