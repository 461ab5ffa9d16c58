#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (ctest, then the bounded fuzz runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${BUILD_DIR:-build}
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
if [[ -x scripts/fuzz.sh ]]; then bash scripts/fuzz.sh; fi
