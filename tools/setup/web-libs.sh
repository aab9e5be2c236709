#!/usr/bin/env bash
# Builds the libraries the web build links, with emscripten, from Debian's own source packages
# at the versions the desktop build uses (Lua 5.4, Bullet, libsodium), plus the header-only
# ones it compiles against (stb, nlohmann-json), into a cache outside the tree:
#
#   ${ARENA_WEB_CACHE:-~/.cache/arena-web}/{include,lib,lib/pkgconfig}
#
# Each library is built once: a stamp beside it names the source package, its version and
# this script's text, and a later run with the same stamp reuses it. The web preset's
# pkg-config looks in lib/pkgconfig, so the engine's modules find these as they find the
# desktop's. Needs root (or sudo) only the first time, to add a deb-src entry and dpkg-dev.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
cache=${ARENA_WEB_CACHE:-$HOME/.cache/arena-web}
mkdir -p "${cache}/include" "${cache}/lib/pkgconfig" "${cache}/src"
script_sum=$(sha256sum "$0" | cut -c1-16)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The version of the desktop's -dev package: the web links the same source.
installed_version() { dpkg-query -W -f='${Version}' "$1"; }

# apt-get source needs a deb-src line beside each deb one (same addresses and suites).
ensure_sources() {
  if ! command -v dpkg-source >/dev/null; then
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends dpkg-dev
  fi
  if apt-cache showsrc lua5.4 2>/dev/null | grep -q '^Package:'; then return; fi
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ] && ! grep -q 'deb-src' "$f"; then
    echo "web-libs: adding deb-src to ${f}"
    $SUDO sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
  elif [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/arena-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
}

# Fetches source package $1 at version $2 into the cache and prints its folder; refuses a
# folder whose changelog names another version.
fetch_source() {
  local pkg=$1 version=$2 work="${cache}/src/$1"
  local dir
  dir=$(find "${work}" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n1)
  if [ -z "${dir}" ] || [ "$(dpkg-parsechangelog -l "${dir}/debian/changelog" -S Version 2>/dev/null)" != "${version}" ]; then
    ensure_sources >&2
    rm -rf "${work}" && mkdir -p "${work}"
    (cd "${work}" && apt-get source -qq "${pkg}=${version}" >/dev/null)
    dir=$(find "${work}" -mindepth 1 -maxdepth 1 -type d | head -n1)
  fi
  local got
  got=$(dpkg-parsechangelog -l "${dir}/debian/changelog" -S Version)
  if [ "${got}" != "${version}" ]; then
    echo "web-libs: ${dir} is ${pkg} ${got}, not the ${version} asked for" >&2
    exit 1
  fi
  echo "${dir}"
}

fresh() { [ "$(cat "${cache}/lib/$1.stamp" 2>/dev/null)" = "$2" ]; }
stamp() { echo "$2" >"${cache}/lib/$1.stamp"; }

# Compiles C files $3... into the static library $1 with the flags in $2.
compile_into() {
  local lib=$1 flags=$2
  shift 2
  local objs="${cache}/obj/${lib}"
  rm -rf "${objs}" && mkdir -p "${objs}"
  local i=0
  for f in "$@"; do
    i=$((i + 1))
    echo "emcc -O2 ${flags} -c $f -o ${objs}/${i}.o"
  done | xargs -P "$(nproc)" -I{} sh -c '{}'
  rm -f "${cache}/lib/${lib}.a"
  emar rcs "${cache}/lib/${lib}.a" "${objs}"/*.o
  rm -rf "${objs}"
}

pc() {  # name, version, cflags, libs
  cat >"${cache}/lib/pkgconfig/$1.pc" <<EOF
prefix=${cache}
Name: $1
Description: $1 for the web build of the arena game
Version: $2
Cflags: $3
Libs: $4
EOF
}

build_lua() {
  local v
  v=$(installed_version liblua5.4-dev)
  local key="lua5.4 ${v} ${script_sum}"
  if fresh lua "${key}"; then return; fi
  local src
  src=$(fetch_source lua5.4 "${v}")
  echo "web-libs: Lua ${v}"
  # Debian's luaconf.h names the multiarch folder in a header its build writes; so does this.
  echo '#define DEB_HOST_MULTIARCH "wasm32-emscripten"' >"${src}/src/lua5.4-deb-multiarch.h"
  local files=()
  for f in "${src}"/src/*.c; do
    case "$(basename "$f")" in lua.c | luac.c) ;; *) files+=("$f") ;; esac
  done
  compile_into liblua5.4 "-DLUA_USE_POSIX" "${files[@]}"
  mkdir -p "${cache}/include/lua5.4"
  cp "${src}"/src/{lua.h,luaconf.h,lualib.h,lauxlib.h,lua.hpp,lua5.4-deb-multiarch.h} "${cache}/include/lua5.4/"
  pc lua5.4 "${v}" "-I\${prefix}/include/lua5.4" "\${prefix}/lib/liblua5.4.a"
  stamp lua "${key}"
}

build_bullet() {
  local v
  v=$(installed_version libbullet-dev)
  local key="bullet ${v} ${script_sum}"
  if fresh bullet "${key}"; then return; fi
  local src
  src=$(fetch_source bullet "${v}")
  echo "web-libs: Bullet ${v}"
  local b="${cache}/obj/bullet"
  rm -rf "${b}"
  emcmake cmake -S "${src}" -B "${b}" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_SHARED_LIBS=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  cmake --build "${b}" --target LinearMath BulletCollision BulletDynamics -j "$(nproc)" >/dev/null
  for l in LinearMath BulletCollision BulletDynamics; do
    cp "$(find "${b}" -name "lib${l}.a" | head -n1)" "${cache}/lib/"
  done
  rm -rf "${cache}/include/bullet" && mkdir -p "${cache}/include/bullet"
  (cd "${src}/src" && find . -name '*.h' -exec cp --parents {} "${cache}/include/bullet/" \;)
  rm -rf "${b}"
  pc bullet "${v}" "-I\${prefix}/include/bullet" \
    "\${prefix}/lib/libBulletDynamics.a \${prefix}/lib/libBulletCollision.a \${prefix}/lib/libLinearMath.a"
  stamp bullet "${key}"
}

build_sodium() {
  local v
  v=$(installed_version libsodium-dev)
  local key="libsodium ${v} ${script_sum}"
  if fresh sodium "${key}"; then return; fi
  local src
  src=$(fetch_source libsodium "${v}")
  echo "web-libs: libsodium ${v}"
  # The Debian source has no configure output: the version header is filled in here.
  local inc="${src}/src/libsodium/include"
  local upstream=${v%-*}
  local major minor
  major=$(sed -n 's/^SODIUM_LIBRARY_VERSION_MAJOR=//p' "${src}/configure.ac")
  minor=$(sed -n 's/^SODIUM_LIBRARY_VERSION_MINOR=//p' "${src}/configure.ac")
  sed -e "s/@VERSION@/${upstream%+*}/" -e "s/@SODIUM_LIBRARY_VERSION_MAJOR@/${major}/" \
    -e "s/@SODIUM_LIBRARY_VERSION_MINOR@/${minor}/" -e "s/@SODIUM_LIBRARY_MINIMAL_DEF@//" \
    "${inc}/sodium/version.h.in" >"${inc}/sodium/version.h"
  mapfile -t files < <(find "${src}/src/libsodium" -name '*.c')
  compile_into libsodium "-DCONFIGURED=1 -DNATIVE_LITTLE_ENDIAN=1 -DSODIUM_STATIC -I${inc} -I${inc}/sodium" \
    "${files[@]}"
  rm -rf "${cache}/include/sodium"
  cp -r "${inc}/sodium" "${inc}/sodium.h" "${cache}/include/"
  pc libsodium "${v}" "-DSODIUM_STATIC -I\${prefix}/include" "\${prefix}/lib/libsodium.a"
  stamp sodium "${key}"
}

# Header-only libraries of the desktop's -dev packages, and the parts of stb that Debian's
# libstb carries compiled.
build_headers() {
  local key="stb $(installed_version libstb-dev) json $(installed_version nlohmann-json3-dev) ${script_sum}"
  if fresh headers "${key}"; then return; fi
  echo "web-libs: stb and nlohmann-json headers"
  rm -rf "${cache}/include/stb" "${cache}/include/nlohmann"
  cp -r /usr/include/stb "${cache}/include/stb"
  cp -r /usr/include/nlohmann "${cache}/include/nlohmann"
  local impl="${cache}/obj/stb-impl.c"
  mkdir -p "${cache}/obj"
  printf '%s\n' '#define STB_TRUETYPE_IMPLEMENTATION' '#include <stb_truetype.h>' \
    '#define STB_IMAGE_WRITE_IMPLEMENTATION' '#include <stb_image_write.h>' '#include <stb_vorbis.h>' >"${impl}"
  compile_into libstb "-I${cache}/include/stb" "${impl}"
  pc stb "$(installed_version libstb-dev)" "-I\${prefix}/include/stb" "\${prefix}/lib/libstb.a"
  pc nlohmann_json "$(installed_version nlohmann-json3-dev)" "-I\${prefix}/include" ""
  # What emscripten itself brings: WebGL 2 behind the GL ES 3 headers, and OpenAL over Web Audio.
  pc glesv2 3.0 "" "-sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2"
  pc openal 1.1 "" "-lopenal"
  stamp headers "${key}"
}

command -v emcc >/dev/null || { echo "web-libs: emcc not found (tools/setup/install-deps.sh installs emscripten)" >&2; exit 1; }
build_headers
build_lua
build_bullet
build_sodium
echo "web-libs: ready in ${cache}"
