#!/usr/bin/env bash
# Builds the tests with clang and AddressSanitizer + UndefinedBehaviorSanitizer (leak checks on)
# into their own folder and runs them; any finding fails its test. The rendered tests (a real
# window under Xvfb with software drawing), the build-only checks and the allocation count (it
# replaces the global operator new, which the sanitizer's own allocator must keep) are left to the
# plain build, and so are warnings as errors (clang warns of other things than GCC, whose warnings
# CI enforces).
#   SANITIZE_BUILD_DIR (default build-asan); JOBS (default all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${SANITIZE_BUILD_DIR:-build-asan}
JOBS=${JOBS:-$(nproc)}
command -v clang++-14 >/dev/null || { echo "sanitize: clang++-14 not found (scripts/setup.sh installs it)" >&2; exit 1; }
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# -O1 with line tables only: the sanitizers' reports keep their file and line, and the build takes
# far less time than a full debug-info -O2 one (this build is CI's longest step).
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "${LAUNCHER[@]}" \
  -DBRAWLER_SANITIZE=ON -DBRAWLER_BENCH=OFF -DBRAWLER_WERROR=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS"

# The sanitizers' stack frames are larger: the JSON library, which a reader test compares against
# on deeply nested input, recurses past the usual 8 MiB main stack.
ulimit -s 65536 2>/dev/null || ulimit -s unlimited 2>/dev/null || true
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" \
  -E '^(rendered|game_code_cannot_include_sdl|game_folders_include_downward|MatchFrameAllocations\..*)$'
