#!/usr/bin/env bash
# Builds the Debian package and checks it as a user would meet it:
#   - lintian (no errors or warnings), appstreamcli and desktop-file-validate on the files
#     the package installs;
#   - the package unpacked into a root-owned temporary root, its programs run as a user
#     without write access there ("nobody"), from a folder without DATA/ and with no
#     variable pointing at data: soranowa-render draws (and draws what the build tree
#     draws), the GUI goes through a preview and a save, into the working folder when it
#     is writable and into ~/Pictures when it is not;
#   - without the fonts, both programs refuse to start and name the package.
#   scripts/package-check.sh [folder of already built .deb files]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reference=${REFERENCE_RENDER:-$root/build/shell/cli/soranowa-render}
user=${CHECK_USER:-nobody}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${1:-}" ]; then
  debs=$(realpath "$1")
else
  debs="$work/debs"
  "$root/scripts/build-deb.sh" "$debs"
fi
deb=$(ls "$debs"/soranowa_*.deb | head -1)

fail() { echo "package-check: $*" >&2; exit 1; }

echo "== lintian"
lintian --fail-on error,warning --display-info "$debs"/soranowa_*.changes
echo "lintian: no errors or warnings"

tree="$work/root"
mkdir -p "$tree"
dpkg-deb -x "$deb" "$tree"
chown -R root:root "$tree"
chmod 755 "$work" "$tree"

echo "== appstreamcli, desktop-file-validate"
appstreamcli validate --no-net "$tree"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$tree"/usr/share/applications/*.desktop
# The program itself, given the design file a file manager opens with it.
grep -qx 'Exec=soranowa %f' "$tree"/usr/share/applications/*.desktop || fail "desktop entry: Exec is not soranowa %f"
grep -qx 'MimeType=application/x-soranowa-design;' "$tree"/usr/share/applications/*.desktop ||
  fail "desktop entry: no design MIME type"
grep -q '^StartupWMClass=' "$tree"/usr/share/applications/*.desktop || fail "desktop entry: no StartupWMClass"
! grep -q '^Path=' "$tree"/usr/share/applications/*.desktop || fail "desktop entry names a Path"
echo "desktop entry ok"

echo "== layout"
for f in usr/bin/soranowa usr/bin/soranowa-render usr/share/soranowa/DATA/KOSEI.DAT \
         usr/share/soranowa/help/soranowa.html usr/share/icons/hicolor/scalable/apps/soranowa.svg \
         usr/share/icons/hicolor/16x16/apps/soranowa.png usr/share/icons/hicolor/256x256/apps/soranowa.png \
         usr/share/mime/packages/jp.soranowa.Soranowa.xml \
         usr/share/man/man1/soranowa.1.gz usr/share/man/man1/soranowa-render.1.gz \
         usr/share/doc/soranowa/copyright usr/share/doc/soranowa/changelog.gz; do
  [ -e "$tree/$f" ] || fail "the package lacks /$f"
done
for b in soranowa soranowa-render; do
  kind=$(file -b "$tree/usr/bin/$b")
  [[ $kind == *", stripped"* ]] || fail "/usr/bin/$b is not stripped"
done
echo "layout ok"

# A home and a working folder of the user's own, a working folder it cannot write,
# and a clean environment: nothing points at the source tree or at data.
home="$work/home"
mkdir -p "$home/work" "$work/locked"
chown -R "$user" "$home"
chmod 755 "$work/locked"
as_user() {
  local dir=$1; shift
  (cd "$dir" && runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 \
      QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR= "$@")
}
[ ! -e "$home/work/DATA" ] || fail "the working folder holds DATA/"
runuser -u "$user" -- test ! -w "$tree/usr/bin" || fail "$user can write the installed tree"

echo "== soranowa-render"
version=$(dpkg-deb -f "$deb" Version)
# Captured first: grep -q ending the pipe early would fail it under pipefail.
said=$(as_user "$home/work" "$tree/usr/bin/soranowa-render" --version)
[ "$said" = "soranowa-render $version" ] || fail "soranowa-render --version says '$said', not $version"
said=$(as_user "$home/work" "$tree/usr/bin/soranowa-render" --help)
grep -q -- '--sheets' <<<"$said" || fail "--help lacks --sheets"
as_user "$home/work" "$tree/usr/bin/soranowa-render" --sheets both --cover --dpi 100 -o "$home/work/sheets.pdf"
[ "$(pdfinfo "$home/work/sheets.pdf" | awk '/^Pages:/ {print $2}')" = 4 ] || fail "the PDF has not four sheets"
# Every layer but the Milky Way, whose sprays are random at each run.
layers=(--set showConstellationLines=1 --set showConstellationNames=1 --set showEcliptic=1 --set showVenus=1)
as_user "$home/work" "$tree/usr/bin/soranowa-render" "${layers[@]}" -o "$home/work/disc.png"
if [ -x "$reference" ]; then
  (cd "$root" && "$reference" "${layers[@]}" -o "$work/reference.png")
  cmp -s "$home/work/disc.png" "$work/reference.png" || fail "the package draws another picture than the build tree"
  echo "soranowa-render: four sheets, and the same preview picture as the build tree"
else
  echo "soranowa-render: four sheets (no build tree to compare the picture with)"
fi

echo "== soranowa, preview and save"
bmp_ok() {
  [ "$(head -c 2 "$1")" = BM ] || return 1
  # More than the background: the preview drew something.
  [ "$(identify -format '%k' "$1")" -gt 16 ]
}
said=$(as_user "$home/work" "$tree/usr/bin/soranowa" --version)
[ "$said" = "soranowa $version" ] || fail "soranowa --version says '$said', not $version"
saved=$(as_user "$home/work" "$tree/usr/bin/soranowa" --self-test here | tail -1)
[ "$saved" = "$home/work/here.bmp" ] || fail "from a writable folder the GUI saved to '$saved'"
bmp_ok "$saved" || fail "$saved is not a drawn BMP"
saved=$(as_user "$work/locked" "$tree/usr/bin/soranowa" --self-test away | tail -1)
[ "$saved" = "$home/Pictures/away.bmp" ] || fail "from a read-only folder the GUI saved to '$saved'"
bmp_ok "$saved" || fail "$saved is not a drawn BMP"
echo "soranowa: saved into the working folder, and into ~/Pictures when that is read-only"

echo "== without the fonts"
mkdir -p "$work/nofonts"
cat >"$work/nofonts/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>/tmp/soranowa-nofonts-cache</cachedir></fontconfig>
CONF
chmod -R a+rX "$work/nofonts"
for prog in soranowa-render soranowa; do
  args=(-o "$home/work/x.png"); [ $prog = soranowa ] && args=(--self-test nofont)
  set +e
  msg=$(as_user "$home/work" FONTCONFIG_FILE="$work/nofonts/fonts.conf" "$tree/usr/bin/$prog" "${args[@]}" 2>&1)
  status=$?
  set -e
  [ $status -eq 1 ] || fail "$prog without fonts exited $status, not 1"
  grep -q fonts-ipafont-gothic <<<"$msg" || fail "$prog without fonts did not name the package: $msg"
done
echo "without the fonts both programs name fonts-ipafont-gothic and exit 1"
echo "package-check: all passed"
