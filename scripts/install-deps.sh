#!/usr/bin/env bash
# Installs every Debian package the build, the program, the tools and the tests need.
# Idempotent: packages already present are skipped by apt.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-base-dev-tools
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  liberfa-dev liberfa1 libeigen3-dev opencc libopencc-dev zlib1g-dev
  fonts-ipafont-gothic fonts-kouzan-mouhitsu fontconfig libfontconfig-dev libfreetype-dev
  clang-14 libclang-rt-14-dev
  qt6-translations-l10n
  xvfb xauth imagemagick x11-utils poppler-utils openbox xdotool
  cups printer-driver-cups-pdf cups-client cups-bsd
  python3 hyperfine
  debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils file ccache
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
