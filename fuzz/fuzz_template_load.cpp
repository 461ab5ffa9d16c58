// Feeds arbitrary bytes to the template loader as up to three template files (split at a 0x01
// byte: Prefabs/F0, F1, F2, which may include one another) and builds the first when it loads.
// Whatever the bytes, loading (on the game's thread or read ahead on a worker) never crashes or
// recurses without end, and its error line stays short; a template that loads is no deeper than
// the limit, and so is the tree built from it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/components.h"
#include "platform/scene/game_object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

int Depth(const plat::GameObject* o) {
  int deepest = 0;
  for (const plat::GameObject* c : o->children()) deepest = std::max(deepest, Depth(c));
  return deepest + 1;
}

const std::filesystem::path& Folder() {
  static const std::filesystem::path dir = [] {
    // In memory when the machine has a memory-backed folder: every input is written out.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    auto d = base / ("fuzz_template_load_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "Prefabs");
    plat::RegisterComponents();
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = Folder();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (int i = 0; i < 3; ++i) {
    const size_t cut = std::min(rest.find('\x01'), rest.size());
    const auto file = dir / "Prefabs" / ("F" + std::to_string(i) + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << rest.substr(0, cut);
    rest.remove_prefix(std::min(cut + 1, rest.size()));
  }
  plat::Resources res(dir);
  // Half the inputs are read ahead on a worker thread first, as the game reads its templates.
  if (size > 0 && (data[size - 1] & 1)) res.ReadAhead({"Prefabs"}, "Prefabs/F0", 1);
  const plat::TemplateNode* t = res.Template("Prefabs/F0");
  // A fault is told in a line of its own, quoting at most an excerpt of what it found.
  Check(res.lastError().size() <= 2048);
  if (!t) return 0;
  Check(t->depth >= 1 && t->depth <= plat::kMaxTemplateDepth);
  plat::Scene scene;
  scene.SetResources(&res);
  if (plat::GameObject* root = scene.Instantiate("Prefabs/F0")) Check(Depth(root) <= t->depth);
  return 0;
}
