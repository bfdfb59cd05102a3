#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for a fixed time.
#   bash scripts/fuzz.sh [seconds per target, default 30]
# clang comes from scripts/fuzz-packages.txt (installed when missing), not from the build's
# package list: the program itself is built with g++. A target that finds a crash stops the
# script with its reproducer under build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"

missing=()
while read -r pkg; do
  [ -z "$pkg" ] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < scripts/fuzz-packages.txt
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

targets=(fuzz_filter treefile_fuzz manifest_fuzz signature_fuzz pathsafety_fuzz httpresponse_fuzz tachograph_fuzz
  fuelcsv_fuzz fuelxlsx_fuzz einvoice_fuzz)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVIK_FUZZ=ON \
  -DTARVIK_BUILD_TESTS=OFF -DTARVIK_BUILD_BENCH=OFF -DTARVIK_WEBENGINE=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]}"

mkdir -p build-fuzz/findings
for target in "${targets[@]}"; do
  # each target grows its own working corpus from the seeds kept in fuzz/corpus
  case "$target" in
    fuzz_filter) seeds=fuzz/corpus/filter; extra=(-max_len=512) ;;
    treefile_fuzz) seeds=; extra=() ;;
    manifest_fuzz) seeds=fuzz/corpus/manifest; extra=(-max_len=8192) ;;
    signature_fuzz) seeds=fuzz/corpus/signature; extra=(-max_len=1024) ;;
    pathsafety_fuzz) seeds=fuzz/corpus/pathsafety; extra=(-max_len=1024) ;;
    httpresponse_fuzz) seeds=fuzz/corpus/httpresponse; extra=(-max_len=4096) ;;
    tachograph_fuzz) seeds=fuzz/corpus/tachograph; extra=(-max_len=16384) ;;
    fuelcsv_fuzz) seeds=fuzz/corpus/fuelcsv; extra=(-max_len=4096) ;;
    fuelxlsx_fuzz) seeds=fuzz/corpus/fuelxlsx; extra=(-max_len=8192) ;;
    einvoice_fuzz) seeds=fuzz/corpus/einvoice; extra=(-max_len=8192) ;;
  esac
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target: ${seconds} s"
  ASAN_OPTIONS=detect_leaks=0 "build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target-" "${extra[@]}" "$corpus" ${seeds:+"$seeds"} 2>&1 | tail -n 12
done
