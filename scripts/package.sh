#!/usr/bin/env bash
# Builds the Debian source package the way a sponsor would check it, and its binaries the way a
# buildd does, twice, and checks that both builds are byte-identical:
#   the orig tarball from the committed tree without the brand pack (debian/repack.sh),
#   the source package (dpkg-buildpackage -S), then the binaries from the .dsc (dpkg-source -x).
# Then lintian on source and binaries (any error or warning fails), AppStream and desktop
# checks, a check that no brand mark reached the packages, the autopkgtest smoke test, and an
# install that plays a short script with /usr/games/logoquiz from another folder before the
# packages are removed again. Needs root or sudo for the package tools and the install.
# Usage: scripts/package.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${1:-$root/build/package}
started=$(date +%s)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# Only what packaging needs: the package tools, then the Build-Depends of debian/control.
tools=(git xz-utils debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils autopkgtest)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ! dpkg-checkbuilddeps > /dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y -qq --no-install-recommends "$root"
fi

version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out"

echo "== orig tarball (without the brand pack)"
orig=$(debian/repack.sh HEAD "$work")
echo "   $(basename "$orig") $(sha256sum < "$orig" | cut -d' ' -f1)"

# Two builds in differently named folders, each from the same orig tarball and packaging.
for n in 1 2; do
  b="$work/build$n"
  mkdir -p "$b/src$n"
  cp "$orig" "$b/"
  tar -xf "$orig" -C "$b/src$n" --strip-components=1
  git archive HEAD debian | tar -x -C "$b/src$n"
  echo "== source package $n"
  (cd "$b/src$n" && dpkg-buildpackage -us -uc -S -d) > "$out/source$n.log" 2>&1 ||
    { tail -40 "$out/source$n.log"; exit 1; }
  echo "== binaries $n from the .dsc"
  start=$(date +%s)
  (cd "$b" && dpkg-source -x "logoquiz_$version.dsc" "unpacked$n" &&
    cd "unpacked$n" && dpkg-buildpackage -us -uc -b -j"$(nproc)") \
    > "$out/build$n.log" 2>&1 || { tail -40 "$out/build$n.log"; exit 1; }
  echo "   $(( $(date +%s) - start )) s"
done

echo "== reproducibility"
same=1
for f in "$work"/build1/*.deb "$work"/build1/*.dsc "$work"/build1/*.debian.tar.xz; do
  name=$(basename "$f")
  a=$(sha256sum < "$f" | cut -d' ' -f1)
  b=$(sha256sum < "$work/build2/$name" | cut -d' ' -f1)
  if [ "$a" = "$b" ]; then echo "   identical: $name $a"; else echo "   DIFFERENT: $name"; same=0; fi
done
cp "$work"/build1/*.deb "$work"/build1/*.dsc "$work"/build1/*.tar.* "$work"/build1/*.changes \
   "$work"/build1/*.buildinfo "$out"/
[ "$same" = 1 ] || { echo "the two builds differ"; exit 1; }

echo "== lintian (source and binaries)"
# The first upload closes its ITP bug; until one is filed, that tag is expected and left out.
lintian --fail-on error,warning --pedantic --info --display-experimental \
  --suppress-tags initial-upload-closes-no-bugs \
  "$out"/logoquiz_"$version"_source.changes "$out"/logoquiz_"$version"_"$(dpkg --print-architecture)".changes |
  sed -n 's/^\([EWIPXO]: \)/   \1/p'
appstreamcli validate --no-net packaging/*.metainfo.xml
desktop-file-validate packaging/logoquiz.desktop

echo "== no brand mark in the packages"
for deb in "$out"/*.deb; do
  if dpkg-deb -c "$deb" | grep -E '/packs(/|$)'; then
    echo "$(basename "$deb") holds the brand pack"; exit 1
  fi
  x="$work/contents-$(basename "$deb" .deb)"
  dpkg-deb -x "$deb" "$x"
  if grep -rIilE 'simple-?icons|arcticons|car-logos-dataset|airline-logos|car-makes-icons' "$x"; then
    echo "$(basename "$deb") names a brand-mark collection (files above)"; exit 1
  fi
done
echo "   none"

if command -v autopkgtest > /dev/null; then
  echo "== autopkgtest"
  $sudo autopkgtest "$out"/*.deb "$out/logoquiz_$version.dsc" -- null > "$out/autopkgtest.log" 2>&1 ||
    { tail -30 "$out/autopkgtest.log"; exit 1; }
  grep -E '^smoke ' "$out/autopkgtest.log" | sed 's/^/   /'
fi

echo "== install, play, remove"
$sudo apt-get install -y -qq "$out"/logoquiz_*.deb "$out"/logoquiz-data_*.deb > /dev/null
play=$(mktemp -d)
cat > "$play/play.txt" <<'SCRIPT'
frames 60
tap PlayTheGame
frames 30
screenshot menu.png
quit
SCRIPT
(cd "$play" && /usr/games/logoquiz --headless --script play.txt --store "$play/store.sqlite3")
[ -s "$play/menu.png" ] || { echo "the installed game drew nothing"; exit 1; }
echo "   the installed game played the script and drew its menu"
cp "$play/menu.png" "$out/installed-game.png"
rm -rf "$play"
$sudo apt-get remove -y -qq --purge logoquiz logoquiz-data > /dev/null
if [ -e /usr/games/logoquiz ] || [ -e /usr/share/games/logoquiz ]; then
  echo "files left behind after removal"; exit 1
fi
echo "   removed cleanly"
echo "packages in $out ($(( $(date +%s) - started )) s)"
