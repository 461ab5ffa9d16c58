#!/usr/bin/env bash
# The figures of assets/Prefabs/TUNING.md: one hit's throws, the quick drag on every floor, and
# 200 seeded matches of each mode and policy (stage mode: of every stage). The summaries go to the terminal and to <folder>/summary.txt; a CSV and an SVG report
# per run go to the folder given (default build/figures). Every run uses all cores (each match
# is its own process) and a match depends only on its seed: the tables come out the same on
# any machine and with any --jobs.
#   bash tools/simulate/figures.sh [folder] [simulator options such as --jobs 4 or --seed 201]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build/figures}
shift || true
sim=build/simulate
mkdir -p "$out"
exec > >(tee "$out/summary.txt")
"$sim" --throws
"$sim" -q --quick-drag --matches 48 "$@"
"$sim" -q --quick-drag --mode stage --stage 1-40 --matches 8 "$@"
"$sim" -q --quick-drag --mode towerDefence --matches 24 "$@"
"$sim" -q --quick-drag --mode teamSurvival --matches 16 "$@"
run() {
  local name=$1
  shift
  "$sim" -q --csv "$out/$name.csv" --svg "$out/$name.svg" "$@"
}
run normal --mode normal --policy ai --matches 200 "$@"
run normal-novice --mode normal --policy novice --played 0-2 --matches 200 "$@"
run normal-centre --mode normal --policy centre --played 0-2 --matches 201 "$@"
run normal-passive --mode normal --policy passive --matches 200 "$@"
run stage-centre --mode stage --policy centre --stage 1-40 --matches 200 "$@"
run stage-novice --mode stage --policy novice --stage 1 --matches 200 "$@"
run stage-novice-beginner --mode stage --policy novice --stage 1 --played 0-2 --matches 200 "$@"
run stage-ai --mode stage --policy ai --stage 1,20,40 --matches 200 "$@"
run towerDefence --mode towerDefence --policy ai --matches 200 "$@"
run towerDefence-centre --mode towerDefence --policy centre --matches 200 "$@"
run teamSurvival --mode teamSurvival --policy ai --matches 200 "$@"
run teamSurvival-centre --mode teamSurvival --policy centre --matches 200 "$@"
