#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game: in a window where there is a display,
# headless otherwise. Extra arguments go to the game (see: build/brawler --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec "${BUILD_DIR:-build}/brawler" "$@"
