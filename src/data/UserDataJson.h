// Strict reading and compact writing of the profile's JSON records: a known field that is
// present must have the right type and fit its range, texts must be valid UTF-8, and a field
// that is absent keeps the value the record was built with. Unknown fields are ignored.
#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

using OrderedJson = nlohmann::ordered_json;

// Parses a whole text; nullopt (with the reason in *why) on a syntax error or invalid UTF-8.
std::optional<OrderedJson> ParseProfileJson(std::string_view text, std::string* why);
// Compact JSON (no white space, fields in insertion order); nullopt when a text in it is not
// valid UTF-8.
std::optional<std::string> DumpProfileJson(const OrderedJson& j);

// Writes the fields of one JSON object in the order they are visited. A record lists its fields
// once, in a template that both this writer and StrictReader walk (see UserData::Fields).
class JsonWriter {
 public:
  JsonWriter& Int(const char* key, int v) { return Put(key, v); }
  JsonWriter& Int64(const char* key, int64_t v) { return Put(key, v); }
  JsonWriter& Text(const char* key, const std::string& v) { return Put(key, v); }
  template <class T, class F>
  JsonWriter& List(const char* key, const std::vector<T>& list, F write) {
    OrderedJson a = OrderedJson::array();
    for (const T& item : list) {
      JsonWriter sub;
      write(sub, item);
      a.push_back(std::move(sub.j_));
    }
    j_[key] = std::move(a);
    return *this;
  }
  OrderedJson Take() { return std::move(j_); }

 private:
  template <class V>
  JsonWriter& Put(const char* key, const V& v) {
    j_[key] = v;
    return *this;
  }
  OrderedJson j_ = OrderedJson::object();
};

// Reads the fields of one JSON object, stopping at the first fault.
class StrictReader {
 public:
  // `where` names the record in error texts ("UserData", "goldList[0]").
  StrictReader(const OrderedJson& j, std::string where);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  StrictReader& Int(const char* key, int& out);
  StrictReader& Int64(const char* key, int64_t& out);
  StrictReader& Text(const char* key, std::string& out);
  // A list of objects; each element is read by read(elementReader, element).
  template <class T, class F>
  StrictReader& List(const char* key, std::vector<T>& out, F read);

 private:
  const OrderedJson* Field(const char* key);
  void Fail(std::string msg) {
    if (error_.empty()) error_ = std::move(msg);
  }
  const OrderedJson& j_;
  std::string where_;
  std::string error_;
};

template <class T, class F>
StrictReader& StrictReader::List(const char* key, std::vector<T>& out, F read) {
  const OrderedJson* f = Field(key);
  if (!f) return *this;
  if (!f->is_array()) {
    Fail(where_ + "." + key + " is not a list");
    return *this;
  }
  std::vector<T> items;
  items.reserve(f->size());
  for (size_t i = 0; i < f->size() && ok(); ++i) {
    StrictReader sub((*f)[i], where_ + "." + key + "[" + std::to_string(i) + "]");
    T item{};
    read(sub, item);
    if (!sub.ok()) Fail(sub.error());
    else items.push_back(item);
  }
  if (ok()) out = std::move(items);
  return *this;
}

// A record with a static Fields(record, visitor) template, written as a JSON object.
template <class R>
OrderedJson WriteRecord(const R& record) {
  JsonWriter w;
  R::Fields(record, w);
  return w.Take();
}

// A record read strictly from a whole text; nullopt (reason in *why) on any fault. `where` names
// the record in error texts.
template <class R>
std::optional<R> ReadRecord(std::string_view text, const char* where, std::string* why) {
  std::optional<OrderedJson> j = ParseProfileJson(text, why);
  if (!j) return std::nullopt;
  R record;
  StrictReader r(*j, where);
  R::Fields(record, r);
  if (!r.ok()) {
    if (why) *why = r.error();
    return std::nullopt;
  }
  return record;
}

}  // namespace data
