#!/usr/bin/env bash
# scripts/check-format.sh on copies outside the tree: a deliberately misformatted file must fail
# the check and be named; the same file once formatted must pass. Shows that the tree's own
# format test (format.tree) can fail.
# Usage: check-format-test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/.clang-format" "$work/"
cp "$source_dir/tests/data/format/misformatted.cpp.in" "$work/Misformatted.cpp"

status=0
output=$("$source_dir/scripts/check-format.sh" "$work" 2>&1) || status=$?
if [ "$status" -ne 1 ]; then
    echo "FAIL: the misformatted copy gave exit status $status, not 1:"
    echo "$output"
    exit 1
fi
if ! grep -q '^\./Misformatted.cpp:[0-9]*:[0-9]*: error' <<<"$output"; then
    echo "FAIL: the check did not name the misformatted file:"
    echo "$output"
    exit 1
fi
echo "misformatted copy rejected:"
echo "$output" | tail -n 3

clang-format-14 --style=file -i "$work/Misformatted.cpp"
if ! output=$("$source_dir/scripts/check-format.sh" "$work" 2>&1); then
    echo "FAIL: the formatted copy was rejected:"
    echo "$output"
    exit 1
fi
echo "formatted copy accepted: $output"
