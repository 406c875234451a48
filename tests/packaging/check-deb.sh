#!/usr/bin/env bash
# Builds the Debian package with cpack, checks its control data and contents with dpkg-deb,
# extracts it into a temporary root and runs the extracted korvalo-cli; lintian, when installed,
# must find no error and no warning.
# usage: check-deb.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD=$1
SOURCE=$2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
export XDG_CONFIG_HOME=$TMP/xdg/config XDG_CONFIG_DIRS=$TMP/xdg/dirs XDG_DATA_HOME=$TMP/xdg/data
export XDG_RUNTIME_DIR=$TMP/xdg/runtime
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$TMP/out" >"$TMP/cpack.log" 2>&1 ||
    { cat "$TMP/cpack.log"; fail "cpack -G DEB"; }
DEB=$(ls "$TMP"/out/korvalo_*.deb)

[ "$(dpkg-deb -f "$DEB" Package)" = korvalo ] || fail "Package"
[ "$(dpkg-deb -f "$DEB" Version)" = 1.0.0 ] || fail "Version"
depends=$(dpkg-deb -f "$DEB" Depends)
depends_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for package in libqt6sql6-sqlite fonts-liberation fonts-dejavu-core fonts-wqy-microhei libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
    libqt6serialport6 libqt6dbus6 libcurl4 libsystemd0 libpam0g libstdc++6 libc6; do
    grep -qxF "$package" <<<"$depends_names" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$DEB" Recommends)" = libqt6sql6-psql ] || fail "Recommends"

contents=$(dpkg-deb -c "$DEB" | awk '{print $6}')
for file in ./usr/bin/korvalo ./usr/bin/korvalo-cli ./usr/bin/korvalo-sim ./usr/bin/korvalo-monitor \
    ./usr/libexec/korvalo/korvalo-print ./usr/share/korvalo/device.txt \
    ./usr/share/applications/org.korvalo.Korvalo.desktop \
    ./usr/share/metainfo/org.korvalo.Korvalo.metainfo.xml \
    ./usr/share/mime/packages/org.korvalo.Korvalo.xml \
    ./usr/share/icons/hicolor/48x48/apps/org.korvalo.Korvalo.png \
    ./usr/share/man/man1/korvalo-cli.1.gz ./usr/share/man/man1/korvalo-monitor.1.gz \
    ./usr/share/bash-completion/completions/korvalo-cli \
    ./usr/share/doc/korvalo/copyright ./usr/share/doc/korvalo/changelog.gz \
    ./usr/share/doc/korvalo/manual/index.html ./lib/systemd/system/korvalo-monitor.service \
    ./usr/lib/systemd/user/korvalo-monitor.service ./etc/pam.d/korvalo; do
    grep -qx -- "$file" <<<"$contents" || fail "the package lacks $file"
done

# The monitor's units are enabled by nobody: no .wants link of the package's own.
! grep -q '\.wants/' <<<"$contents" || fail "the package enables a unit: $(grep '\.wants/' <<<"$contents")"

# No maintainer scripts: Debian's triggers update the caches. The PAM service is a conffile.
dpkg-deb -e "$DEB" "$TMP/control"
[ "$(cat "$TMP/control/conffiles")" = /etc/pam.d/korvalo ] || fail "conffiles"
extra=$(ls "$TMP/control" | grep -vx -e control -e md5sums -e conffiles || true)
[ -z "$extra" ] || fail "maintainer scripts in the package: $extra"

dpkg-deb -x "$DEB" "$TMP/root"
CLI=$TMP/root/usr/bin/korvalo-cli
[ "$("$CLI" --version)" = "korvalo-cli 1.0.0" ] || fail "extracted korvalo-cli --version"
"$CLI" info "$SOURCE/tests/data/datafiles/two_channels_lf.vrd" >"$TMP/info.txt" ||
    fail "extracted korvalo-cli info"
grep -qx "Channels: 2" "$TMP/info.txt" || fail "extracted korvalo-cli info output"
"$CLI" types | grep -qx "KV-TH2 Temp/Humidity" || fail "extracted korvalo-cli types"
# Debian's own check, where lintian is installed: no error and no warning, pedantic tags shown.
if command -v lintian >/dev/null; then
    lintian --pedantic --tag-display-limit 0 "$DEB" >"$TMP/lintian.log" 2>&1 || true
    if grep -qE '^[EW]: ' "$TMP/lintian.log"; then
        cat "$TMP/lintian.log" >&2
        fail "lintian reports errors or warnings"
    fi
    cat "$TMP/lintian.log"
else
    echo "lintian is not installed: the package's lintian check is skipped"
fi
echo "package OK"
