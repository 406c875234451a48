#!/usr/bin/env bash
# Runs one libFuzzer target for a few seconds on its seed corpus; ctest calls it.
# Usage: run-fuzzer.sh TARGET SEED_DIR [SECONDS]
# The fuzz programs come from the separate clang build (KORVALO_FUZZ_DIR, set by ./test); without
# it the run is skipped with exit status 77.
set -euo pipefail

target=$1
seeds=$2
seconds=${3:-5}
skip=77

if [ -z "${KORVALO_FUZZ_DIR:-}" ]; then
    echo "SKIP: KORVALO_FUZZ_DIR is not set (the clang fuzz build did not run; use ./test)"
    exit $skip
fi
program="$KORVALO_FUZZ_DIR/fuzz_$target"
if [ ! -x "$program" ]; then
    echo "SKIP: $program was not built"
    exit $skip
fi

# New inputs go to a scratch corpus, never into the seeds under version control.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"

status=0
QT_QPA_PLATFORM=offscreen "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds" || status=$?
if [ $status -ne 0 ]; then
    for artifact in "$work"/artifacts/*; do
        [ -f "$artifact" ] || continue
        echo "failing input $(basename "$artifact") (base64):"
        base64 "$artifact"
    done
    exit $status
fi
