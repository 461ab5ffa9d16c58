#include "platform/store/store_folder.h"

namespace plat {

// The store's folder is on disk: SQLite has already synced the commit.
void PersistStoreFolder() {}

}  // namespace plat
