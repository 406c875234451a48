#!/usr/bin/env bash
# scripts/check-time-text.sh on a small tree outside the repository: each kind of stray time
# text is named and fails the check, while the formats' own home, a core clock and sim/ pass;
# without the strays the same tree passes. Shows that the repository's own check can fail.
# Usage: check-time-text-test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p src/core/state src/core/link src/ui/shell app/korvalo-cli sim/recorder
put() { printf '%s\n' "$2" >"$1"; }
put src/core/state/DateTimeText.cpp 'QStringLiteral("yyyy-MM-dd HH:mm:ss") "yyyy-MM-dd HH-mm-ss"'
put src/core/state/DateTimeText.h '// "yyyy-MM-dd HH:mm:ss"'
put src/core/link/Clock.cpp 'QDateTime::currentDateTime()'
put sim/recorder/Sim.cpp 'QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss HH-mm-ss")'
put src/ui/shell/Window.cpp 'QDateTime now = QDateTime::currentDateTime();'
put app/korvalo-cli/Command.cpp '// read as "yyyy-MM-dd HH:mm:ss"'
put src/core/link/Name.cpp 'time.toString("HH-mm-ss")'

status=0
output=$("$source_dir/scripts/check-time-text.sh" "$work" 2>&1) || status=$?
if [ "$status" -ne 1 ]; then
    echo "FAIL: the strays gave exit status $status, not 1:"
    echo "$output"
    exit 1
fi
for stray in src/ui/shell/Window.cpp:1: app/korvalo-cli/Command.cpp:1: src/core/link/Name.cpp:1:; do
    if ! grep -q "^$stray" <<<"$output"; then
        echo "FAIL: $stray was not named:"
        echo "$output"
        exit 1
    fi
done
reported=$(grep -- '<-' <<<"$output" | cut -d: -f1)
for allowed in src/core/state/DateTimeText.cpp src/core/state/DateTimeText.h \
    src/core/link/Clock.cpp sim/recorder/Sim.cpp; do
    if grep -qx "$allowed" <<<"$reported"; then
        echo "FAIL: $allowed was reported:"
        echo "$output"
        exit 1
    fi
done
echo "strays rejected:"
echo "$output"

rm src/ui/shell/Window.cpp app/korvalo-cli/Command.cpp src/core/link/Name.cpp
if ! output=$("$source_dir/scripts/check-time-text.sh" "$work" 2>&1); then
    echo "FAIL: the tree without strays was rejected:"
    echo "$output"
    exit 1
fi
echo "tree without strays accepted: $output"
