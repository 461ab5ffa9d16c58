// Where a bench's heap allocations come from (--where): while bench::g_onAllocation is
// RecordSite, the call stack of each malloc-family call is kept in a fixed table (recording
// counts nothing of its own); PrintSites names the most frequent ones. Include it after alloc_count.h in the one
// source of a bench, built with its symbols exported (CMakeLists.txt).
#pragma once
#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "alloc_count.h"

namespace bench {

constexpr int kDepth = 24;
struct Site {
  void* stack[kDepth];
  int depth = 0;
  uint64_t count = 0;
};
inline Site g_sites[512];
inline int g_siteCount = 0;
inline void RecordSite() {
  if (g_quiet) return;
  g_quiet = true;  // no recursion while the stack is taken
  Site s;
  s.depth = backtrace(s.stack, kDepth);
  for (int i = 0; i < g_siteCount; ++i)
    if (g_sites[i].depth == s.depth && std::equal(s.stack, s.stack + s.depth, g_sites[i].stack)) {
      ++g_sites[i].count;
      g_quiet = false;
      return;
    }
  if (g_siteCount < static_cast<int>(std::size(g_sites))) {
    s.count = 1;
    g_sites[g_siteCount++] = s;
  }
  g_quiet = false;
}

// Drops the sites first seen after the first `count` (a frame that is not to be counted); the
// counts such a frame added to older sites stay, a small overcount.
inline void ForgetSitesSince(int count) { g_siteCount = std::min(g_siteCount, count); }

// The allocation sites seen, most frequent first. A site is named by the functions nearest the
// allocation that are not the allocator, the standard library, Bullet's array and allocator
// helpers, the JSON reader or the template field codecs, so the allocations of one template
// build add up under the game code that asked for it.
inline void PrintSites(int frames) {
  g_quiet = true;  // naming the sites allocates
  std::vector<std::pair<std::string, uint64_t>> named;
  for (int i = 0; i < g_siteCount; ++i) {
    const Site& s = g_sites[i];
    char** names = backtrace_symbols(s.stack, s.depth);
    std::string chain;
    int shown = 0;
    for (int k = 1; k < s.depth && shown < 5; ++k) {  // past RecordSite
      std::string line = names[k];
      const size_t open = line.find('('), plus = line.find('+', open);
      if (open == std::string::npos || plus == std::string::npos || plus == open + 1) continue;
      const std::string mangled = line.substr(open + 1, plus - open - 1);
      int status = 0;
      char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
      std::string name = status == 0 && plain ? plain : mangled;
      std::free(plain);
      static const char* const kSkipped[] = {"std::",
                                             "void std::",
                                             "__gnu_cxx",
                                             "nlohmann",
                                             "plat::FieldCodec",
                                             "plat::Fields",
                                             "plat::Template",
                                             "operator new",
                                             "bench::",
                                             "malloc",
                                             "calloc",
                                             "realloc",
                                             "posix_memalign",
                                             "aligned_alloc",
                                             "memalign",
                                             "btAlignedAlloc",
                                             "btAlignedObjectArray",
                                             "btAlignedFree"};
      if (std::any_of(std::begin(kSkipped), std::end(kSkipped), [&](const char* p) { return name.rfind(p, 0) == 0; }) ||
          name.find("::Serialize(") != std::string::npos || name.find("BuildNode") != std::string::npos)
        continue;
      name = name.substr(0, name.find('('));
      chain += (shown ? " < " : "") + name;
      ++shown;
    }
    std::free(names);
    auto it = std::find_if(named.begin(), named.end(), [&](auto& e) { return e.first == chain; });
    if (it == named.end()) named.emplace_back(chain, s.count);
    else it->second += s.count;
  }
  std::sort(named.begin(), named.end(), [](auto& a, auto& b) { return a.second > b.second; });
  for (size_t i = 0; i < named.size() && i < 20; ++i)
    std::printf("  %8.3f per frame  %s\n", static_cast<double>(named[i].second) / frames, named[i].first.c_str());
  g_siteCount = 0;
  g_quiet = false;
}

}  // namespace bench
