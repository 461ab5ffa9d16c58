/*
 * Parses, checks and dumps the profile's JSON. The StrictReader methods share one error text: the
 * first fault fills it, Field then answers nullptr, and the rest of a chained read leaves its
 * outputs alone, so a caller can check ok() once at the end.
 */
#include "data/UserDataJson.h"

#include <limits>

#include "platform/store/cipher.h"

namespace data {

std::optional<OrderedJson> ParseProfileJson(std::string_view text, std::string* why) {
  if (!plat::IsValidUtf8(text)) {
    if (why) *why = "text is not valid UTF-8";
    return std::nullopt;
  }
  OrderedJson j = OrderedJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    if (why) *why = "text is not valid JSON";
    return std::nullopt;
  }
  return j;
}

std::optional<std::string> DumpProfileJson(const OrderedJson& j) {
  try {
    return j.dump();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;  // a text that is not valid UTF-8
  }
}

StrictReader::StrictReader(const OrderedJson& j, std::string where) : j_(j), where_(std::move(where)) {
  if (!j_.is_object()) Fail(where_ + " is not an object");
}

const OrderedJson* StrictReader::Field(const char* key) {
  // Also guards the lookup below: a value that is not an object has already failed in the
  // constructor and is not searched.
  if (!ok()) return nullptr;
  auto it = j_.find(key);
  return it == j_.end() ? nullptr : &*it;
}

StrictReader& StrictReader::Int64(const char* key, int64_t& out) {
  const OrderedJson* f = Field(key);
  if (!f) return *this;
  // The parser keeps non-negative numbers as unsigned, so 5 comes through here and -5 through the
  // next branch. 9223372036854775808 fits uint64_t but not int64_t and is refused.
  if (f->is_number_unsigned()) {
    const uint64_t u = f->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      Fail(where_ + "." + key + " is out of range");
      return *this;
    }
    out = static_cast<int64_t>(u);
  } else if (f->is_number_integer()) {
    out = f->get<int64_t>();
  } else {
    Fail(where_ + "." + key + " is not a whole number");
  }
  return *this;
}

StrictReader& StrictReader::Int(const char* key, int& out) {
  // Starts from the current value, so an absent key passes the range check and the same number is
  // written back.
  int64_t v = out;
  Int64(key, v);
  if (!ok()) return *this;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    Fail(where_ + "." + key + " is out of range");
    return *this;
  }
  out = static_cast<int>(v);
  return *this;
}

StrictReader& StrictReader::Text(const char* key, std::string& out) {
  const OrderedJson* f = Field(key);
  if (!f) return *this;
  if (!f->is_string()) {
    Fail(where_ + "." + key + " is not a text");
    return *this;
  }
  const std::string& s = f->get_ref<const std::string&>();
  if (!plat::IsValidUtf8(s)) {
    Fail(where_ + "." + key + " is not valid UTF-8");
    return *this;
  }
  out = s;
  return *this;
}

}  // namespace data
