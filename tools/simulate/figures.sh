#!/usr/bin/env bash
# The figures of assets/Prefabs/TUNING.md: one hit's throws, the quick drag, and 200 seeded
# matches of each mode (normal also with a first-time player in the beginner games). The CSVs
# and SVG reports go to the folder given (default build/figures).
#   bash tools/simulate/figures.sh [folder] [simulator options such as --jobs 4]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build/figures}
shift || true
sim=build/simulate
mkdir -p "$out"
"$sim" --throws
"$sim" -q --quick-drag --matches 48 "$@"
run() {
  local name=$1
  shift
  "$sim" -q --matches 200 --csv "$out/$name.csv" --svg "$out/$name.svg" "$@"
}
run normal --mode normal --policy ai "$@"
run normal-novice --mode normal --policy novice --played 0-2 "$@"
run normal-passive --mode normal --policy passive "$@"
run stage --mode stage --policy ai "$@"
run towerDefence --mode towerDefence --policy ai "$@"
run teamSurvival --mode teamSurvival --policy ai "$@"
