#!/usr/bin/env bash
# Builds the Debian package (debian/, dh) from a copy of the checkout that has no
# ../shared beside it, running the tests on the way, and puts the .deb files into out/.
#   scripts/build-deb.sh [output folder]        JOBS sets the parallel build (default nproc)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/out}")
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)

# A fixed folder keeps the compiler cache hitting from one package build to the next
# (the source path is part of every compile command).
work="$root/build-deb"
src="$work/soranowa-$version"
rm -rf "$work"
mkdir -p "$src" "$out"
(cd "$root" && git ls-files -z --cached --others --exclude-standard) |
  while IFS= read -r -d '' f; do
    [ -e "$root/$f" ] && printf '%s\0' "$f"
  done | (cd "$root" && xargs -0 cp --parents -t "$src")

extra=""
if command -v ccache >/dev/null; then
  extra="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  # dh gives the build a HOME of its own; keep the user's cache.
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
fi
export DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)} ${DEB_BUILD_OPTIONS:-}"
(cd "$src" && SORANOWA_CMAKE_EXTRA="$extra" dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1) || {
  tail -80 "$work/build.log" >&2
  echo "build-deb: dpkg-buildpackage failed (whole log: $work/build.log)" >&2
  exit 1
}
grep -E '^(100% tests passed|[0-9]+% tests passed)|tests failed' "$work/build.log" || true
cp "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$out"/
cp "$work"/*.ddeb "$out"/ 2>/dev/null || true
ls "$out"/*.deb
