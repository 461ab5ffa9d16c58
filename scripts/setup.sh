#!/usr/bin/env bash
# Installs what the game needs on Debian 12 (only what is missing), then configures and builds.
#   scripts/setup.sh            install + configure + build
#   scripts/setup.sh --deps     install only
set -euo pipefail
cd "$(dirname "$0")/.."

PKGS=(cmake ninja-build g++ pkg-config
      libsdl2-dev libepoxy-dev libglm-dev libbullet-dev nlohmann-json3-dev libssl-dev
      libsqlite3-dev libstb-dev libspdlog-dev libcli11-dev libgtest-dev libgmock-dev libwebsockets-dev
      libbenchmark-dev xvfb xauth libgl1-mesa-dri fonts-dejavu-core clang-14 libclang-rt-14-dev
      clang-format-14 clang-tidy-14 ccache)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  echo "installing: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[[ "${1:-}" == "--deps" ]] && exit 0

BUILD=${BUILD_DIR:-build}
# ccache speeds up rebuilds; BRAWLER_CMAKE_ARGS adds options (CI: -DBRAWLER_WERROR=ON).
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${LAUNCHER[@]}" ${BRAWLER_CMAKE_ARGS:-}
cmake --build "$BUILD" -j "$(nproc)"
