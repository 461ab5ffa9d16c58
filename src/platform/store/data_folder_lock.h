// Holds the data folder for one running game at a time. Two games on one folder would each write
// their whole profile on every save, the last writer winning; the second one is stopped instead.
// The hold is an advisory lock on a small file in the folder, so it ends with the process, even
// when the process is killed.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace plat {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "brawler.lock";

  enum class Outcome { Held, HeldElsewhere, Failed };

  // Takes the folder's lock without waiting. Held: the returned lock keeps it until destroyed.
  // HeldElsewhere: another process holds it. Failed: the lock file cannot be made or locked
  // (error says why, in a few words: the folder is the caller's to name).
  static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& dataDir, Outcome* outcome,
                                              std::string* error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace plat
