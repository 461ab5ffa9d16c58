#!/usr/bin/env bash
# Draws the lobby, its popups and a match at a portrait phone's and a wide window's size into
# docs/screenshots/ (windowed, under Xvfb), for people to look at; the headless layout test in
# tests/screens checks the same screens at four sizes.
#   bash tools/layouts/screenshots.sh [build/brawler]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
exe="${1:-$root/build/brawler}"
out="$root/docs/screenshots"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for size in 405x720 1280x720; do
  for script in "$here"/shots/*.txt; do
    name="$(basename "$script" .txt)"
    at="$(sed -n 's/^# picture at \([0-9.]*\) s.*/\1/p' "$script")"
    xvfb-run -a -s "-screen 0 2400x1200x24" "$exe" --seed 3 --log-level error --data-dir "$tmp/$name-$size" \
      --window-size "$size" --script "$script" --screenshot "$out/${name}_$size.png" --at-seconds "$at" 2>/dev/null ||
      echo "no screenshot of $name at $size" >&2
  done
done
