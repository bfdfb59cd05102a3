#!/usr/bin/env bash
# Builds the Debian package build-deb/package/tarvik_<version>_<arch>.deb from a Release build
# without tests and benchmarks, and checks it with lintian (no error allowed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVIK_BUILD_TESTS=OFF -DTARVIK_BUILD_BENCH=OFF \
      "${launcher[@]}" >/dev/null
cmake --build build-deb -j2
rm -f build-deb/package/tarvik_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(ls build-deb/package/tarvik_*.deb)
lintian --fail-on error "$deb"
echo "Package: $deb"
