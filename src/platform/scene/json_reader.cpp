#include "platform/scene/json_reader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/scene/utf8.h"

namespace plat {

namespace {

using Json = nlohmann::json;

class Reader {
 public:
  Reader(std::string_view text, std::string& error)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), error_(error) {}

  std::optional<Json> Read() {
    if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF) {
      if (static_cast<unsigned char>(p_[1]) != 0xBB || static_cast<unsigned char>(p_[2]) != 0xBF)
        return Failed("a broken byte order mark");
      p_ += 3;
    }
    Json v;
    for (;;) {
      // A value starts here: a scalar is read whole, a list or object opens a frame.
      SkipSpace();
      if (p_ == end_) return Failed("the text ends where a value should be");
      if (*p_ == '{' || *p_ == '[') {
        const bool object = *p_ == '{';
        if (frames_.size() >= kMaxJsonDepth) return Failed("lists and objects nest deeper than the limit");
        ++p_;
        SkipSpace();
        if (p_ != end_ && *p_ == (object ? '}' : ']')) {
          ++p_;
          v = object ? Json(Json::value_t::object) : Json(Json::value_t::array);
        } else {
          frames_.push_back({object, items_.size(), keys_.size()});
          if (object && !ReadKey()) return std::nullopt;
          continue;
        }
      } else if (!ReadScalar(v)) {
        return std::nullopt;
      }
      // A value is complete: it joins its list or object, which may close in turn.
      for (;;) {
        if (frames_.empty()) {
          SkipSpace();
          if (p_ != end_) return Failed("more text after the value");
          return v;
        }
        items_.push_back(std::move(v));
        const Frame f = frames_.back();
        SkipSpace();
        if (p_ != end_ && *p_ == ',') {
          ++p_;
          if (f.object && !ReadKey()) return std::nullopt;
          break;
        }
        if (p_ == end_ || *p_ != (f.object ? '}' : ']'))
          return Failed(f.object ? "',' or '}' expected after a member of an object"
                               : "',' or ']' expected after an element of a list");
        ++p_;
        if (f.object) {
          std::optional<Json> o = CloseObject(f);
          if (!o) return std::nullopt;
          v = std::move(*o);
        } else {
          v = CloseList(f);
        }
        frames_.pop_back();
      }
    }
  }

 private:
  struct Frame {
    bool object;
    size_t items;  // where its elements (or members' values) start in items_
    size_t keys;   // where its members' keys start in keys_
  };

  // Sets the error, naming the line and column of where reading stopped; answers false.
  bool Fail(const char* what) {
    int line = 1;
    const char* lineStart = begin_;
    for (const char* q = begin_; q < p_; ++q)
      if (*q == '\n') {
        ++line;
        lineStart = q + 1;
      }
    error_ = "parse error at line " + std::to_string(line) + ", column " + std::to_string(p_ - lineStart + 1) + ": ";
    error_ += what;
    if (p_ == end_) error_ += " (at the end of the text)";
    return false;
  }
  std::nullopt_t Failed(const char* what) {
    Fail(what);
    return std::nullopt;
  }

  // Half the bytes of an indented file are spaces: a run of them is passed eight bytes at a
  // time, the first byte that is no space found in the word.
  void SkipSpace() {
    constexpr uint64_t kSpaces = 0x2020202020202020ull;
    for (;;) {
      if constexpr (std::endian::native == std::endian::little) {
        if (end_ - p_ >= 8) {
          uint64_t w;
          std::memcpy(&w, p_, 8);
          if (const uint64_t other = w ^ kSpaces) {
            p_ += __builtin_ctzll(other) / 8;
          } else {
            p_ += 8;
            continue;
          }
        }
      }
      if (p_ == end_ || (*p_ != ' ' && *p_ != '\n' && *p_ != '\r' && *p_ != '\t')) return;
      ++p_;
    }
  }

  Json CloseList(const Frame& f) {
    Json list = Json(Json::value_t::array);
    auto& a = list.get_ref<Json::array_t&>();
    a.assign(std::make_move_iterator(items_.begin() + static_cast<std::ptrdiff_t>(f.items)),
             std::make_move_iterator(items_.end()));
    items_.resize(f.items);
    return list;
  }

  // The object of the frame's members; nothing (error set at the second one) when a key repeats.
  std::optional<Json> CloseObject(const Frame& f) {
    Json object = Json(Json::value_t::object);
    auto& m = object.get_ref<Json::object_t&>();
    for (size_t i = f.items, k = f.keys; i < items_.size(); ++i, ++k) {
      // One walk of the tree for each member (none when the keys come in order); a key already
      // there is left in keys_ for the message.
      const size_t before = m.size();
      m.try_emplace(m.end(), std::move(keys_[k]), std::move(items_[i]));
      if (m.size() == before) {
        p_ = keyAt_[k];
        const std::string what = "the key " + Excerpt(keys_[k]) + " is given twice in one object";
        Fail(what.c_str());
        return std::nullopt;
      }
    }
    items_.resize(f.items);
    keys_.resize(f.keys);
    keyAt_.resize(f.keys);
    return object;
  }

  // A key as quoted in a message: at most a few dozen bytes of it.
  static std::string Excerpt(const std::string& key) {
    constexpr size_t kShown = 40;
    if (key.size() <= kShown) return "\"" + key + "\"";
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
    return "\"" + key.substr(0, cut) + "...\"";
  }

  // A member's key and its ':'.
  bool ReadKey() {
    SkipSpace();
    if (p_ == end_ || *p_ != '"') return Fail("a key in double quotes expected");
    const char* at = p_;
    std::string key;
    if (!ReadString(key)) return false;
    SkipSpace();
    if (p_ == end_ || *p_ != ':') return Fail("':' expected after a key");
    ++p_;
    keys_.push_back(std::move(key));
    keyAt_.push_back(at);
    return true;
  }

  bool ReadScalar(Json& v) {
    switch (*p_) {
      case '"': {
        std::string s;
        if (!ReadString(s)) return false;
        v = std::move(s);
        return true;
      }
      case 't': return ReadWord("true", v, Json(true));
      case 'f': return ReadWord("false", v, Json(false));
      case 'n': return ReadWord("null", v, Json(nullptr));
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return ReadNumber(v);
        return Fail("a value expected");
    }
  }

  bool ReadWord(std::string_view word, Json& v, Json value) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return Fail("a value expected");
    p_ += word.size();
    v = std::move(value);
    return true;
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  bool ReadNumber(Json& v) {
    const char* start = p_;
    const char* q = p_;
    if (*q == '-') ++q;
    if (q == end_ || !Digit(*q)) {
      p_ = q;
      return Fail("a digit expected in a number");
    }
    if (*q == '0') ++q;
    else
      while (q != end_ && Digit(*q)) ++q;
    bool whole = true;
    if (q != end_ && *q == '.') {
      whole = false;
      ++q;
      if (q == end_ || !Digit(*q)) {
        p_ = q;
        return Fail("a digit expected after the decimal point");
      }
      while (q != end_ && Digit(*q)) ++q;
    }
    if (q != end_ && (*q == 'e' || *q == 'E')) {
      whole = false;
      ++q;
      if (q != end_ && (*q == '+' || *q == '-')) ++q;
      if (q == end_ || !Digit(*q)) {
        p_ = q;
        return Fail("a digit expected in the exponent");
      }
      while (q != end_ && Digit(*q)) ++q;
    }
    p_ = q;
    if (whole) {
      if (*start == '-') {
        int64_t i = 0;
        if (std::from_chars(start, q, i).ec == std::errc()) {
          v = i;
          return true;
        }
      } else {
        uint64_t u = 0;
        if (std::from_chars(start, q, u).ec == std::errc()) {
          v = u;
          return true;
        }
      }
      // Too large for a whole number: read as a fraction, as strict readers do.
    }
    double d = 0;
    if (std::from_chars(start, q, d).ec != std::errc()) {
      // Out of range: below the smallest fraction strtod gives what the usual readers give (zero
      // or the nearest denormal); beyond the largest it gives infinity, refused below.
      const std::string copy(start, q);
      d = std::strtod(copy.c_str(), nullptr);
    }
    if (!std::isfinite(d)) {
      p_ = start;
      return Fail("a number too large to hold");
    }
    v = d;
    return true;
  }

  // Four hex digits of a \u escape.
  bool ReadHex4(unsigned& out) {
    if (end_ - p_ < 4) {
      p_ = end_;
      return Fail("four hex digits expected after \\u");
    }
    out = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
      const char c = *p_;
      out <<= 4;
      if (c >= '0' && c <= '9') out |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') out |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') out |= static_cast<unsigned>(c - 'A' + 10);
      else return Fail("four hex digits expected after \\u");
    }
    return true;
  }

  bool ReadEscape(std::string& s) {
    ++p_;  // the backslash
    if (p_ == end_) return Fail("the text ends inside a string");
    const char c = *p_++;
    switch (c) {
      case '"': s += '"'; return true;
      case '\\': s += '\\'; return true;
      case '/': s += '/'; return true;
      case 'b': s += '\b'; return true;
      case 'f': s += '\f'; return true;
      case 'n': s += '\n'; return true;
      case 'r': s += '\r'; return true;
      case 't': s += '\t'; return true;
      case 'u': break;
      default: --p_; return Fail("an unknown escape in a string");
    }
    unsigned cp = 0;
    if (!ReadHex4(cp)) return false;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("a low surrogate \\u escape without a high one before it");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate must be followed by a low one; together they name one code point.
      unsigned low = 0;
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return Fail("a high surrogate \\u escape without a low one after it");
      p_ += 2;
      if (!ReadHex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return Fail("a high surrogate \\u escape without a low one after it");
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(s, cp);
    return true;
  }

  // One UTF-8 sequence of two to four bytes (well formed: no overlong forms, no surrogates,
  // nothing past U+10FFFF), copied as it stands.
  bool ReadUtf8(std::string& s) {
    const auto b = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    const unsigned char c = b(0);
    int n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return Fail("a string holds a byte that is not UTF-8");
    }
    if (end_ - p_ < n || b(1) < lo || b(1) > hi) return Fail("a string holds a broken UTF-8 sequence");
    for (int i = 2; i < n; ++i)
      if (b(i) < 0x80 || b(i) > 0xBF) return Fail("a string holds a broken UTF-8 sequence");
    s.append(p_, static_cast<size_t>(n));
    p_ += n;
    return true;
  }

  // A string in double quotes (p_ at the opening one) into `s`.
  bool ReadString(std::string& s) {
    ++p_;
    for (;;) {
      // The plain run up to the next quote, escape, control or non-ASCII byte, copied at once.
      const char* run = p_;
      while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
             static_cast<unsigned char>(*p_) < 0x80)
        ++p_;
      s.append(run, static_cast<size_t>(p_ - run));
      if (p_ == end_) return Fail("the text ends inside a string");
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c == '\\') {
        if (!ReadEscape(s)) return false;
      } else if (c < 0x20) {
        return Fail("a control character inside a string (write it as an escape)");
      } else if (!ReadUtf8(s)) {
        return false;
      }
    }
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  std::string& error_;
  std::vector<Frame> frames_;
  std::vector<Json> items_;        // the elements of the open lists and objects, innermost last
  std::vector<std::string> keys_;  // the keys of the open objects' members, innermost last
  std::vector<const char*> keyAt_;  // where each of those keys stands in the text
};

}  // namespace

std::optional<Json> ReadJson(std::string_view text, std::string& error) { return Reader(text, error).Read(); }

}  // namespace plat
