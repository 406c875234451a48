#!/usr/bin/env bash
# run-clang-tidy-14 with the checks of .clang-tidy over src, app and sim, from a build folder's
# compile_commands.json (every CMake build writes one). Fails on any finding.
# Usage: run-clang-tidy.sh [BUILD_DIR]   (default: build)
# KORVALO_JOBS caps the files checked side by side (default: the processors this may use).
# Compiler warnings are the compiler's business (KORVALO_WERROR); clang-tidy reports its checks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ -f "$build/compile_commands.json" ] || {
    echo "error: $build/compile_commands.json is missing: configure that build first" >&2
    exit 2
}
# The sources go to run-clang-tidy-14 several to a translation unit (clang-tidy-batched.py says
# why); the findings name each source's own lines.
status=0
output=$(python3 "$root/scripts/clang-tidy-batched.py" "$build" "^$root/(src|app|sim)/" \
    "${KORVALO_JOBS:-$(nproc 2>/dev/null || echo 2)}" 2>&1) || status=$?
# Keep the findings and the summary, not the noise of every file.
grep -v -e 'warnings generated\.$' -e '^Suppressed [0-9]* warnings' -e '^Use -header-filter=' \
    -e '^Running clang-tidy' -e '^[0-9]* warnings* treated as errors' <<<"$output" || true
if [ "$status" -ne 0 ]; then
    echo "clang-tidy found faults (above); fix them or, where a finding is wrong, suppress it"
    echo "with // NOLINT(check-name) and the reason on that line."
    exit 1
fi
echo "clang-tidy: no findings in src app sim"
