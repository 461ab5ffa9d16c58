// A settings store that lives in memory only: for tests and throwaway runs. It keeps ints and
// strings apart the way the SQLite store does (an int asked of a string key answers the default).
#pragma once
#include <map>
#include <string>
#include <variant>

#include "platform/store/settings_store.h"

namespace plat {

class MemorySettingsStore final : public SettingsStore {
 public:
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  bool HasKey(const std::string& key) const override;
  Found ReadEntry(const std::string& key, std::string* text) const override;
  bool IsText(const std::string& key) const override;
  bool SetInt(const std::string& key, int value) override;
  bool SetString(const std::string& key, const std::string& value) override;
  bool DeleteKey(const std::string& key) override;
  bool RenameKey(const std::string& from, const std::string& to) override;
  bool Flush() override;

  // For tests: how many times Flush was called, and how many entries there are.
  int flushCount() const { return flushCount_; }
  size_t size() const { return values_.size(); }

 private:
  std::map<std::string, std::variant<int, std::string>> values_;
  int flushCount_ = 0;
};

}  // namespace plat
