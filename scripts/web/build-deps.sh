#!/usr/bin/env bash
# Builds the web build's third-party libraries (SDL2, Bullet, Recast/Detour, SQLite) as static
# Emscripten libraries, from the same Debian 12 source packages the native build links against,
# so both builds run the same library code.
#
#   scripts/web/build-deps.sh [OUTDIR]     OUTDIR: install prefix, default build/web-deps/prefix
#
# Sources, apt state and build trees live in build/web-deps/ (WEB_DEPS_WORK overrides it);
# JOBS overrides the number of parallel jobs. A stamp per library in OUTDIR/share/web-deps/
# records the source version and flags it was built with; an unchanged library is skipped.
# Delete build/web-deps/src to fetch the sources again.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
prefix=${1:-$repo/build/web-deps/prefix}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work=${WEB_DEPS_WORK:-$repo/build/web-deps}
mkdir -p "$work/log" "$work/src" "$work/build"
work=$(cd "$work" && pwd)
jobs=${JOBS:-$(nproc)}
cflags="-O2 -DNDEBUG"

# Debian's emcc runs its JS tools with whatever node is first on PATH; Debian's own modules
# (acorn) live here, which a non-Debian node does not search by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's emscripten is packaged for Debian's python; a python3 shim earlier on PATH (pyenv)
# would add its start-up to each of the thousands of compiler calls.
[[ -x /usr/bin/python3 ]] && export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}

say() { echo "web deps: $*"; }
die() { echo "web deps: $*" >&2; exit 1; }

# --- tools -------------------------------------------------------------------------------------
# tool:package pairs; the native cc/make/tclsh only generate SQLite's amalgamation.
need=(emcc:emscripten emcmake:emscripten emar:emscripten cmake:cmake ninja:ninja-build
      tclsh:tcl dpkg-source:dpkg-dev cc:gcc make:make xz:xz-utils ps:procps)
missing=()
for pair in "${need[@]}"; do
  command -v "${pair%%:*}" >/dev/null || missing+=("${pair#*:}")
done
if ((${#missing[@]})); then
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
  if ((EUID == 0)); then
    say "installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    die "missing packages: ${missing[*]}; run this as root or: sudo apt-get install ${missing[*]}"
  fi
fi
emcc_version=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')

# --- sources -----------------------------------------------------------------------------------
# apt runs on a private configuration (deb-src copies of the machine's Debian entries) so the
# machine's /etc/apt and its package lists stay as they are.
aptdir=$work/apt
apt_opts=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$aptdir/sources.list.d"
          -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache"
          -o APT::Sandbox::User=root -qq)
apt_ready=0

apt_setup() {
  ((apt_ready)) && return
  rm -rf "$aptdir/sources.list.d"
  mkdir -p "$aptdir/sources.list.d" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
  local out=$aptdir/sources.list.d/debian.sources
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    # Keep only the Debian stanzas, as source entries.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*debian\.org/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      /etc/apt/sources.list.d/debian.sources >"$out"
  elif [[ -f /etc/apt/sources.list ]]; then
    out=$aptdir/sources.list.d/debian.list
    sed -n 's/^deb \(.*debian\.org.*\)/deb-src \1/p' /etc/apt/sources.list >"$out"
  fi
  [[ -s $out ]] || die "found no Debian entry in /etc/apt to take the source packages from"
  apt-get "${apt_opts[@]}" update || die "apt-get update (deb-src) failed"
  apt_ready=1
}

# fetch PKG: unpacks Debian's source package once; sets src[PKG] and ver[PKG].
declare -A src ver
fetch() {
  local pkg=$1 note=$work/src/$1.version v d
  if [[ -f $note ]] && read -r v d <"$note" && [[ -d $d ]]; then
    src[$pkg]=$d ver[$pkg]=$v
    return
  fi
  apt_setup
  (cd "$work/src" && apt-get "${apt_opts[@]}" source "$pkg" >"$work/log/source-$pkg.log" 2>&1) \
    || { tail -20 "$work/log/source-$pkg.log" >&2; die "apt-get source $pkg failed"; }
  local dsc
  dsc=$(find "$work/src" -maxdepth 1 -name "${pkg}_*.dsc" | sort -V | tail -1)
  v=$(sed -n 's/^Version: //p' "$dsc")
  d=${v#*:}
  d=$work/src/$pkg-${d%-*}
  [[ -d $d ]] || die "apt-get source $pkg left no $d"
  echo "$v $d" >"$note"
  src[$pkg]=$d ver[$pkg]=$v
}
# All fetched up front: apt must not run twice at once once the builds go in parallel.
for pkg in libsdl2 bullet recastnavigation sqlite3; do fetch "$pkg"; done

# --- build bookkeeping -------------------------------------------------------------------------
stampdir=$prefix/share/web-deps
mkdir -p "$stampdir" "$prefix/include" "$prefix/lib/pkgconfig"

# put FILE: writes stdin to FILE only when it differs, so an unchanged file keeps its time.
put() {
  local tmp; tmp=$(mktemp "$1.XXXXXX")
  cat >"$tmp"
  if cmp -s "$tmp" "$1"; then rm -f "$tmp"; else mv "$tmp" "$1"; chmod 644 "$1"; fi
}

# up_to_date NAME RECIPE OUTPUT...: true when NAME's stamp matches and its outputs exist.
up_to_date() {
  local name=$1 recipe=$2; shift 2
  [[ -f $stampdir/$name.stamp && $(<"$stampdir/$name.stamp") == "$recipe" ]] || return 1
  local f; for f in "$@"; do [[ -e $prefix/$f ]] || return 1; done
}

# run NAME CMD...: runs a build step into NAME's log; shows the log's end if it fails.
run() {
  local name=$1; shift
  "$@" >>"$work/log/$name.log" 2>&1 || {
    tail -30 "$work/log/$name.log" >&2
    die "$name failed; full log: $work/log/$name.log"
  }
}

# cmake_lib NAME PKG "TARGETS" "SUBDIRS" "OUTPUTS" -- CMAKE_ARGS...
# Builds only TARGETS and installs through the SUBDIRS' own install scripts, so the parts of a
# project we do not build are not installed either.
cmake_lib() {
  local name=$1 pkg=$2 targets=$3 subdirs=$4 outputs=$5; shift 6
  local recipe="$pkg ${ver[$pkg]} emcc $emcc_version $cflags: $targets: $*"
  # shellcheck disable=SC2086
  if up_to_date "$name" "$recipe" $outputs; then say "$name up to date"; return; fi
  local t0=$SECONDS b=$work/build/$name d
  rm -rf "$b" "$stampdir/$name.stamp"; : >"$work/log/$name.log"
  # The try-compile projects inherit the compiler versions, or Emscripten's toolchain file
  # asks emcc for them again in every one of the configure checks.
  run "$name" emcmake cmake -S "${src[$pkg]}" -B "$b" -G Ninja -Wno-dev \
    -DCMAKE_TRY_COMPILE_PLATFORM_VARIABLES="CMAKE_C_COMPILER_VERSION;CMAKE_CXX_COMPILER_VERSION;EMSCRIPTEN_VERSION" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$cflags" \
    -DCMAKE_CXX_FLAGS_RELEASE="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
  # shellcheck disable=SC2086
  run "$name" cmake --build "$b" -j "$jobs" --target $targets
  for d in $subdirs; do
    run "$name" cmake -DCMAKE_INSTALL_PREFIX="$prefix" -P "$b/$d/cmake_install.cmake"
  done
  echo "$recipe" >"$stampdir/$name.stamp"
  say "$name built in $((SECONDS - t0)) s"
}

# --- SDL2 --------------------------------------------------------------------------------------
# Emscripten backend: WebGL video, events, touch, keyboard, mouse, gamepads. No pthreads (the
# page must run without cross-origin isolation), so SDL takes its thread-less paths.
# Its configure is some 160 serial compile-and-link checks, so it runs beside the others.
cmake_lib SDL2 libsdl2 all . "include/SDL2/SDL.h lib/libSDL2.a" -- \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF \
  -DSDL_CCACHE=OFF &
sdl_pid=$!
# A failure elsewhere stops the SDL2 build too, its compilers included.
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do echo "$child"; descendants "$child"; done
}
# shellcheck disable=SC2046
trap '[[ -n ${sdl_pid:-} ]] && kill "$sdl_pid" $(descendants "$sdl_pid") 2>/dev/null; true' EXIT

# --- Bullet ------------------------------------------------------------------------------------
# Single precision, as the native build gets from Debian's bullet.pc (Debian also ships a
# -float64 flavour; the game does not use it). Collision and rigid-body dynamics only.
cmake_lib Bullet bullet "LinearMath BulletCollision BulletDynamics" \
  "src/LinearMath src/BulletCollision src/BulletDynamics" \
  "include/bullet/btBulletDynamicsCommon.h lib/libLinearMath.a lib/libBulletCollision.a lib/libBulletDynamics.a lib/pkgconfig/bullet.pc" -- \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBULLET2_MULTITHREADING=OFF \
  -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF
# The umbrella headers and the .pc come with Bullet's top-level install, which would also
# want the parts we skip. The .pc names what we built, so pkg-config finds it as natively.
cp -p "${src[bullet]}"/src/btBullet{Collision,Dynamics}Common.h "$prefix/include/bullet/"
put "$prefix/lib/pkgconfig/bullet.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include/bullet

Name: bullet
Description: Bullet collision detection and rigid-body dynamics (Emscripten, single precision)
Version: ${ver[bullet]%%+*}
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${includedir}
EOF

# --- Recast / Detour ---------------------------------------------------------------------------
cmake_lib Recast recastnavigation "Recast Detour DetourCrowd" "Recast Detour DetourCrowd" \
  "include/recastnavigation/DetourCrowd.h lib/libRecast.a lib/libDetour.a lib/libDetourCrowd.a" -- \
  -DBUILD_SHARED_LIBS=OFF -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF

# --- SQLite ------------------------------------------------------------------------------------
# The one-file amalgamation is generated natively (tclsh plus a few host tools), then compiled
# once with emcc. No threads and no loadable extensions on the web; the file format is untouched.
sqlite_flags="$cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0"
recipe="sqlite3 ${ver[sqlite3]} emcc $emcc_version: $sqlite_flags"
if up_to_date SQLite "$recipe" include/sqlite3.h lib/libsqlite3.a lib/pkgconfig/sqlite3.pc; then
  say "SQLite up to date"
else
  t0=$SECONDS b=$work/build/SQLite
  rm -rf "$b" "$stampdir/SQLite.stamp"; mkdir -p "$b"; : >"$work/log/SQLite.log"
  (cd "$b" && run SQLite "${src[sqlite3]}/configure" --disable-tcl --disable-readline \
     && run SQLite make -j "$jobs" sqlite3.c)
  # shellcheck disable=SC2086
  run SQLite emcc $sqlite_flags -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  run SQLite emar rcs "$b/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$prefix/include/"
  cp "$b/libsqlite3.a" "$prefix/lib/"
  put "$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine (Emscripten, no threads)
Version: ${ver[sqlite3]%%-*}
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
  echo "$recipe" >"$stampdir/SQLite.stamp"
  say "SQLite built in $((SECONDS - t0)) s"
fi

wait "$sdl_pid" || exit 1
sdl_pid=

# --- link check --------------------------------------------------------------------------------
# Whatever was rebuilt must still link into a WebGL2 program the way the game links them.
linked=$(cat "$stampdir"/{SDL2,Bullet,Recast,SQLite}.stamp)
if ! [[ -f $stampdir/link-check && $(<"$stampdir/link-check") == "$linked" ]]; then
  chk=$work/check
  mkdir -p "$chk"
  cat >"$chk/link.cpp" <<'EOF'
#include <SDL2/SDL.h>
#include <btBulletDynamicsCommon.h>
#include <DetourCrowd.h>
#include <Recast.h>
#include <sqlite3.h>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("check", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.stepSimulation(1.0f / 60.0f);

  rcFreeHeightField(rcAllocHeightfield());
  dtFreeCrowd(dtAllocCrowd());

  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_close(db);

  if (gl) SDL_GL_DeleteContext(gl);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
EOF
  : >"$work/log/check.log"
  run check em++ -std=c++20 -O2 -I"$prefix/include" -I"$prefix/include/bullet" \
    -I"$prefix/include/recastnavigation" "$chk/link.cpp" -o "$chk/link.js" \
    -L"$prefix/lib" -lSDL2 -lDetourCrowd -lDetour -lRecast \
    -lBulletDynamics -lBulletCollision -lLinearMath -lsqlite3 \
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  echo "$linked" >"$stampdir/link-check"
  say "link check passed"
fi
