#!/usr/bin/env bash
# Fails (exit status 1) when the time text is spelled outside its home, and names each place:
# in src/ and app/ (any file, comments too) the Qt formats "yyyy-MM-dd HH:mm:ss" and "HH-mm-ss"
# belong to src/core/state/DateTimeText.*, and the windows (src/ui) read the wall clock through
# AppServices::localNow instead of calling currentDateTime. sim/ keeps its own clock.
# Usage: check-time-text.sh [FOLDER]
#   FOLDER defaults to the repository. In a git work tree its tracked and new files are checked
#   (so build folders never count); elsewhere every file below FOLDER/src and FOLDER/app.
set -euo pipefail

folder=${1:-$(dirname "$0")/..}
cd "$folder"

home='src/core/state/DateTimeText.'
files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1 && [ "$(git rev-parse --show-prefix)" = "" ]; then
    while IFS= read -r -d '' file; do
        [ -f "$file" ] && files+=("$file")
    done < <(git ls-files -z --cached --others --exclude-standard -- src app | sort -zu)
else
    while IFS= read -r -d '' file; do
        files+=("${file#./}")
    done < <(find ./src ./app -type f -print0 2>/dev/null | sort -z)
fi

found=0
report() { # PATTERN MESSAGE FILE...
    local pattern=$1 message=$2
    shift 2
    [ $# -eq 0 ] && return 0
    local hits
    hits=$(grep -n -I -F -e "$pattern" -- "$@" /dev/null || true)
    [ -z "$hits" ] && return 0
    while IFS= read -r line; do
        echo "$line    <- $message"
    done <<<"$hits"
    found=1
}

outside=()
windows=()
for file in "${files[@]}"; do
    case $file in "$home"*) continue ;; esac
    outside+=("$file")
    case $file in src/ui/*) windows+=("$file") ;; esac
done

report 'yyyy-MM-dd HH:mm:ss' "the time text's form: use core/state/DateTimeText.h" "${outside[@]}"
report 'HH-mm-ss' "the file-name time form: use fileNameTimeText" "${outside[@]}"
report 'currentDateTime' "a window's clock: use AppServices::localNow" "${windows[@]}"

if [ "$found" -ne 0 ]; then
    echo
    echo "The time text lives in src/core/state/DateTimeText.*; windows take the time from"
    echo "AppServices::localNow."
    exit 1
fi
echo "${#outside[@]} files in src/ and app/ leave the time text to DateTimeText"
