// The browser's store folder: an IndexedDB-backed folder mounted (and read back) by the page
// before the game starts (shell/pre.js); every committed write copies it out again. A copy asked
// for while one is running is done once that one ends, so the last write always reaches storage.
#include <emscripten.h>

#include "platform/store/store_folder.h"

namespace plat {

EM_JS(void, brawler_persist_store_folder, (), {
  if (typeof Module.brawlerPersist === 'function') Module.brawlerPersist();
});

void PersistStoreFolder() { brawler_persist_store_folder(); }

}  // namespace plat
