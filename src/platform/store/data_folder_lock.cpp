#include "platform/store/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& dataDir, Outcome* outcome,
                                                     std::string* error) {
  const std::string file = (dataDir / kFileName).string();
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const int why = errno;
  // A lock file made by another user is still good to lock: reading is enough for that.
  if (fd < 0 && why == EACCES) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *outcome = Outcome::Failed;
    if (error) *error = std::strerror(why);
    return nullptr;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int lockWhy = errno;
    ::close(fd);
    *outcome = lockWhy == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
    if (error) *error = std::string("the lock cannot be taken: ") + std::strerror(lockWhy);
    return nullptr;
  }
  *outcome = Outcome::Held;
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file lets the lock go
}

}  // namespace plat
