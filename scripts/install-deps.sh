#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Zintra need, and the
# tools that make and check its Debian package.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libsdl2-dev
    libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
    fonts-urw-base35 fonts-liberation2
    zlib1g-dev libsqlite3-dev
    dpkg-dev file lintian appstream desktop-file-utils
    # the tests read printed strategy cards back (pdftotext, pdfinfo)
    poppler-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
