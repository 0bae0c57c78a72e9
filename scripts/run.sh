#!/usr/bin/env bash
# Sets up, builds the release game and starts it from its own folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" --target morvane
cd build
exec ./morvane
