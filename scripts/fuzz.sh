#!/usr/bin/env bash
# Builds every fuzz target (fuzz/fuzz_<name>.cpp) with clang and the sanitizers in its own build
# folder, then runs each one from its committed seed corpus (fuzz/corpus/<name>/) for a fixed
# seed and a bounded number of inputs. Fails when any target crashes or cannot be run.
#   FUZZ_RUNS (default 20000) inputs per target; FUZZ_BUILD_DIR (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
RUNS=${FUZZ_RUNS:-20000}
CLANG=${FUZZ_CXX:-clang++-14}
command -v "$CLANG" >/dev/null || { echo "fuzz: $CLANG not found (scripts/setup.sh installs clang-14)" >&2; exit 1; }

shopt -s nullglob
sources=(fuzz/fuzz_*.cpp)
if ((${#sources[@]} == 0)); then echo "fuzz: no targets"; exit 0; fi
targets=()
for src in "${sources[@]}"; do targets+=("$(basename "$src" .cpp)"); done

CC=${FUZZ_CC:-clang-14} CXX="$CLANG" cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_CXX_COMPILER="$CLANG" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRAWLER_FUZZ=ON -DBRAWLER_TESTS=OFF -DBRAWLER_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target "${targets[@]}"

mkdir -p "$BUILD/artifacts"
failed=()
for t in "${targets[@]}"; do
  corpus="fuzz/corpus/${t#fuzz_}"
  if [[ ! -d "$corpus" ]]; then
    echo "fuzz: $t has no seed corpus folder $corpus" >&2
    failed+=("$t")
    continue
  fi
  # New inputs go to a scratch folder, so the committed corpus stays as it is.
  scratch=$(mktemp -d)
  echo "fuzz: $t ($RUNS runs, seed 1, corpus $corpus)"
  if ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "$BUILD/$t" -runs="$RUNS" -seed=1 -max_len=4096 \
       -artifact_prefix="$BUILD/artifacts/$t-" "$scratch" "$corpus" >"$BUILD/artifacts/$t.log" 2>&1; then
    tail -n 1 "$BUILD/artifacts/$t.log"
  else
    echo "fuzz: $t FAILED; the log is $BUILD/artifacts/$t.log:" >&2
    tail -n 40 "$BUILD/artifacts/$t.log" >&2
    failed+=("$t")
  fi
  rm -rf "$scratch"
done

if ((${#failed[@]})); then
  echo "fuzz: ${#failed[@]} of ${#targets[@]} targets failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets passed"
