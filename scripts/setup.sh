#!/usr/bin/env bash
# Installs the Debian packages that Pelmora needs to build, run and test; quick when all are present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config clang-format clang libclang-rt-dev
    qt6-base-dev libgl-dev libsqlite3-dev libx11-dev libxi-dev libxtst-dev libglib2.0-dev libphonenumber-dev
    qtkeychain-qt6-dev libsecret-1-0 gnome-keyring libsecret-tools
    libgtest-dev libgmock-dev googletest
    python3 openssl ca-certificates locales curl
    xvfb xauth xdotool xclip l3afpad dbus dbus-x11 trayer fonts-dejavu-core
    weston wl-clipboard qt6-wayland
    desktop-file-utils libglib2.0-bin qt6-translations-l10n librsvg2-bin xdg-utils
    lintian appstream libfontconfig-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
