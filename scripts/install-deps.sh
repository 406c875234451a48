#!/usr/bin/env bash
# Installs the Debian packages Korvalo needs to build, run and test, when any is missing.
# A machine that already has them all returns at once without touching apt.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
    libqt6sql6-sqlite libqt6sql6-psql postgresql libssl-dev zlib1g-dev libpam0g-dev
    libgtest-dev libgmock-dev libbenchmark-dev libpam-wrapper libnss-wrapper
    clang libclang-rt-14-dev clang-format-14 clang-tidy-14
    poppler-utils python3 python3-xlrd catdoc unrtf
    fonts-dejavu-core fonts-liberation fonts-vlgothic fonts-wqy-microhei
    file dpkg-dev desktop-file-utils appstream libxml2-utils shared-mime-info man-db
    bash-completion librsvg2-bin time lintian xvfb x11-utils
    libcurl4-openssl-dev libsystemd-dev systemd dbus-daemon python3-aiosmtpd python3-dbusmock
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO="sudo"
    else
        echo "error: these packages are missing and neither root nor sudo is available:" >&2
        echo "  ${missing[*]}" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
