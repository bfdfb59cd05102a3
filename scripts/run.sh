#!/usr/bin/env bash
# Installs what is missing, builds, and starts TARVIK from build/app/ with the demo
# document server on loopback serving install/documents.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
  cmake -S . -B build
fi
# only what running needs: the application, its folder and the demo document server
cmake --build build --target tarvik appfolder docserver
server_pid=""
if [ -x build/tools/docserver/docserver ]; then
  build/tools/docserver/docserver --root install/documents --port 8765 &
  server_pid=$!
  export TARVIK_DOCUMENT_SERVER_ADDRESS="http://127.0.0.1:8765/"
fi
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true' EXIT
cd build/app
./tarvik
