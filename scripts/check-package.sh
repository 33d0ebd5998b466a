#!/usr/bin/env bash
# The Release build players get, packaged as a .deb, unpacked into a scratch root and played
# headless from there: the program must find its content beside itself, not in this tree.
#   scripts/check-package.sh [BUILD_DIR]   (default build/ci-release)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/ci-release}"
jobs="${QL_JOBS:-$(nproc 2>/dev/null || echo 2)}"

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQL_BUILD_TESTS=OFF -DQL_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" -j "$jobs"
rm -f "$build"/quarantine-line_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/quarantine-line_*.deb)"
echo "package: $deb ($(du -k "$deb" | cut -f1) KB)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
for f in usr/bin/qline usr/share/applications/quarantine-line.desktop \
  usr/share/icons/hicolor/512x512/apps/quarantine-line.png \
  usr/share/metainfo/io.github.quarantine_line.QuarantineLine.metainfo.xml \
  usr/share/man/man6/qline.6.gz usr/share/quarantine-line/scenes/MM.json; do
  [[ -e "$scratch/root/$f" ]] || { echo "package lacks /$f" >&2; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch/root/usr/share/applications/quarantine-line.desktop"
fi
# Every shared library the program needs is named in the package's Depends, those it loads
# only when a window or a sound device opens (SDL, OpenAL) too.
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2 libbullet libopenal librecast libsqlite3 libepoxy; do
  [[ "$depends" == *"$lib"* ]] || { echo "Depends lacks $lib: $depends" >&2; exit 1; }
done

# Played from the scratch root, away from this tree, with a home of its own.
mkdir -p "$scratch/home" "$scratch/cwd"
run() {
  (cd "$scratch/cwd" && env -u QL_ASSETS_DIR -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$scratch/home" \
    ALSOFT_DRIVERS=null "$scratch/root/usr/bin/qline" --headless "$@" 2>>"$scratch/log") ||
    { tail -20 "$scratch/log" >&2; return 1; }
}
run --scene MM --frames 30 >/dev/null
# A headless run maps neither SDL nor OpenAL (they are loaded on first use).
if command -v ldd >/dev/null && ldd "$scratch/root/usr/bin/qline" | grep -Eq 'libSDL2|libopenal'; then
  echo "the installed program links SDL or OpenAL at start-up" >&2
  exit 1
fi
result="$(run --level 1 --bot --seed 1 --seconds 20)"
echo "installed program: $result"
[[ "$result" == RESULT* ]] || { echo "no RESULT line from the installed program" >&2; exit 1; }
[[ -f "$scratch/home/.local/share/quarantine-line/prefs.sqlite3" ]] ||
  { echo "the installed program saved no progress in \$HOME/.local/share/quarantine-line" >&2; exit 1; }
echo "package check passed"
