#!/usr/bin/env bash
# Long trials of the game on a sanitizer build (ASan + UBSan, leak checks on); not part of CI.
#   scripts/soak.sh [MATCHES_PER_MODE] [KILLS] [MUTATIONS]     (defaults 200 200 1000)
# 1. matches: MATCHES_PER_MODE seeded autoplayed matches of each of the five modes; each must
#    exit 0 with no sanitizer report.
# 2. kills: the game is killed (SIGKILL) at a random moment of an autoplayed match, KILLS times in
#    a row on one profile; every next start must read the profile (no recovery) and the game
#    count must never go down.
# 3. mutations: copies of the shipped tables and templates get random byte flips or a cut, an
#    empty line inside a table, a value nested far too deep, a key given twice, or a cell set to
#    a value that reads but may break play (or a number written another way); the
#    table check must exit 0 (still valid) or 1 with a message naming the broken file, within
#    TIME_LIMIT seconds and without a sanitizer report.
# Prints a table of trials and failures; exits 1 when any trial failed. Failed runs' logs are
# kept under $SOAK_DIR/failures. JOBS (default nproc/2) runs trials side by side.
set -euo pipefail
cd "$(dirname "$0")/.."

MATCHES=${1:-200}
KILLS=${2:-200}
MUTATIONS=${3:-1000}
JOBS=${JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
TIME_LIMIT=${TIME_LIMIT:-60}
BUILD=${SOAK_BUILD_DIR:-build-soak}
SOAK_DIR=${SOAK_DIR:-$(mktemp -d /tmp/brawler-soak.XXXXXX)}
mkdir -p "$SOAK_DIR/failures"

# SOAK_BRAWLER names a sanitizer build of the program already made (the fuzz build's
# build-fuzz/brawler is one); otherwise one is built here.
if [[ -n "${SOAK_BRAWLER:-}" ]]; then
  BRAWLER=$(realpath "$SOAK_BRAWLER")
else
  SAN="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAWLER_TESTS=OFF -DBRAWLER_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$SAN" -DCMAKE_EXE_LINKER_FLAGS="$SAN" >/dev/null
  cmake --build "$BUILD" -j "$(nproc)" --target brawler >/dev/null
  BRAWLER="$PWD/$BUILD/brawler"
fi
export BRAWLER SOAK_DIR TIME_LIMIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=86
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=87
export LSAN_OPTIONS=exitcode=88

# Keeps a failed run's log and says why.
fail() {  # name reason log
  cp "$3" "$SOAK_DIR/failures/$1.log" 2>/dev/null || true
  echo "FAIL $1: $2" >>"$SOAK_DIR/failures/summary"
  return 1
}
export -f fail

one_match() {  # "mode seed"
  local mode=${1% *} seed=${1#* } dir
  dir=$(mktemp -d "$SOAK_DIR/m.XXXXXX")
  local rc=0
  timeout "$TIME_LIMIT" "$BRAWLER" --headless --autoplay --unlock-all --mode "$mode" --seed "$seed" \
    --data-dir "$dir/data" --log-level error >"$dir/log" 2>&1 || rc=$?
  if ((rc != 0)) || grep -q "runtime error\|Sanitizer" "$dir/log"; then fail "match-$mode-$seed" "exit $rc" "$dir/log"; fi
  rm -rf "$dir"
}
export -f one_match

game_count() { grep -o '"gameCount": [0-9]*' "$1" | head -n 1 | grep -o '[0-9]*$' || echo -1; }
export -f game_count

# One chain of kills on its own profile: $1 is the chain number, $2 the kills in it.
kill_chain() {  # "chain count"
  local chain=${1% *} count=${1#* } dir last=0 n
  dir=$(mktemp -d "$SOAK_DIR/k.XXXXXX")
  for ((i = 1; i <= count; ++i)); do
    "$BRAWLER" --headless --autoplay --mode normal --seed "$((chain * 100000 + i))" --data-dir "$dir/data" \
      --log-level error >"$dir/run.log" 2>&1 &
    local pid=$!
    sleep "0.$((RANDOM % 90 + 5))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if ! timeout "$TIME_LIMIT" "$BRAWLER" --headless --seconds 0.5 --data-dir "$dir/data" --log-level error \
           --dump-state "$dir/state.json" >"$dir/check.log" 2>&1; then
      fail "kill-$chain-$i" "the next start failed" "$dir/check.log" || return 1
    fi
    if grep -q "could not be read\|cannot be read" "$dir/check.log"; then
      fail "kill-$chain-$i" "the profile was lost" "$dir/check.log" || return 1
    fi
    n=$(game_count "$dir/state.json")
    if ((n < last)); then fail "kill-$chain-$i" "game count fell from $last to $n" "$dir/check.log" || return 1; fi
    last=$n
  done
  rm -rf "$dir"
}
export -f kill_chain

one_mutation() {  # number
  local k=$1 dir file rel size rc=0
  dir=$(mktemp -d "$SOAK_DIR/u.XXXXXX")
  cp -r assets "$dir/assets"
  mapfile -t files < <(cd "$dir/assets" && find Table Prefabs Scenes -name '*.csv' -o -name '*.json' | sort)
  rel=${files[$((RANDOM % ${#files[@]}))]}
  file="$dir/assets/$rel"
  size=$(stat -c %s "$file")
  local kind=$((RANDOM % 8)) named=$rel
  if ((kind == 0 && size > 0)); then
    truncate -s "$(( (RANDOM * 32768 + RANDOM) % size ))" "$file"
  elif ((kind == 1)) && [[ $rel == *.csv ]]; then
    # An empty line in the middle of a table.
    local lines; lines=$(wc -l <"$file")
    ((lines > 2)) && awk -v r="$((RANDOM % (lines - 1) + 2))" 'NR == r { print "" } { print }' "$file" >"$file.new" &&
      mv "$file.new" "$file"
  elif ((kind == 1)); then
    # A value nested far deeper than any template.
    local deep; deep=$(printf '[%.0s' $(seq 1 $((RANDOM % 3000 + 200))))
    printf '{"name":"D","template":%s}' "$deep" >"$file"
  elif ((kind == 2)) && [[ $rel == *.csv ]]; then
    # A cell that still reads but may break play, or a number written another way; the fault
    # may be told against the table that refers to this one.
    local values=(0 -1 -2147483700 2147483648 999 1e5 100000.0 1.5 "")
    local lines; lines=$(wc -l <"$file")
    if ((lines > 1)); then
      local row=$((RANDOM % (lines - 1) + 2)) cols
      cols=$(head -1 "$file" | tr -cd , | wc -c)
      awk -F, -v OFS=, -v r="$row" -v c="$((RANDOM % (cols + 1) + 1))" -v v="${values[$((RANDOM % ${#values[@]}))]}" \
        'NR == r { $c = v } { print }' "$file" >"$file.new" && mv "$file.new" "$file"
    fi
    named="Table/"
  elif ((kind == 2)); then
    # A key given twice.
    sed -i '0,/"name": *"[^"]*"/s//&, "name": "again"/' "$file"
  else
    for ((f = 0; f < RANDOM % 8 + 1; ++f)); do
      printf "\\x$(printf %02x $((RANDOM % 256)))" |
        dd of="$file" bs=1 seek="$(( (RANDOM * 32768 + RANDOM) % (size > 0 ? size : 1) ))" conv=notrunc status=none
    done
  fi
  timeout "$TIME_LIMIT" "$BRAWLER" tables check --assets "$dir/assets" >"$dir/log" 2>&1 || rc=$?
  local name=${named#Table/}
  [[ $named == Table/ ]] && name="Table_"
  if grep -q "runtime error\|Sanitizer" "$dir/log"; then fail "mutation-$k" "sanitizer report ($rel)" "$dir/log"
  elif ((rc == 1)) && ! grep -qF "$name" "$dir/log"; then fail "mutation-$k" "the message does not name $rel" "$dir/log"
  elif ((rc != 0 && rc != 1)); then fail "mutation-$k" "exit $rc ($rel)" "$dir/log"
  fi
  echo "$rc" >>"$SOAK_DIR/mutation-exits"
  rm -rf "$dir"
}
export -f one_mutation

# Runs a function once per input, side by side; prints "failures seconds" (failures are the
# summary lines whose name starts with `label`).
trial() {  # label function inputs...
  local label=$1 fn=$2 start=$SECONDS failed
  shift 2
  if (($# == 0)); then echo "0 0"; return; fi
  printf '%s\n' "$@" | xargs -P "$JOBS" -I{} bash -c "$fn \"\$1\" || true" _ {}
  failed=$(grep -c "^FAIL $label-" "$SOAK_DIR/failures/summary" || true)
  echo "${failed:-0} $((SECONDS - start))"
}

: >"$SOAK_DIR/failures/summary"
inputs=()
for mode in normal tournament stage towerDefence teamSurvival; do
  for ((s = 1; s <= MATCHES; ++s)); do inputs+=("$mode $s"); done
done
read -r match_fail match_time < <(trial match one_match "${inputs[@]}")

chains=$JOBS
inputs=()
for ((c = 1; c <= chains; ++c)); do inputs+=("$c $(( KILLS / chains + (c <= KILLS % chains ? 1 : 0) ))"); done
read -r kill_fail kill_time < <(trial kill kill_chain "${inputs[@]}")

mapfile -t inputs < <(seq 1 "$MUTATIONS")
read -r mut_fail mut_time < <(trial mutation one_mutation "${inputs[@]}")

printf '\n%-40s %8s %9s %9s\n' "trial" "runs" "failures" "seconds"
printf '%-40s %8d %9d %9d\n' "sanitizer matches (5 modes)" "$((MATCHES * 5))" "$match_fail" "$match_time"
printf '%-40s %8d %9d %9d\n' "kills during play" "$KILLS" "$kill_fail" "$kill_time"
printf '%-40s %8d %9d %9d\n' "mutated tables and templates" "$MUTATIONS" "$mut_fail" "$mut_time"
echo "(mutated data refused with a message naming the file: $(grep -c '^1$' "$SOAK_DIR/mutation-exits" || true) of $MUTATIONS)"
if [[ -s "$SOAK_DIR/failures/summary" ]]; then
  echo; cat "$SOAK_DIR/failures/summary"; echo "logs: $SOAK_DIR/failures"
  exit 1
fi
rm -rf "$SOAK_DIR"
