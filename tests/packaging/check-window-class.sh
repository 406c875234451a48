#!/usr/bin/env bash
# Starts the installed korvalo on an Xvfb display and checks its window as a dock sees it: the
# class of WM_CLASS is the desktop file's StartupWMClass, and _NET_WM_ICON is the installed icon.
# Skips (77) where Xvfb or xprop is missing.
# usage: check-window-class.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD=$1
for tool in Xvfb xprop xwininfo; do
    command -v "$tool" >/dev/null || {
        echo "$tool is not installed: skipped"
        exit 77
    }
done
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
DISPLAY=:$(head -n 1 "$TMP/display")
export DISPLAY

"$ROOT/bin/korvalo" >"$TMP/korvalo.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 200); do
    # The main window's title starts with "Korvalo"; the class-less leader window is skipped.
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Korvalo[^"]*": \("/ {print $1; exit}')
    [ -n "$window" ] && break
    kill -0 "${pids[1]}" 2>/dev/null || { cat "$TMP/korvalo.log"; fail "korvalo exited"; }
    sleep 0.1
done
[ -n "$window" ] || { cat "$TMP/korvalo.log"; fail "no Korvalo window appeared"; }

class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ "$class" = "$wm_class" ] || fail "WM_CLASS class '$class', StartupWMClass '$wm_class'"

# The window's 16 px icon is the installed icon's 16 px picture, pixel for pixel (the toolbar's
# "read" drawing is another picture). _NET_WM_ICON holds width, height, then ARGB pixels.
xprop -id "$window" -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON >"$TMP/icon.txt"
python3 - "$TMP/icon.txt" "$ROOT/share/icons/hicolor/16x16/apps/org.korvalo.Korvalo.png" <<'PY' ||
import struct, sys, zlib

numbers = [int(n) for n in open(sys.argv[1]).read().split("=", 1)[1].split(",")]
width, height = numbers[0], numbers[1]
window_pixels = numbers[2:2 + width * height]

# An 8-bit RGBA, non-interlaced PNG as rsvg-convert writes it.
data = open(sys.argv[2], "rb").read()
chunks, pos = {}, 8
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    chunks.setdefault(kind, b"")
    chunks[kind] += data[pos + 8:pos + 8 + length]
    pos += 12 + length
png_width, png_height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
assert (depth, colour) == (8, 6), "not an RGBA PNG"
raw, stride, rows, previous = zlib.decompress(chunks[b"IDAT"]), png_width * 4, [], None
for y in range(png_height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    up = previous or bytearray(stride)
    for i in range(stride):
        left = line[i - 4] if i >= 4 else 0
        corner = up[i - 4] if i >= 4 else 0
        if kind == 1: line[i] = (line[i] + left) & 255
        elif kind == 2: line[i] = (line[i] + up[i]) & 255
        elif kind == 3: line[i] = (line[i] + (left + up[i]) // 2) & 255
        elif kind == 4:
            guess = left + up[i] - corner
            a, b, c = abs(guess - left), abs(guess - up[i]), abs(guess - corner)
            line[i] = (line[i] + (left if a <= b and a <= c else up[i] if b <= c else corner)) & 255
    rows.append(line)
    previous = line
png_pixels = [(r[i + 3] << 24) | (r[i] << 16) | (r[i + 1] << 8) | r[i + 2]
              for r in rows for i in range(0, stride, 4)]
# Fully transparent pixels may keep any colour.
same = lambda a, b: a == b or (a >> 24 == 0 and b >> 24 == 0)
if (width, height) != (png_width, png_height) or not all(map(same, window_pixels, png_pixels)):
    sys.exit(f"the window's {width}x{height} icon is not the installed {png_width}x{png_height} icon")
PY
    fail "the window icon is not the installed icon"
echo "window class and icon OK"
