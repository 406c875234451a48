#!/usr/bin/env bash
# Fails (exit status 1) when a C++ file differs from what clang-format-14 makes of it, and names
# each such file and the lines that differ. The style is the .clang-format found
# above each file, as for `clang-format-14 -i`.
# Usage: check-format.sh [FOLDER]
#   FOLDER defaults to the repository. In a git work tree its tracked *.cpp and *.h files are
#   checked (so build folders never count); elsewhere every *.cpp and *.h below FOLDER.
# Fix what it reports with: clang-format-14 -i FILE...
set -euo pipefail

folder=${1:-$(dirname "$0")/..}
cd "$folder"

formatter=clang-format-14
if ! command -v "$formatter" >/dev/null 2>&1; then
    echo "error: $formatter is not installed (scripts/install-deps.sh installs it)" >&2
    exit 2
fi

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1 && [ "$(git rev-parse --show-prefix)" = "" ]; then
    while IFS= read -r -d '' file; do
        [ -f "$file" ] && files+=("$file")
    done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    while IFS= read -r -d '' file; do
        files+=("$file")
    done < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
fi

[ ${#files[@]} -eq 0 ] && { echo "no C++ files below $folder"; exit 0; }

# One clang-format per batch of files, batches side by side; each difference is reported as
# FILE:LINE:COLUMN: error: code should be clang-formatted, with the line it is on.
report=$(printf '%s\0' "${files[@]}" |
    xargs -0 -n 40 -P "$(nproc 2>/dev/null || echo 2)" \
        "$formatter" --style=file --dry-run --Werror --ferror-limit=3 2>&1 || true)
if [ -n "$report" ]; then
    echo "$report"
    differing=$(echo "$report" | grep -o '^[^:]*:[0-9]*:[0-9]*: error' | cut -d: -f1 | sort -u)
    echo
    echo "$(echo "$differing" | wc -l) of ${#files[@]} files differ from $formatter:"
    echo "$differing" | sed 's/^/    /'
    echo "Format them with: $formatter -i FILE..."
    exit 1
fi
echo "${#files[@]} files formatted as $formatter does"
