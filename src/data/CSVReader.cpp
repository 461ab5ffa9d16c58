/*
 * Turns a CSV table into rows of typed cells keyed by header name. Read loads the file, decodes
 * it, refuses a table with rows stranded after its end and passes the text to ParseData, which
 * splits lines, then cells, and cleans and types each cell. ReadNewFromData enters at ParseData,
 * so it gets neither the decoding nor the refusal. The views made by SplitLines and SplitCells
 * point into the text they were given, which must outlive them.
 */
#include "data/CSVReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/scene/resources.h"

namespace data {

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed. Unlike
// std::isspace, the test ignores the locale and accepts negative chars.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

void TrimQuotes(std::string& s) {
  const size_t first = s.find_first_not_of(CSVReader::TRIM_CHARS);
  if (first == std::string::npos) {
    s.clear();
    return;
  }
  s.erase(0, first);
  // The early return above guarantees a character to keep, so find_last_not_of cannot give npos
  // here.
  s.erase(s.find_last_not_of(CSVReader::TRIM_CHARS) + 1);
}

void AppendReplacement(std::string& out) { out += "\xEF\xBF\xBD"; }

}  // namespace

std::optional<CSVRows> CSVReader::Read(const std::string& file, std::string* error) {
  const std::string path = file + ".csv";
  // The reason goes to the caller's string if there is one, otherwise to the log. It returns
  // nullopt either way, so each check can end with it.
  auto fail = [&](const std::string& why) -> std::optional<CSVRows> {
    if (error) *error = why;
    else plat::Error("CSVReader {}: {}", path, why);
    return std::nullopt;
  };
  plat::Scene* scene = core::GameScene();
  plat::Resources* res = scene ? scene->resources() : nullptr;
  if (!res) return fail("no shipped data folder is set");
  if (!res->Resolve(path)) return fail("the path leaves the shipped data folder");
  std::string refused;
  std::optional<std::string> bytes = res->ReadText(path, &refused);
  // An empty refused means that ReadText gave no reason of its own, so a general one naming the
  // root folder is used.
  if (!bytes) return fail(refused.empty() ? "the file cannot be read from " + res->root().string() : refused);
  const std::string text = DecodeUtf8(*bytes);
  // Must come before ParseData, which stops at the ending line and would drop the later rows
  // without a word.
  if (std::optional<std::string> stranded = RowsAfterTheEnd(text)) return fail(*stranded);
  return ParseData(text);
}

bool CSVReader::ReadNew(const std::string& file, const Result& result, std::string* error) {
  const std::optional<CSVRows> rows = Read(file, error);
  if (!rows) return false;
  // The rows are local to this call, so a callback that needs them later must copy them. It is not
  // called at all when reading fails.
  if (result) result(*rows);
  return true;
}

void CSVReader::ReadNewFromData(const std::string& fileContent, const Result& result) {
  const CSVRows rows = ParseData(fileContent);
  if (result) result(rows);
}

CSVRows CSVReader::ParseData(std::string_view fileContent) {
  CSVRows rows;
  const std::vector<std::string_view> lines = SplitLines(fileContent);
  // A header alone is a table with no rows, not an error.
  if (lines.size() < 2) return rows;
  std::vector<std::string> header;
  // Header names skip CleanCell, so quotes or spaces around a name are part of its key.
  for (std::string_view name : SplitCells(lines[0])) header.emplace_back(name);
  for (size_t i = 1; i < lines.size(); ++i) {
    // SplitCells returns at least one cell even for an empty line, which makes front() valid
    // below.
    const std::vector<std::string_view> cells = SplitCells(lines[i]);
    if (cells.front().empty()) break;  // an empty line (or a leading comma) ends the table
    CSVRow row;
    row.line = static_cast<int>(i) + 1;
    // A short row simply lacks the keys of its missing columns, and cells beyond the header are
    // dropped. If two columns share a name, the later one overwrites the earlier.
    const size_t n = std::min(header.size(), cells.size());
    for (size_t j = 0; j < n; ++j) {
      std::string text = CleanCell(cells[j]);
      // The cell is typed before its text is moved away on the next line.
      row.cells[header[j]] = TypeCell(text);
      row.texts[header[j]] = std::move(text);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<std::string> CSVReader::RowsAfterTheEnd(std::string_view fileContent) {
  const std::vector<std::string_view> lines = SplitLines(fileContent);
  size_t end = 0;
  // A line's first cell is empty only when the line is, or starts with a comma that splits.
  for (size_t i = 1; i < lines.size() && end == 0; ++i)
    if ((lines[i].empty() || lines[i].front() == ',') && SplitCells(lines[i]).front().empty()) end = i;
  if (end == 0) return std::nullopt;
  for (size_t i = end + 1; i < lines.size(); ++i) {
    if (lines[i].find_first_not_of(" \t,") == std::string_view::npos) continue;  // nothing there
    return "line " + std::to_string(end + 1) + (lines[end].empty() ? " is empty" : " begins with a comma") +
           ", which ends the table, but line " + std::to_string(i + 1) +
           " holds a row after it; an empty line may stand only at the end of a table";
  }
  return std::nullopt;
}

// Accepts decimal and exponent forms as long as the value is whole: "1.50e2" becomes the digits
// 150 with exponent -2 + 2 = 0, so 150, while "2.50" is NotWhole. *out is written only when the
// answer is Ok.
CSVReader::Whole CSVReader::ParseWholeNumber(std::string_view text, int32_t* out) {
  std::string_view s = TrimSpace(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // The digits of the number, and the power of ten they are to be multiplied by.
  std::string digits;
  int64_t exponent = 0;
  size_t i = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) digits += s[i];
  if (i < s.size() && s[i] == '.') {
    // The point is not stored; each digit after it lowers the exponent by one instead.
    for (++i; i < s.size() && IsDigit(s[i]); ++i, --exponent) digits += s[i];
  }
  if (digits.empty()) return Whole::NotANumber;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    const size_t start = i;
    int64_t e = 0;
    // The cap keeps a long run of exponent digits from overflowing e.
    for (; i < s.size() && IsDigit(s[i]); ++i) e = std::min<int64_t>(e * 10 + (s[i] - '0'), 1'000'000'000);
    if (i == start) return Whole::NotANumber;
    exponent += expNegative ? -e : e;
  }
  if (i != s.size()) return Whole::NotANumber;
  // Leading zeros go, so that the length measures the size of the number. For all zeros npos is
  // cut to the length and the string empties, which makes "0e99" a plain 0.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) {
    *out = 0;
    return Whole::Ok;
  }
  // Digits past the decimal point must all be zeros.
  while (exponent < 0 && digits.back() == '0') {
    // The first digit is not zero by now, so this loop cannot empty the string.
    digits.pop_back();
    ++exponent;
  }
  if (exponent < 0) return Whole::NotWhole;
  // INT32_MAX has ten digits, so anything longer is out of range. The check also bounds the
  // multiplications below, which then stay well inside int64_t.
  if (static_cast<int64_t>(digits.size()) + exponent > 10) return Whole::OutOfRange;
  int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  for (int64_t k = 0; k < exponent; ++k) v *= 10;
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return Whole::OutOfRange;
  *out = static_cast<int32_t>(v);
  return Whole::Ok;
}

// Quotes are not looked at, so a line break inside a quoted cell still ends the line.
std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    // A two-character ending is CR LF or LF CR; a lone CR or LF ends the line by itself.
    const bool pair = i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
    i += pair ? 2 : 1;
    start = i;
  }
  // Whatever follows the last line ending is a line too, even if empty: "a\r\nb\n" gives "a", "b"
  // and "".
  lines.push_back(text.substr(start));
  return lines;
}

// A comma splits only when an even number of quotes follows it. In a,"b,c",d the commas have 2, 1
// and 0 quotes after them, so the middle one stays in its cell. The quotes stay as well, for
// CleanCell to handle.
std::vector<std::string_view> CSVReader::SplitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t quotesAfter = 0;
  for (char c : line)
    if (c == '"') ++quotesAfter;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      --quotesAfter;
    } else if (line[i] == ',' && quotesAfter % 2 == 0) {
      cells.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  cells.push_back(line.substr(start));
  return cells;
}

std::string CSVReader::CleanCell(std::string_view cell) {
  std::string s(cell);
  TrimQuotes(s);
  std::string unescaped;
  unescaped.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Only a backslash followed by n becomes a line break; the length test covers a backslash at
    // the very end.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      unescaped += '\n';
      ++i;
    } else {
      unescaped += s[i];
    }
  }
  TrimQuotes(unescaped);
  std::string out;
  out.reserve(unescaped.size());
  // Dropping backslashes has to come last, since the pass above needs them to recognise a line
  // break.
  for (char c : unescaped)
    if (c != '\\') out += c;
  return out;
}

// The integer is tried first because its text would also pass as a float. "7" becomes an int,
// "7.0" a float, "3000000000" a float because it exceeds int32_t, and the rest stays text.
CSVValue CSVReader::TypeCell(const std::string& cleaned) {
  if (auto i = ParseInt32(cleaned)) return *i;
  if (auto f = ParseFloat32(cleaned)) return *f;
  return cleaned;
}

std::string CSVReader::ValueText(const CSVValue& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char buf[64];
    // Writes the shortest form that reads back as the same float, so 7.0 comes out as "7", which
    // TypeCell would take for an int.
    auto r = std::to_chars(buf, buf + sizeof buf, *f);
    return std::string(buf, r.ptr);
  }
  return std::get<std::string>(value);
}

std::optional<int32_t> CSVReader::ParseInt32(std::string_view text) {
  std::string_view s = TrimSpace(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    v = v * 10 + (c - '0');
    // Checked at each digit so v cannot overflow. The limit is one above INT32_MAX to let
    // -2147483648 through; the positive value is refused after the sign is applied.
    if (v > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(v);
}

std::optional<float> CSVReader::ParseFloat32(std::string_view text) {
  std::string_view s = TrimSpace(text);
  bool negative = false;
  // The sign is taken off by hand because from_chars does not accept a leading plus.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Check the shape first: from_chars would also take "inf", "nan" and hexadecimal forms.
  size_t i = 0, digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  // One digit on either side of the point is enough: ".5" and "5." pass, "." does not.
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  float v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // A number too large for a float, such as "1e99", is refused, so TypeCell keeps it as text.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return negative ? -v : v;
}

std::string CSVReader::DecodeUtf8(std::string_view bytes) {
  // A byte order mark left in place would become part of the first header name.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::string out;
  out.reserve(bytes.size());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // Length of the sequence and the allowed range of its second byte (no overlong forms,
    // no surrogates, nothing above U+10FFFF).
    size_t len = 0;
    // The usual range of a following byte; some lead bytes narrow it, for the second byte only.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) len = 2;
    else if (b == 0xE0) len = 3, lo = 0xA0;
    else if (b >= 0xE1 && b <= 0xEC) len = 3;
    else if (b == 0xED) len = 3, hi = 0x9F;
    else if (b >= 0xEE && b <= 0xEF) len = 3;
    else if (b == 0xF0) len = 4, lo = 0x90;
    else if (b >= 0xF1 && b <= 0xF3) len = 4;
    else if (b == 0xF4) len = 4, hi = 0x8F;
    // This byte cannot start a sequence: it is a stray continuation byte or a lead that UTF-8 does
    // not allow.
    if (len == 0) {
      AppendReplacement(out);
      ++i;
      continue;
    }
    size_t k = i + 1;
    bool good = true;
    for (size_t step = 1; step < len; ++step, ++k) {
      const unsigned char low = step == 1 ? lo : 0x80, high = step == 1 ? hi : 0xBF;
      // Running out of input counts as broken too.
      if (k >= n || static_cast<unsigned char>(bytes[k]) < low || static_cast<unsigned char>(bytes[k]) > high) {
        good = false;
        break;
      }
    }
    if (!good) {
      AppendReplacement(out);  // one replacement for the broken start of a sequence
      // Resumes at the byte that did not fit, not after it, since it may start a character of its
      // own: E2 82 41 gives one replacement and then "A".
      i = k;
      continue;
    }
    out.append(bytes.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace data
