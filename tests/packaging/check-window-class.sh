#!/usr/bin/env bash
# Starts the installed korvalo on an Xvfb display and checks its window as a dock sees it: the
# class of WM_CLASS is the desktop file's StartupWMClass, and _NET_WM_ICON carries a picture.
# Skips (77) where Xvfb or xprop is missing.
# usage: check-window-class.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD=$1
command -v Xvfb >/dev/null && command -v xprop >/dev/null && command -v xwininfo >/dev/null || {
    echo "Xvfb, xprop or xwininfo is not installed: skipped"
    exit 77
}
TMP=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$TMP"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
export XDG_CONFIG_HOME=$TMP/xdg/config XDG_CONFIG_DIRS=$TMP/xdg/dirs XDG_DATA_HOME=$TMP/xdg/data
export XDG_RUNTIME_DIR=$TMP/xdg/runtime
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

DESTDIR=$TMP/dest cmake --install "$BUILD" --prefix /usr >/dev/null
ROOT=$TMP/dest/usr
DESKTOP=$ROOT/share/applications/org.korvalo.Korvalo.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP")
[ -n "$wm_class" ] || fail "the desktop file has no StartupWMClass"

# Xvfb picks a free display and writes its number to the descriptor it is given.
exec 3>"$TMP/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$TMP/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$TMP/display" ] && break
    sleep 0.1
done
exec 3>&-
[ -s "$TMP/display" ] || { cat "$TMP/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$(head -n 1 "$TMP/display")

"$ROOT/bin/korvalo" >"$TMP/korvalo.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 200); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Korvalo": \(/ {print $1; exit}')
    [ -n "$window" ] && break
    kill -0 "${pids[1]}" 2>/dev/null || { cat "$TMP/korvalo.log"; fail "korvalo exited"; }
    sleep 0.1
done
[ -n "$window" ] || { cat "$TMP/korvalo.log"; fail "no Korvalo window appeared"; }

class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ "$class" = "$wm_class" ] || fail "WM_CLASS class '$class', StartupWMClass '$wm_class'"

# The toolbar's drawing exists at 32 px only; the packaged icon brings its 256 px picture.
icon=$(xprop -id "$window" -notype _NET_WM_ICON | head -c 200)
grep -q '^_NET_WM_ICON = ' <<<"$icon" || fail "the window has no _NET_WM_ICON"
sizes=$(xprop -id "$window" -notype _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u)
grep -q 'Icon (256 x 256)' <<<"$sizes" || fail "the window icon lacks the 256 px picture: $sizes"
echo "window class and icon OK"
