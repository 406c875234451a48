#!/usr/bin/env bash
# Runs systemd-analyze verify on copies of the monitor's system and user units whose ExecStart
# names the built program: an error or a warning (an unknown key, a value systemd cannot parse)
# fails. Skips (77) without systemd-analyze or without a built korvalo-monitor.
# usage: check-systemd-units.sh SOURCE_DIR [PROGRAM]
set -euo pipefail
SOURCE=$1
PROGRAM=${2:-}
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is not installed: skipped"; exit 77; }
[ -n "$PROGRAM" ] && [ -x "$PROGRAM" ] || { echo "no built korvalo-monitor: skipped"; exit 77; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$TMP/system" "$TMP/user" "$TMP/runtime"
chmod 0700 "$TMP/runtime"

verify() { # LABEL UNIT_FILE systemd-analyze-options...
    local label=$1 unit=$2
    shift 2
    if ! XDG_RUNTIME_DIR=$TMP/runtime systemd-analyze "$@" verify --man=no "$unit" \
        >"$TMP/verify.log" 2>&1 || [ -s "$TMP/verify.log" ]; then
        cat "$TMP/verify.log" >&2
        echo "FAIL: systemd-analyze verify of the $label unit" >&2
        exit 1
    fi
}

for unit in system user; do
    source_unit=$SOURCE/packaging/systemd/korvalo-monitor.service
    [ "$unit" = user ] && source_unit=$SOURCE/packaging/systemd/user/korvalo-monitor.service
    grep -q '^ExecStart=/usr/bin/korvalo-monitor$' "$source_unit" ||
        { echo "FAIL: the $unit unit does not start /usr/bin/korvalo-monitor" >&2; exit 1; }
    sed "s|^ExecStart=/usr/bin/korvalo-monitor|ExecStart=$PROGRAM|" "$source_unit" \
        >"$TMP/$unit/korvalo-monitor.service"
done
verify system "$TMP/system/korvalo-monitor.service" --system
verify user "$TMP/user/korvalo-monitor.service" --user
echo "units OK"
