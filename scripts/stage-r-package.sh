#!/usr/bin/env bash
# Stages the R package zregion in DEST/zregion so that it builds from its own
# sources: the package's files, with the computation's sources (src/ and the
# interface) copied under src/core and a Makevars that
# compiles them. `R CMD build DEST/zregion` then makes the source tarball.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:?usage: stage-r-package.sh DEST}
pkg="$dest/zregion"
version=$(tr -d '[:space:]' < "$root/VERSION")

rm -rf "$pkg"
mkdir -p "$pkg"
cp -R "$root/R/zregion/." "$pkg/"
rm -f "$pkg/DESCRIPTION.in" "$pkg/src/Makevars"
sed "s/@PROJECT_VERSION@/$version/" "$root/R/zregion/DESCRIPTION.in" > "$pkg/DESCRIPTION"

core="$pkg/src/core"
mkdir -p "$core/api"
cp -R "$root/include" "$core/include"
# The library's entry point and its batch files are no part of the interface.
(cd "$root" && find src -name '*.h' -o -name '*.cpp' | grep -v '^src/entry/') | while read -r f; do
  mkdir -p "$core/$(dirname "$f")"
  cp "$root/$f" "$core/$f"
done
cp "$root"/api/*.cpp "$root"/api/*.h "$core/api/"
# R CMD build leaves out every directory named "check": that folder goes by
# another name in the package, and its includes follow.
mv "$core/src/check" "$core/src/facetcheck"
find "$core" -name '*.h' -o -name '*.cpp' | xargs sed -i 's|#include "check/|#include "facetcheck/|'

objects=$(cd "$pkg/src" && find . -name '*.cpp' | sed 's|^\./||; s|\.cpp$|.o|' | sort | tr '\n' ' ')
cat > "$pkg/src/Makevars" <<MAKEVARS
CXX_STD = CXX20
PKG_CPPFLAGS = -Icore/include -Icore/src -Icore/api -DZREGION_VERSION='"$version"'
PKG_LIBS = -lpthread
OBJECTS = $objects
MAKEVARS
echo "$pkg"
