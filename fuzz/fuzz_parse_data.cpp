// Feeds arbitrary bytes to the table parser and checks what every table must satisfy: rows never
// wider than the header, line numbers rising, typed cells that read back as themselves, the
// cell split equal to the split pattern on short lines, and decoded text that is valid UTF-8.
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
  CheckSplitAgainstPattern(raw);
  return 0;
}
