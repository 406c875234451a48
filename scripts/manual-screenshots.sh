#!/usr/bin/env bash
# Regenerates the user manual's pictures (doc/manual/images/*.png) from the program's own
# windows, headless: builds korvalo-manual-shots and korvalo-sim, then runs the central flow
# against the simulated recorder on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${1:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --target korvalo-manual-shots korvalo-sim -j "$(nproc 2>/dev/null || echo 2)"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/korvalo-manual-shots" doc/manual/images "$BUILD_DIR/bin/korvalo-sim"
echo "Pictures written to doc/manual/images"
