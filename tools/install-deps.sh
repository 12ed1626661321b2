#!/usr/bin/env bash
# Installs every Debian package that building and testing Kastrel needs. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev
    # Qt's own texts (file dialogs) in the interface languages.
    qt6-translations-l10n
    libsqlcipher-dev sqlcipher sqlite3
    libgsf-1-dev liborcus-dev libminizip-dev
    python3 python3-openpyxl python3-xlwt python3-xlrd
    googletest libgtest-dev libbenchmark-dev
    iso-codes
    # The independent checkers of the written files (tests/judges/).
    aqbanking-tools
    desktop-file-utils libglib2.0-bin libxml2-utils ofx python3-febelfin-coda
    time faketime
    # The fault injection at the calls of a batch run.
    strace
    ca-certificates
    # Fonts of the windows and pictures; the virtual display and its driver for the window tests.
    fonts-dejavu-core
    xvfb xdotool
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Node.js and npm run the MT940 checker of the writer tests. Looked for as commands: a Node.js that
# ships its own npm (NodeSource) conflicts with Debian's npm package.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
