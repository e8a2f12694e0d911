#!/usr/bin/env bash
# Makes the orig tarball of the Debian source from a git tag of the game, without the files
# that debian/copyright lists under Files-Excluded (the brand pack). The same tag always gives
# the same bytes: git archive sets every file's time to the tagged commit's, and xz runs on one
# thread. Usage, from the source tree: debian/repack.sh [REF] [OUT_DIR]
#   REF      the tag (or commit) to pack; by default v<upstream version> from debian/changelog
#   OUT_DIR  where logoquiz_<version>.orig.tar.xz goes; by default the parent folder
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}            # 1.0.0+ds
plain=${upstream%+ds}             # 1.0.0
ref=${1:-v$plain}
out=${2:-..}
git rev-parse --verify -q "$ref^{commit}" > /dev/null || {
  echo "repack: no tag or commit '$ref' (tag the release first: git tag v$plain)" >&2
  exit 1
}

# The patterns of Files-Excluded, one a word, as git pathspecs that leave them out.
excluded=$(sed -n '/^Files-Excluded:/,/^[^ ]/{s/^Files-Excluded://;/^[^ ]/d;p}' debian/copyright)
pathspecs=(.)
for pattern in $excluded; do pathspecs+=(":(exclude,glob)$pattern" ":(exclude,glob)$pattern/**"); done
# The packaging is not part of the upstream source.
pathspecs+=(":(exclude)debian")

mkdir -p "$out"
tarball="$out/logoquiz_$upstream.orig.tar.xz"
git archive --format=tar --prefix="logoquiz-$upstream/" "$ref" -- "${pathspecs[@]}" |
  xz -T1 -6 -c > "$tarball"
echo "$tarball"
