#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the tree as the desktop's own tools
# see it: desktop-file-validate, appstreamcli, xmllint and update-mime-database, man, bash
# completion, and the installed korvalo-cli finding its table and its print helper.
# usage: check-install-tree.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD=$1
SOURCE=$2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Configuration of the user running the test must not take part.
export XDG_CONFIG_HOME=$TMP/xdg/config XDG_CONFIG_DIRS=$TMP/xdg/dirs XDG_DATA_HOME=$TMP/xdg/data
export XDG_RUNTIME_DIR=$TMP/xdg/runtime
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

DEST=$TMP/dest
DESTDIR=$DEST cmake --install "$BUILD" --prefix /usr >/dev/null
ROOT=$DEST/usr
ID=org.korvalo.Korvalo

for file in bin/korvalo bin/korvalo-cli bin/korvalo-monitor bin/korvalo-sim libexec/korvalo/korvalo-print \
    share/korvalo/device.txt share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml \
    share/mime/packages/$ID.xml share/icons/hicolor/scalable/apps/$ID.svg \
    share/man/man1/korvalo.1.gz share/man/man1/korvalo-cli.1.gz share/man/man1/korvalo-sim.1.gz \
    share/man/man1/korvalo-monitor.1.gz \
    share/bash-completion/completions/korvalo-cli share/doc/korvalo/manual/index.html \
    share/doc/korvalo/manual/images/select-port.png share/doc/korvalo/copyright \
    share/doc/korvalo/changelog.gz lib/systemd/user/korvalo-monitor.service; do
    [ -f "$ROOT/$file" ] || fail "$file is not installed"
done
[ -f "$DEST/lib/systemd/system/korvalo-monitor.service" ] || fail "the system unit is not installed"
for size in 16 22 24 32 48 64 128 256; do
    png=$ROOT/share/icons/hicolor/${size}x${size}/apps/$ID.png
    file "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not a ${size}px PNG"
done
grep -qx "License: GPL-3.0-or-later" "$ROOT/share/doc/korvalo/copyright" || fail "copyright"
zcat "$ROOT/share/doc/korvalo/changelog.gz" | head -1 | grep -q '^korvalo (1\.0\.0) ' ||
    fail "changelog.gz does not start with this version"

desktop-file-validate "$ROOT/share/applications/$ID.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=korvalo %f' "$ROOT/share/applications/$ID.desktop" || fail "Exec line"
grep -qx 'StartupWMClass=Korvalo' "$ROOT/share/applications/$ID.desktop" || fail "StartupWMClass"
grep -qx 'MimeType=application/x-korvalo-vrd;' "$ROOT/share/applications/$ID.desktop" ||
    fail "MimeType line"
appstreamcli validate --no-net "$ROOT/share/metainfo/$ID.metainfo.xml" >"$TMP/appstream.log" ||
    { cat "$TMP/appstream.log"; fail "appstreamcli validate"; }

# The MIME package: well-formed, and update-mime-database on a tree of its own learns the type.
xmllint --noout "$ROOT/share/mime/packages/$ID.xml" || fail "xmllint"
mkdir -p "$TMP/mime/packages"
cp "$ROOT/share/mime/packages/$ID.xml" "$TMP/mime/packages/"
update-mime-database "$TMP/mime" >"$TMP/mime.log" 2>&1 ||
    { cat "$TMP/mime.log"; fail "update-mime-database"; }
[ -f "$TMP/mime/application/x-korvalo-vrd.xml" ] || fail "the MIME type was not registered"
grep -q 'application/x-korvalo-vrd:\*\.vrd' "$TMP/mime/globs" || fail "the *.vrd glob"

# Each manual page renders, and without a warning.
for page in korvalo korvalo-cli korvalo-monitor korvalo-sim; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$ROOT/share/man/man1/$page.1.gz" 2>&1 \
        >"$TMP/$page.txt")
    [ -z "$warnings" ] || fail "man $page: $warnings"
    grep -q "NAME" "$TMP/$page.txt" || fail "man $page rendered nothing"
done
grep -q "EXIT STATUS" "$TMP/korvalo-cli.txt" || fail "korvalo-cli(1) lists no exit statuses"
grep -q "EXIT STATUS" "$TMP/korvalo-monitor.txt" || fail "korvalo-monitor(1) lists no exit statuses"

# The installed programs: the table from share/korvalo, print through libexec/korvalo.
export PATH=$ROOT/bin:$PATH
[ "$(korvalo-cli --version)" = "korvalo-cli 1.0.0" ] || fail "korvalo-cli --version"
korvalo-cli types | grep -qx "KV-TH2 Temp/Humidity" || fail "korvalo-cli types"
[ "$(korvalo-sim --version)" = "korvalo-sim 1.0.0" ] || fail "korvalo-sim --version"
[ "$(korvalo-monitor --version)" = "korvalo-monitor 1.0.0" ] || fail "korvalo-monitor --version"
# korvalo's --help and --version need no display: no DISPLAY, no platform chosen.
for option in --version -v --help -h; do
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM korvalo "$option" 2>&1) ||
        fail "korvalo $option without a display exited $?: $output"
    case $option in
    --version | -v) [ "$output" = "Korvalo 1.0.0" ] || fail "korvalo $option: $output" ;;
    *) grep -q "FILE.vrd" <<<"$output" || fail "korvalo $option: $output" ;;
    esac
done
korvalo-cli info "$SOURCE/tests/data/datafiles/two_channels_lf.vrd" |
    grep -qx "Title: Cold room, north" || fail "korvalo-cli info"
korvalo-cli print "$SOURCE/tests/data/datafiles/two_channels_lf.vrd" --sheet -o "$TMP/sheet.pdf"
[ -s "$TMP/sheet.pdf" ] || fail "korvalo-cli print through the installed helper"

# Installed, written files go to $XDG_DATA_HOME/korvalo, never beside the program (the test
# runs as root, for whom bin is writable): the archive's database shows it.
before=$(ls "$ROOT/bin")
korvalo-cli archive import "$SOURCE/tests/data/datafiles/two_channels_lf.vrd" >/dev/null ||
    fail "korvalo-cli archive import"
[ -f "$XDG_DATA_HOME/korvalo/korvalo-archive.sqlite" ] || fail "no archive in the XDG data folder"
[ "$(ls "$ROOT/bin")" = "$before" ] || fail "a file was written beside the installed programs"

# The completion loads in bash and completes a command, an option, a recorder type (bare and
# inside an opened quote, where it must not escape the space), the archive's actions and -o.
completions=$(bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    complete_words() {
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_POINT=${#COMP_LINE}
        COMPREPLY=()
        _korvalo_cli
        printf "%s|" "${COMPREPLY[@]}"
        echo
    }
    complete_words korvalo-cli sta
    complete_words korvalo-cli download --ty
    complete_words korvalo-cli status --type KV-TH2
    complete_words korvalo-cli status --port COM
    complete_words korvalo-cli status --type "\"KV-TH2 T"
    complete_words korvalo-cli archive ""
    complete_words korvalo-cli archive an
    complete_words korvalo-cli print in.vrd -
    complete_words korvalo-cli convert in.vrd -
    complete_words korvalo-cli archive export -
' bash "$ROOT/share/bash-completion/completions/korvalo-cli")
expected='status|
--type|
KV-TH2\ Temp/Humidity|
COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8|
KV-TH2 Temp/Humidity|
import|list|export|verify|audit|anchor|migrate|
anchor|'
# The option lists, last three lines: each must hold -o.
options=$(tail -n 3 <<<"$completions")
completions=$(head -n -3 <<<"$completions")
[ "$completions" = "$expected" ] || fail "completion gave:
$completions"
while read -r line; do
    grep -q '|-o|' <<<"|$line" || fail "no -o among the options: $line"
done <<<"$options"
echo "install tree OK"
