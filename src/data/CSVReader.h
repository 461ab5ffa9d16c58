// Reads the game's comma-separated tables. One text dialect serves every table: lines split at
// CR LF, LF CR, LF or CR; cells split at commas outside double quotes; each cell cleaned of its
// quotes and backslashes and typed as a whole number, a fraction or text. A row maps the header's
// column names to the cell values of one line.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/singleton.h"

namespace data {

// A cell as typed by the reader: a 32-bit whole number, a 32-bit fraction, or text.
using CSVValue = std::variant<int32_t, float, std::string>;

// One line of a table below its header.
struct CSVRow {
  std::map<std::string, CSVValue> cells;  // column name -> value; short lines lack the last columns
  std::map<std::string, std::string> texts;  // column name -> the cleaned text its value was typed from
  int line = 0;                           // line number in the file; the header is line 1

  const CSVValue* Find(const std::string& column) const {
    auto it = cells.find(column);
    return it == cells.end() ? nullptr : &it->second;
  }
};
using CSVRows = std::vector<CSVRow>;

class CSVReader : public core::Immortal<CSVReader> {
  BRAWLER_COMPONENT(CSVReader)
 public:
  // The dialect as regular expressions. The reader does not run them (the cell pattern is
  // quadratic and overflows std::regex's stack on long lines); SplitLines and SplitCells are
  // linear scans that split at exactly the same places.
  static constexpr const char* LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
  static constexpr const char* SPLIT_RE = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
  // Characters trimmed from both ends of a cell: only the double quote; spaces stay.
  static constexpr std::string_view TRIM_CHARS = "\"";

  using Result = std::function<void(const CSVRows&)>;

  // Reads the shipped table `file` ("Table/Table_Character": ".csv" is added) from the scene's
  // resources as UTF-8 and calls `result` with its rows before returning. When the file cannot
  // be read, `result` is not called, false is returned and `error` (if given) says why.
  bool ReadNew(const std::string& file, const Result& result, std::string* error = nullptr);
  // The same read, its rows given back: nothing when the file cannot be read (`error` says why).
  std::optional<CSVRows> Read(const std::string& file, std::string* error = nullptr);
  // Parses text already in memory and calls `result` at once.
  void ReadNewFromData(const std::string& fileContent, const Result& result);
  // The parser: the header names the columns; reading stops at the first line whose first
  // cell is empty (an empty line ends the table).
  static CSVRows ParseData(std::string_view fileContent);
  // An empty line may end a table only at its end: when a row stands after the line that ended
  // reading, the message naming both lines (rows there would otherwise be lost without a word).
  static std::optional<std::string> RowsAfterTheEnd(std::string_view fileContent);

  // How a cell's text reads as a 32-bit whole number.
  enum class Whole { Ok, NotANumber, NotWhole, OutOfRange };
  // Decimal digits with an optional sign, decimal point and exponent, read exactly (no rounding
  // through a fraction type): "100000", "1e5" and "100000.0" are 100000, "1.5" is not whole and
  // "-2147483700" is out of range. Surrounding white space is allowed.
  static Whole ParseWholeNumber(std::string_view text, int32_t* out);

  // The steps of the parser, for the loaders' messages and for tests.
  // Lines as LINE_SPLIT_RE splits them (an ending line break leaves a last empty line).
  static std::vector<std::string_view> SplitLines(std::string_view text);
  // Cells as SPLIT_RE splits them: a comma splits when an even number of double quotes
  // follows it on the line.
  static std::vector<std::string_view> SplitCells(std::string_view line);
  // Leading and trailing quotes off, "\n" (backslash, n) to a line break, quotes off again,
  // every other backslash deleted.
  static std::string CleanCell(std::string_view cell);
  // A whole number, else a fraction, else the text itself.
  static CSVValue TypeCell(const std::string& cleaned);
  // The value's text form: whole numbers in decimal, fractions in their shortest exact form.
  static std::string ValueText(const CSVValue& value);
  // A 32-bit whole number: optional white space, optional sign, decimal digits, optional white
  // space; nothing else, and within range.
  static std::optional<int32_t> ParseInt32(std::string_view text);
  // A 32-bit fraction: optional white space and sign, digits with an optional decimal point,
  // an optional exponent, optional white space; finite and within range.
  static std::optional<float> ParseFloat32(std::string_view text);
  // File bytes as UTF-8 text: a leading byte-order mark is dropped and every byte that is not
  // part of a well-formed sequence becomes U+FFFD, as a UTF-8 text decoder reads it.
  static std::string DecodeUtf8(std::string_view bytes);
};

}  // namespace data
