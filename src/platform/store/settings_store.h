// The key-value settings store: int and string entries with an explicit flush.
#pragma once
#include <optional>
#include <string>

namespace plat {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  // What a careful read of an entry found: "absent" is kept apart from "could not be read", so a
  // caller never takes a failed read for a first run and writes over what is stored.
  enum class Found { Absent, Text, Other, Unreadable };
  // Reads an entry; when it holds text, that text goes to *text.
  virtual Found ReadEntry(const std::string& key, std::string* text) const = 0;
  // Whether the entry holds text (false when it is absent or holds a number or other data).
  virtual bool IsText(const std::string& key) const = 0;
  // A write that returned true survives a crash of the process.
  virtual bool SetInt(const std::string& key, int value) = 0;
  virtual bool SetString(const std::string& key, const std::string& value) = 0;
  virtual bool DeleteKey(const std::string& key) = 0;
  // Moves an entry, whatever it holds, to a key not yet used; false when `to` is taken, `from`
  // is absent or the write fails (then nothing has moved).
  virtual bool RenameKey(const std::string& from, const std::string& to) = 0;
  virtual bool Flush() = 0;
};

// An in-memory store for tests and throwaway runs.
class MemorySettingsStore;

}  // namespace plat
