// Feeds arbitrary bytes to the table parser and checks what every table must satisfy: rows never
// wider than the header, line numbers rising, typed cells that read back as themselves, the
// cell split equal to the split pattern on short lines, decoded text that is valid UTF-8, whole
// numbers read exactly from the cells' texts, and rows after an ending line always named.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>
#include <variant>

#include "data/CSVReader.h"

namespace {

using data::CSVReader;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckRows(std::string_view text) {
  const data::CSVRows rows = CSVReader::ParseData(text);
  const auto lines = CSVReader::SplitLines(text);
  const size_t width = lines.empty() ? 0 : CSVReader::SplitCells(lines[0]).size();
  int lastLine = 1;
  for (const data::CSVRow& row : rows) {
    Check(row.line > lastLine && row.line <= static_cast<int>(lines.size()));
    lastLine = row.line;
    Check(row.cells.size() <= width);
    for (const auto& [name, value] : row.cells) {
      // The text a cell was typed from reads as a whole number exactly when the loaders take it:
      // an integer cell as itself, a fraction only when it is whole and in range.
      const auto text = row.texts.find(name);
      Check(text != row.texts.end());
      int32_t whole = 0;
      const CSVReader::Whole w = CSVReader::ParseWholeNumber(text->second, &whole);
      if (const int32_t* i = std::get_if<int32_t>(&value)) Check(w == CSVReader::Whole::Ok && whole == *i);
      if (const float* f = std::get_if<float>(&value); f && w == CSVReader::Whole::Ok)
        Check(std::fabs(static_cast<double>(*f) - whole) <= std::fabs(static_cast<double>(whole)) * 1e-6 + 1e-6);
      if (std::holds_alternative<std::string>(value)) Check(w != CSVReader::Whole::Ok);
      const std::string t = CSVReader::ValueText(value);
      if (const int32_t* i = std::get_if<int32_t>(&value)) {
        Check(CSVReader::ParseInt32(t) == *i);
      } else if (const float* f = std::get_if<float>(&value)) {
        const auto back = CSVReader::ParseFloat32(t);
        Check(back.has_value() && *back == *f);
      } else {
        Check(!CSVReader::ParseInt32(t) && !CSVReader::ParseFloat32(t));
        Check(t.find('\\') == std::string::npos);
      }
    }
  }
}

// Rows after the line that ends a table are named, and only then.
void CheckEnd(std::string_view text) {
  const data::CSVRows rows = CSVReader::ParseData(text);
  const auto lines = CSVReader::SplitLines(text);
  const size_t end = rows.empty() ? 1 : static_cast<size_t>(rows.back().line);  // 1-based: the last line read
  bool after = false;
  for (size_t i = end + 1; i < lines.size(); ++i)  // lines[end] is the ending line, if any
    if (lines[i].find_first_not_of(" \t,") != std::string_view::npos) after = true;
  Check(CSVReader::RowsAfterTheEnd(text).has_value() == (after && lines.size() > end));
}

void CheckSplitAgainstPattern(std::string_view text) {
  static const std::regex re(CSVReader::SPLIT_RE);
  for (std::string_view lineView : CSVReader::SplitLines(text)) {
    if (lineView.size() > 48) continue;  // the pattern is quadratic; short lines say enough
    const std::string line(lineView);
    const auto cells = CSVReader::SplitCells(line);
    size_t k = 0;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), re); it != std::sregex_iterator(); ++it, ++k) {
      Check(k + 1 < cells.size());
      Check(static_cast<size_t>(cells[k].data() + cells[k].size() - line.data()) == static_cast<size_t>(it->position()));
    }
    Check(k + 1 == cells.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  CheckRows(raw);
  const std::string decoded = CSVReader::DecodeUtf8(raw);
  std::string_view once = decoded;
  if (once.substr(0, 3) == "\xEF\xBB\xBF") once.remove_prefix(3);
  Check(CSVReader::DecodeUtf8(decoded) == once);  // decoded text is already valid UTF-8
  CheckRows(decoded);
  CheckEnd(decoded);
  CheckSplitAgainstPattern(raw);
  return 0;
}
