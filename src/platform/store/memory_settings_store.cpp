/*
 * Keeps every entry in one map from key to an int-or-string variant; a write replaces both value
 * and type, and the typed reads check which type is held before answering.
 */
#include "platform/store/memory_settings_store.h"

namespace plat {

int MemorySettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

std::string MemorySettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

bool MemorySettingsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

// Never answers Unreadable, since a map lookup cannot fail; *text changes only when the answer is
// Text, and a null text just asks for the kind.
SettingsStore::Found MemorySettingsStore::ReadEntry(const std::string& key, std::string* text) const {
  auto it = values_.find(key);
  if (it == values_.end()) return Found::Absent;
  const std::string* v = std::get_if<std::string>(&it->second);
  if (!v) return Found::Other;
  if (text) *text = *v;
  return Found::Text;
}

bool MemorySettingsStore::IsText(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

bool MemorySettingsStore::RenameKey(const std::string& from, const std::string& to) {
  auto it = values_.find(from);
  // Renaming a key to itself also stops here, because the key counts as taken.
  if (it == values_.end() || values_.count(to)) return false;
  // The value is moved out first, as erasing the entry destroys it.
  auto value = std::move(it->second);
  values_.erase(it);
  values_.emplace(to, std::move(value));
  return true;
}

bool MemorySettingsStore::SetInt(const std::string& key, int value) {
  // After SetString("a", "x"), SetInt("a", 5) leaves an int, so GetString("a") gives its default.
  values_[key] = value;
  return true;
}

bool MemorySettingsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  return true;
}

// Deleting an absent key also succeeds.
bool MemorySettingsStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  return true;
}

bool MemorySettingsStore::Flush() {
  ++flushCount_;
  return true;
}

}  // namespace plat
