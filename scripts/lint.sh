#!/usr/bin/env bash
# Checks the lines a change touched: formatting (.clang-format) and tidy findings (.clang-tidy).
# Older code is left as it is until someone edits it, so the check never asks for a tree-wide
# reformat.
#
#   scripts/lint.sh [BASE]
#
# "Changed" means the lines that differ between BASE and the working tree, in C++ sources and
# headers under src/, tests/, bench/, tools/ and fuzz/. BASE defaults to the commit recorded in
# .ci/lint-base, which the lead moves forward after a merge round (so a clean clone checks the
# same lines as the machine that merged them). Tidy runs on each changed .cpp (and the source of
# each changed header) and reports only findings located on a changed line: an untouched line's
# finding, or an old long function's complexity when only a line inside it changed, is not new. Tidy needs a configured build folder with compile_commands.json (BUILD_DIR,
# default build). Exit 0 when clean, 1 naming each finding.
set -euo pipefail
cd "$(dirname "$0")/.."

BASE=${1:-$(tr -d '[:space:]' < .ci/lint-base)}
BUILD=${BUILD_DIR:-build}
FORMAT=${CLANG_FORMAT:-clang-format-14}
GIT_FORMAT=${GIT_CLANG_FORMAT:-git-clang-format-14}
TIDY=${CLANG_TIDY:-clang-tidy-14}
if ! git cat-file -e "$BASE^{commit}" 2>/dev/null; then
  echo "lint: the base commit $BASE is not in this clone (fetch the whole history)" >&2
  exit 1
fi
PATHS=(src tests bench tools fuzz)
mapfile -t changed < <(git diff --name-only --diff-filter=AMR "$BASE" -- "${PATHS[@]}" | grep -E '\.(cpp|h)$' || true)
if ((${#changed[@]} == 0)); then
  echo "lint: no C++ lines changed since ${BASE:0:12}"
  exit 0
fi
failed=0

# Formatting: what clang-format would change in the changed lines.
format_diff=$("$GIT_FORMAT" --binary "$FORMAT" --diff "$BASE" -- "${changed[@]}" 2>/dev/null || true)
if [[ "$format_diff" == diff* ]]; then
  echo "lint: formatting differs in changed lines (fix with: $GIT_FORMAT $BASE):"
  echo "$format_diff"
  failed=1
fi

# Tidy: the changed lines of every changed file, as clang-tidy's line filter.
if [[ ! -f "$BUILD/compile_commands.json" ]]; then
  echo "lint: $BUILD/compile_commands.json is missing (configure the build first)" >&2
  exit 1
fi
filter=$(git diff -U0 "$BASE" -- "${changed[@]}" | python3 -c '
import json, re, sys
files, name = {}, None
for line in sys.stdin:
    if line.startswith("+++ "):
        name = line[6:].strip() if line.startswith("+++ b/") else None
    elif line.startswith("@@") and name:
        m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", line)
        start, count = int(m.group(1)), int(m.group(2) or 1)
        if count: files.setdefault(name, []).append([start, start + count - 1])
print(json.dumps([{"name": n, "lines": r} for n, r in files.items()]))')
sources=()
for f in "${changed[@]}"; do
  # The browser build's own sources compile only with emscripten: formatted, not tidied here.
  if [[ $f == src/platform/web/* ]]; then continue
  elif [[ $f == *.cpp ]]; then sources+=("$f")
  elif [[ -f ${f%.h}.cpp ]]; then sources+=("${f%.h}.cpp")  # a header is checked through its source
  fi
done
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u)
if ((${#sources[@]})); then
  tidy_out=$(printf '%s\n' "${sources[@]}" | xargs -P "${JOBS:-4}" -n 1 "$TIDY" -p "$BUILD" --quiet \
               --extra-arg=-Wno-unknown-warning-option --line-filter="$filter" 2>/dev/null || true)
  # Tidy lets a finding through when one of its notes is on a changed line (a branch edited in an
  # old long function); only findings whose own line changed count as new.
  findings=$(FILTER="$filter" python3 -c '
import json, os, re, sys
ranges = {f["name"]: f["lines"] for f in json.loads(os.environ["FILTER"])}
keep = False
for line in sys.stdin.read().splitlines():
    m = re.match(r"(/?[^:]+):(\d+):\d+: (warning|error):", line)
    if m:
        path, number = m.group(1), int(m.group(2))
        keep = any(path.endswith(name) and any(a <= number <= b for a, b in r) for name, r in ranges.items())
    if keep:
        print(line)' <<<"$tidy_out")
  if [[ -n "$findings" ]]; then
    echo "lint: tidy findings in changed lines:"
    echo "$findings"
    failed=1
  fi
fi
if ((failed)); then exit 1; fi
echo "lint: ${#changed[@]} changed files clean since ${BASE:0:12}"
