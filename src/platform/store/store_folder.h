// Keeping the settings store's folder. On the desktop the folder is on disk and a committed write
// is already there; in the browser the folder lives in memory and is copied to the page's
// lasting storage (IndexedDB) after every committed write, so a closed tab keeps the profile.
#pragma once

namespace plat {

// Called after each committed write of the settings store.
void PersistStoreFolder();

}  // namespace plat
