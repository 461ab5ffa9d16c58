#!/usr/bin/env bash
# The game in the browser: installs what is missing (Debian 12), builds SDL2, Bullet, SQLite and
# mbed TLS's AES from Debian's source packages and the game for WebAssembly into build-web/, then
# serves it on 127.0.0.1 and says where.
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
# Debian's emcc configuration keeps its cache read-only: this build has its own, with a cache of
# the system libraries in build-web/emcache.
cat > "$OUT/emscripten.config" <<CONFIG
EMSCRIPTEN_ROOT = '/usr/share/emscripten'
LLVM_ROOT = '/usr/bin'
BINARYEN_ROOT = '/usr'
NODE_JS = '$(command -v node)'
CACHE = '$OUT/emcache'
FROZEN_CACHE = False
LLVM_ADD_VERSION = '14'
CLANG_ADD_VERSION = '14'
CONFIG
export EM_CONFIG=$OUT/emscripten.config
export NODE_PATH=/usr/share/nodejs
JOBS=${JOBS:-$(nproc)}

# Debian's source packages through a private source list (the machine's own lists stay as they
# are), fetched once into build-web/src.
SRC=$OUT/src DEPS=$OUT/deps
mkdir -p "$SRC" "$DEPS" "$OUT/apt/lists/partial" "$OUT/apt/cache/archives/partial"
APT=(-o Dir::Etc::SourceList="$OUT/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
     -o Dir::State::Lists="$OUT/apt/lists" -o Dir::Cache="$OUT/apt/cache" -o Debug::NoLocking=1
     -o APT::Sandbox::User=root)
cat > "$OUT/apt/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
LIST
need=()
for s in libsdl2 bullet sqlite3 mbedtls; do
  compgen -G "$SRC/${s}_*.dsc" > /dev/null || need+=("$s")
done
if ((${#need[@]})); then
  echo "fetching Debian's sources of: ${need[*]}"
  apt-get "${APT[@]}" update -qq
  (cd "$SRC" && apt-get "${APT[@]}" source -qq "${need[@]}")
fi
one() { compgen -G "$SRC/$1" | head -1; }
SDL_SRC=$(one "libsdl2-2*/") BULLET_SRC=$(one "bullet-3*/") SQLITE_SRC=$(one "sqlite3-3*/")

if [[ ! -f $DEPS/prefix/lib/libSDL2.a ]]; then
  echo "building SDL2 for the browser"
  emcmake cmake -S "$SDL_SRC" -B "$DEPS/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$DEPS/prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF > "$DEPS/sdl2.log"
  cmake --build "$DEPS/sdl2-build" -j "$JOBS" >> "$DEPS/sdl2.log"
  cmake --install "$DEPS/sdl2-build" >> "$DEPS/sdl2.log"
fi
if [[ ! -f $DEPS/prefix/lib/libBulletDynamics.a ]]; then
  echo "building Bullet for the browser"
  emcmake cmake -S "$BULLET_SRC" -B "$DEPS/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$DEPS/prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF > "$DEPS/bullet.log"
  cmake --build "$DEPS/bullet-build" -j "$JOBS" >> "$DEPS/bullet.log"
  cmake --install "$DEPS/bullet-build" >> "$DEPS/bullet.log"
fi
if [[ ! -f $DEPS/sqlite-gen/sqlite3.c ]]; then
  echo "making SQLite's single-file source"
  mkdir -p "$DEPS/sqlite-gen"
  (cd "$DEPS/sqlite-gen" && "$SQLITE_SRC/configure" --disable-tcl > gen.log && make -j "$JOBS" sqlite3.c >> gen.log)
fi

echo "building the game for the browser"
emcmake cmake -S "$ROOT" -B "$OUT/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEB_DEPS="$DEPS" -DWEB_SOURCES="$SRC" > "$OUT/game.log"
cmake --build "$OUT/game" -j "$JOBS" --target brawler
PAGE=$OUT/game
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
  echo "screenshots of the smoke test: $OUT/screenshots"
fi
if ((SERVE)); then
  if [[ $BIND == 0.0.0.0 ]]; then
    echo "serving on every interface, port $PORT: open http://THIS-MACHINE'S-ADDRESS:$PORT/ on a phone on the same network"
  fi
  echo "the game is at http://127.0.0.1:$PORT/ (Ctrl+C stops it)"
  exec python3 -m http.server "$PORT" --bind "$BIND" --directory "$PAGE"
fi
