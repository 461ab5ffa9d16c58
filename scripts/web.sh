#!/usr/bin/env bash
# The game in the browser: installs what is missing (Debian 12), builds SDL2, Bullet, SQLite and
# mbed TLS's AES from Debian's source packages (kept in ~/.cache/brawler-web) and the game for
# WebAssembly into build-web/, puts the page together in build-web/site and serves that folder
# alone on 127.0.0.1 (compressed, scripts/web_server.cjs), saying where.
#   scripts/web.sh                 build and serve on 127.0.0.1:8080
#   scripts/web.sh --lan           serve on every network interface (to open it on a phone)
#   scripts/web.sh --port N        another port
#   scripts/web.sh --build-only    build, do not serve
#   scripts/web.sh --smoke         build, then run the browser build's tests: the cipher under node
#                                  and the smoke test in headless chromium (screenshots in
#                                  build-web/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=${WEB_BUILD_DIR:-$ROOT/build-web}
BIND=127.0.0.1 PORT=8080 SERVE=1 SMOKE=0
while (($#)); do
  case "$1" in
    --lan) BIND=0.0.0.0 ;;
    --port) PORT=$2; shift ;;
    --build-only) SERVE=0 ;;
    --smoke) SERVE=0 SMOKE=1 ;;
    *) echo "unknown option $1 (see the top of $0)" >&2; exit 2 ;;
  esac
  shift
done

# Debian's packages for the browser build (the header-only libraries are the desktop's).
PKGS=(emscripten chromium cmake ninja-build make tcl dpkg-dev python3 ca-certificates
      libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libstb-dev libgtest-dev fonts-dejavu-core)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node and npm may come from elsewhere than Debian's packages: only their commands are asked for.
command -v node > /dev/null || missing+=(nodejs)
command -v npm > /dev/null || missing+=(npm)
SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$OUT"
# What is built once and kept for every clone on this machine (CI's fresh clones too): Debian's
# source packages, the libraries built from them and emscripten's system libraries, under
# ~/.cache/brawler-web. Each part sits in a folder named by a digest of what makes it (the pinned
# versions, the toolchain, the build steps), so a change of any of them builds it anew.
CACHE=${BRAWLER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brawler-web}
EMCC_ID=$(emcc --version | sed -n 1p)  # sed reads it all: head would break the pipe
key() { printf '%s\n' "$@" | sha256sum | cut -c1-16; }
EMCACHE=$CACHE/emcache-$(key "$EMCC_ID")
# Debian's emcc configuration keeps its cache read-only: this build has its own.
cat > "$OUT/emscripten.config" <<CONFIG
EMSCRIPTEN_ROOT = '/usr/share/emscripten'
LLVM_ROOT = '/usr/bin'
BINARYEN_ROOT = '/usr'
NODE_JS = '$(command -v node)'
CACHE = '$EMCACHE'
FROZEN_CACHE = False
LLVM_ADD_VERSION = '14'
CLANG_ADD_VERSION = '14'
CONFIG
export EM_CONFIG=$OUT/emscripten.config
export NODE_PATH=/usr/share/nodejs
JOBS=${JOBS:-$(nproc)}

# Debian's source packages at exact versions: each .dsc's SHA-256 is pinned here, and apt checks
# the .dsc against the archive's signed index and every tarball against the .dsc. A pinned version
# that has left the archive stops the build with a message saying which: pin its successor.
SOURCES=(
  "libsdl2 2.26.5+dfsg-1 95b9a18130d98164e7856eca8ac1a2eb65d822ac4872ef8862ceed2cb1662136"
  "bullet 3.24+dfsg-2 ce142e57647b58d72a976d5dd1612da8e305fe7374a356db474c21af271498c3"
  "sqlite3 3.40.1-2+deb12u2 ee3459ae9d00939741c7708fc1b8ce1bde12d8c3fb1dfa005bbbc8651d884e23"
  "mbedtls 2.28.3-1 a8bf91b5ffb40654efb0ebe0c962ac1e87b8eed5e104880982eaa70dd4bb33e3"
)
SRC=$CACHE/src-$(key "${SOURCES[@]}")
# One build at a time fills the cache (two clones building at once wait for each other here).
mkdir -p "$CACHE"
exec 9> "$CACHE/lock"
flock 9
# The files a .dsc lists with their SHA-256 all match (the tarballs of the unpacked source).
dsc_files_ok() {
  (cd "$(dirname "$1")" && awk '/^Checksums-Sha256:/{on=1; next} /^[^ ]/{on=0} on && NF==3 {print $1 "  " $3}' "$1" |
     sha256sum --quiet -c - > /dev/null 2>&1)
}
fetch_sources() {
  local apt=$CACHE/apt
  mkdir -p "$SRC.part" "$apt/lists/partial" "$apt/cache/archives/partial"
  # A private source list: the machine's own apt lists stay as they are.
  local APT=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1
             -o APT::Sandbox::User=root)
  cat > "$apt/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
LIST
  echo "fetching Debian's sources into $SRC"
  apt-get "${APT[@]}" update -qq
  local s name version sum
  for s in "${SOURCES[@]}"; do
    read -r name version sum <<< "$s"
    (cd "$SRC.part" && apt-get "${APT[@]}" source -qq "$name=$version") ||
      { echo "Debian's archive no longer gives $name $version: pin the version it has now in $0" >&2; exit 1; }
  done
}
check_sources() {
  local s name version sum dsc
  for s in "${SOURCES[@]}"; do
    read -r name version sum <<< "$s"
    dsc=$1/${name}_${version#*:}.dsc
    [[ -f $dsc ]] && echo "$sum  $dsc" | sha256sum --quiet -c - > /dev/null 2>&1 && dsc_files_ok "$dsc" ||
      { echo "$dsc: missing or not the pinned file" >&2; return 1; }
  done
}
if ! check_sources "$SRC" 2> /dev/null; then
  rm -rf "$SRC" "$SRC.part"
  fetch_sources
  check_sources "$SRC.part"
  mv "$SRC.part" "$SRC"
fi
one() { compgen -G "$SRC/$1" | head -1; }
SDL_SRC=$(one "libsdl2-2*/") BULLET_SRC=$(one "bullet-3*/") SQLITE_SRC=$(one "sqlite3-3*/")

# The libraries, built from those sources into a folder of their own; it counts only once
# finished (a build cut short is started again).
build_deps() {
  echo "building SDL2 for the browser"
  emcmake cmake -S "$SDL_SRC" -B "$1/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$1/prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF > "$1/sdl2.log"
  cmake --build "$1/sdl2-build" -j "$JOBS" >> "$1/sdl2.log"
  cmake --install "$1/sdl2-build" >> "$1/sdl2.log"
  echo "building Bullet for the browser"
  emcmake cmake -S "$BULLET_SRC" -B "$1/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$1/prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF > "$1/bullet.log"
  cmake --build "$1/bullet-build" -j "$JOBS" >> "$1/bullet.log"
  cmake --install "$1/bullet-build" >> "$1/bullet.log"
  echo "making SQLite's single-file source"
  mkdir -p "$1/sqlite-gen"
  (cd "$1/sqlite-gen" && "$SQLITE_SRC/configure" --disable-tcl > gen.log && make -j "$JOBS" sqlite3.c >> gen.log)
}
DEPS=$CACHE/deps-$(key "$EMCC_ID" "${SOURCES[@]}" "$(declare -f build_deps)")
if [[ ! -f $DEPS/done ]]; then
  rm -rf "$DEPS"
  mkdir -p "$DEPS"
  build_deps "$DEPS"
  touch "$DEPS/done"
fi
# Folders no build has used for a fortnight (older pins, an older toolchain) are dropped.
touch "$SRC" "$DEPS" "$EMCACHE"
find "$CACHE" -mindepth 1 -maxdepth 1 -type d \( -name 'src-*' -o -name 'deps-*' -o -name 'emcache-*' \) -mtime +14 \
  -exec rm -rf {} +
flock -u 9

echo "building the game for the browser"
LAUNCH=(); command -v ccache > /dev/null && LAUNCH=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S "$ROOT" -B "$OUT/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEB_DEPS="$DEPS" -DWEB_SOURCES="$SRC" \
  -DWEB_SITE_DIR="$OUT/site" "${LAUNCH[@]}" > "$OUT/game.log"
cmake --build "$OUT/game" -j "$JOBS" --target brawler
# What is served: the page's own files only, put together in build-web/site.
PAGE=$OUT/site
wasm=$(stat -c %s "$PAGE/index.wasm") data=$(stat -c %s "$PAGE/index.data")
echo "page: $PAGE/index.html (wasm $((wasm / 1024)) KiB, data $((data / 1024)) KiB)"

if ((SMOKE)); then
  # puppeteer-core at the pinned version, without a browser of its own: Debian's chromium drives the page.
  SMOKE_DIR=$OUT/smoke
  if ! cmp -s "$ROOT/tests/web/package-lock.json" "$SMOKE_DIR/package-lock.json" ||
     [[ ! -d $SMOKE_DIR/node_modules/puppeteer-core ]]; then
    echo "installing puppeteer-core into $SMOKE_DIR"
    mkdir -p "$SMOKE_DIR"
    cp "$ROOT/tests/web/package.json" "$ROOT/tests/web/package-lock.json" "$SMOKE_DIR/"
    (cd "$SMOKE_DIR" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
  fi
  cmake --build "$OUT/game" -j "$JOBS" --target web_cipher_test
  ctest --test-dir "$OUT/game" --output-on-failure
  echo "the smoke test's figures:"
  sed 's/^/  /' "$OUT/screenshots/report.txt"
  echo "screenshots of the smoke test: $OUT/screenshots"
fi
if ((SERVE)); then
  if [[ $BIND == 0.0.0.0 ]]; then
    echo "serving on every interface, port $PORT: open http://THIS-MACHINE'S-ADDRESS:$PORT/ on a phone on the same network"
  fi
  exec node "$ROOT/scripts/web_server.cjs" "$PAGE" --bind "$BIND" --port "$PORT"
fi
