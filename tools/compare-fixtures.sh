#!/usr/bin/env bash
# Converts every bank file under tests/ with two builds of kastrel and compares what they give:
# exit code, stdout, stderr and the statement, byte for byte, for a few output types.
#   tools/compare-fixtures.sh <old kastrel> <new kastrel>
# Prints one line per file and type that differs; exit 1 when any does.
set -u
oud=$1
nieuw=$2
bron=$(cd "$(dirname "$0")/.." && pwd)
werk=$(mktemp -d)
trap 'rm -rf "$werk"' EXIT

draai() {  # programma map bestand soort extra
    local map=$2
    mkdir -p "$map/s" "$map/r" "$map/h"
    chmod 700 "$map/r"
    printf '[Algemeen]\nMT940SOORT=%s\n' "$4" >"$map/s/kastrel.ini"
    KASTREL_SETTINGS_DIR=$map/s XDG_RUNTIME_DIR=$map/r HOME=$map/h QT_QPA_PLATFORM=offscreen \
        "$1" -e "sourcefile=$3,targetfile=$map/uit$5" >"$map/stdout" 2>"$map/stderr"
    echo $? >"$map/rc"
    sed -i "s|$map|MAP|g" "$map/stdout" "$map/stderr"
}

verschil=0
aantal=0
while IFS= read -r -d '' f; do
    for soort in 5 91; do
        for extra in "" ",bankacc=NL91ABNA0417164300,bankcur=EUR"; do
            aantal=$((aantal + 1))
            a=$werk/oud/$aantal
            b=$werk/nieuw/$aantal
            draai "$oud" "$a" "$f" "$soort" "$extra"
            draai "$nieuw" "$b" "$f" "$soort" "$extra"
            # The OFX server time is the clock's.
            for m in "$a" "$b"; do
                [ -f "$m/uit" ] && sed -i 's|<DTSERVER>[0-9]*|<DTSERVER>|' "$m/uit"
            done
            if ! diff -qr --exclude=s --exclude=r --exclude=h "$a" "$b" >/dev/null; then
                echo "VERSCHIL ${f#"$bron"/} soort=$soort$extra (rc $(cat "$a/rc") -> $(cat "$b/rc"))"
                verschil=1
            fi
        done
    done
done < <(find "$bron/tests" -path '*fixtures*' -type f \
    \( -iname '*.csv' -o -iname '*.txt' -o -iname '*.tab' -o -iname '*.xls' -o -iname '*.xlsx' \) -print0 | sort -z)
echo "$aantal conversies vergeleken"
exit $verschil
