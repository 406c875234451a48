#!/usr/bin/env bash
# Installs the package on a clean Debian 12 root made by mmdebstrap and shows, as a new user
# would see them, CJK text and "℃" on screen (a screenshot of korvalo under Xvfb) and in a
# printed PDF (pdffonts must list Liberation Sans and WenQuanYi Micro Hei). Needs root, the
# network to a Debian mirror and some minutes, so it runs only with KORVALO_CLEAN_ROOT=1.
# usage: KORVALO_CLEAN_ROOT=1 clean-root.sh BUILD_DIR SOURCE_DIR [RESULT_DIR]
set -euo pipefail
[ "${KORVALO_CLEAN_ROOT:-0}" = 1 ] || {
    echo "KORVALO_CLEAN_ROOT is not 1: skipped"
    exit 77
}
BUILD=$1
SOURCE=$2
RESULT=${3:-$BUILD/clean-root}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
mkdir -p "$RESULT"

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$TMP/out" >"$TMP/cpack.log" 2>&1 ||
    { cat "$TMP/cpack.log"; fail "cpack -G DEB"; }
DEB=$(ls "$TMP"/out/korvalo_*.deb)

# A data file whose title is Chinese text with the degree sign of the CJK fonts.
sed '1s/.*/"冷库 北侧 ℃"/' "$SOURCE/tests/data/datafiles/two_channels_lf.vrd" >"$TMP/cjk.vrd"

# What runs inside the root once the package is installed: only the package and the tools to
# look (Xvfb, xwd, netpbm, poppler) are there, no build dependency.
cat >"$TMP/inside.sh" <<'INSIDE'
#!/bin/sh
set -eu
cd /tmp/korvalo-check
export HOME=/tmp/korvalo-check/home XDG_RUNTIME_DIR=/tmp/korvalo-check/runtime
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
dpkg-query -W -f='${Package} ${Version}\n' korvalo fonts-liberation fonts-dejavu-core \
    fonts-wqy-microhei >packages.txt
korvalo --version >version.txt
korvalo-cli print cjk.vrd --sheet -o cjk.pdf
pdffonts cjk.pdf >pdffonts.txt
pdftotext cjk.pdf cjk.txt
Xvfb :9 -screen 0 1280x1024x24 -nolisten tcp >xvfb.log 2>&1 &
xvfb=$!
export DISPLAY=:9
i=0
until xwininfo -root >/dev/null 2>&1; do i=$((i + 1)); [ $i -lt 100 ] || exit 1; sleep 0.1; done
korvalo cjk.vrd >korvalo.log 2>&1 &
korvalo=$!
# The screenshot once the historical window shows the file's title.
i=0
until xwininfo -root -tree | grep -q 'Historical Data'; do
    i=$((i + 1)); [ $i -lt 300 ] || break; sleep 0.1
done
sleep 1 # the window's first paint follows its mapping
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >screen.png
kill $korvalo $xvfb
INSIDE
chmod +x "$TMP/inside.sh"

mmdebstrap --variant=apt --include=xvfb,x11-apps,x11-utils,netpbm,poppler-utils \
    --customize-hook="mkdir -p \"\$1/tmp/korvalo-check\"" \
    --customize-hook="copy-in $DEB $TMP/cjk.vrd $TMP/inside.sh /tmp/korvalo-check" \
    --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/korvalo-check/$(basename "$DEB")" \
    --customize-hook="chroot \"\$1\" /tmp/korvalo-check/inside.sh" \
    --customize-hook="sync-out /tmp/korvalo-check $RESULT" \
    bookworm "$TMP/root.tar" >"$TMP/mmdebstrap.log" 2>&1 ||
    { tail -n 40 "$TMP/mmdebstrap.log"; fail "mmdebstrap"; }

cat "$RESULT/packages.txt"
grep -q "LiberationSans" "$RESULT/pdffonts.txt" || fail "the PDF has no Liberation Sans"
grep -q "WenQuanYiMicroHei" "$RESULT/pdffonts.txt" || fail "the PDF has no WenQuanYi Micro Hei"
grep -q "冷库 北侧 ℃" "$RESULT/cjk.txt" || fail "the PDF's text lacks the CJK title"
[ -s "$RESULT/screen.png" ] || fail "no screenshot"
cat "$RESULT/pdffonts.txt"
echo "clean root OK: the screenshot is $RESULT/screen.png"
