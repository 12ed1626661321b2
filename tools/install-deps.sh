#!/usr/bin/env bash
# Installs every Debian package that building and testing Kastrel needs. Safe to run again.
#
# When another install holds the package lock (an automatic update on a new machine does), apt-get
# waits for it up to KASTREL_APT_LOCK_WAIT seconds (default 600) and says so, instead of stopping at
# once. KASTREL_APT_GET names the apt-get to run (a test points it at a fake one).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev
    # Qt's own texts (file dialogs) in the interface languages.
    qt6-translations-l10n
    # The C library's texts of system errors in the interface languages, and the locales they are
    # looked up in.
    libc-l10n locales
    libsqlcipher-dev sqlcipher sqlite3
    libgsf-1-dev liborcus-dev libminizip-dev
    # The digest that recognises a statement by its bytes (XXH3-128).
    libxxhash-dev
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

# The locales of the four interface languages.
locales=(nl_NL.UTF-8 en_GB.UTF-8 de_DE.UTF-8 fr_FR.UTF-8)

apt_lock_wait="${KASTREL_APT_LOCK_WAIT:-600}"
apt_retry_pause="${KASTREL_APT_RETRY_PAUSE:-5}"

# apt-get with its arguments, waiting for the package lock. apt-get itself waits for the dpkg lock
# (DPkg::Lock::Timeout) and prints that it does; a lock it does not wait for (that of the package
# lists, taken by a running "apt-get update") ends it with "Could not get lock": then it is run again
# until the same time is up.
apt_get() {
    local apt="${KASTREL_APT_GET:-apt-get}"
    local start=$SECONDS
    local said=0
    local err
    err=$(mktemp)
    while :; do
        local left=$((apt_lock_wait - (SECONDS - start)))
        [ "$left" -gt 0 ] || left=0
        local rc=0
        # Its errors go through as they come, and into a file to be looked at.
        { ${SUDO:-} "$apt" -o DPkg::Lock::Timeout="$left" "$@" 2>&1 1>&3 3>&- | tee "$err" >&2 3>&-; } 3>&1 || rc=$?
        if [ "$rc" -eq 0 ]; then
            rm -f "$err"
            return 0
        fi
        if [ "$rc" -ne 100 ] || ! grep -q "Could not get lock" "$err" || [ $((SECONDS - start)) -ge "$apt_lock_wait" ]; then
            if grep -q "Could not get lock" "$err"; then
                echo "install-deps: the package lock stayed taken for ${apt_lock_wait} s; run this again once the other install is done" >&2
            fi
            rm -f "$err"
            return "$rc"
        fi
        if [ "$said" -eq 0 ]; then
            echo "install-deps: another install holds the package lock; waiting up to ${apt_lock_wait} s" >&2
            said=1
        fi
        sleep "$apt_retry_pause"
    done
}

# The locales that `locale -a` does not list yet, made from the system's locale sources.
make_locales() {
    local missing_locales=()
    local have
    have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
    for l in "${locales[@]}"; do
        local key
        key=$(echo "$l" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
        grep -qx "$key" <<<"$have" || missing_locales+=("$l")
    done
    [ ${#missing_locales[@]} -gt 0 ] || return 0
    echo "Making locales: ${missing_locales[*]}"
    for l in "${missing_locales[@]}"; do
        ${SUDO:-} localedef -i "${l%%.*}" -c -f UTF-8 "$l"
    done
}

main() {
    missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done

    # Node.js and npm run the MT940 checker of the writer tests. Looked for as commands: a Node.js that
    # ships its own npm (NodeSource) conflicts with Debian's npm package.
    command -v node >/dev/null 2>&1 || missing+=(nodejs)
    command -v npm >/dev/null 2>&1 || missing+=(npm)

    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt_get update -qq
        apt_get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    make_locales
}

# Sourced (by a test), it only defines the functions.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    main "$@"
fi
