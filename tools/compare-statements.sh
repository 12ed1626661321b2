#!/bin/bash
# Converts every bank file under tests/ (fixtures) in every output type with two builds of the
# program and compares what each run wrote (statement bytes, exit status, messages).
#   tools/compare-statements.sh <kastrel A> <kastrel B> [work folder]
# Both runs get the same fixed clock and a fresh settings folder, so statement numbers and creation
# times agree. Prints one line per difference and a count; exit 1 when anything differs.
set -u
A=$(readlink -f "$1"); B=$(readlink -f "$2")
WORK=${3:-$(mktemp -d)}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TYPES=${TYPES:-"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 50 51 52 53 54 55 90 91"}
mkdir -p "$WORK"

# run <binary> <label> <fixture> <type> <extra items>
run() {
    local bin=$1 label=$2 src=$3 type=$4 extra=$5
    local key; key=$(printf '%s' "$src|$type|$extra" | md5sum | cut -c1-12)
    local dir="$WORK/$key/$label"
    rm -rf "$dir"; mkdir -p "$dir/set" "$dir/run" "$dir/home" "$dir/out"; chmod 700 "$dir/run"
    printf '[Algemeen]\r\nUPDATE=false\r\nUPDATESERVER=http://127.0.0.1:1\r\nMT940SOORT=%s\r\n' "$type" > "$dir/set/kastrel.ini"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u KASTREL_RESOURCES_DIR \
        KASTREL_SETTINGS_DIR="$dir/set" XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home" \
        faketime '2026-01-02 03:04:05' "$bin" -e "sourcefile=$src,targetfile=$dir/out/afschrift.sta$extra" \
        > "$dir/stdout" 2> "$dir/stderr"
    echo $? > "$dir/rc"
    # The folder differs per run; what is written must not.
    sed -i "s#$dir##g" "$dir/stdout" "$dir/stderr"
    # The clock stands still only to the second: creation times are masked.
    find "$dir/out" -type f -exec sed -i -E 's/20260102030[0-9]+/<TIME>/g; s/2026-01-02T03:0[0-9:.+]*/<TIME>/g; s/2026-01-02[-.]0304[0-9]+/<TIME>/g' {} +
    echo "$key"
}
export -f run
export WORK

compare() {
    local src=$1 type=$2 extra=$3
    local key; key=$(run "$A" a "$src" "$type" "$extra")
    run "$B" b "$src" "$type" "$extra" > /dev/null
    local d="$WORK/$key"
    if ! diff -r -q "$d/a" "$d/b" --exclude=set --exclude=run --exclude=home > /dev/null; then
        echo "DIFF $type ${src#$ROOT/} $extra ($d)"
    elif [ "$(cat "$d/a/rc")" = 0 ]; then
        echo "SAME-WRITTEN $type ${src#$ROOT/} $extra"
    else
        echo "SAME-REFUSED $type ${src#$ROOT/} $extra"
    fi
}
export -f compare
export A B ROOT

find "$ROOT/tests" -path '*fixtures*' -type f \( -iname '*.csv' -o -iname '*.txt' -o -iname '*.xls' -o -iname '*.xlsx' \) |
    grep -- "${ONLY:-}" | sort | while read -r src; do
        for t in $TYPES; do
            printf '%s\t%s\t%s\n' "$src" "$t" ""
            printf '%s\t%s\t%s\n' "$src" "$t" ",bankacc=NL91ABNA0417164300,bankcur=EUR"
        done
    done | xargs -P "${JOBS:-4}" -d '\n' -n 1 bash -c 'IFS=$'"'"'\t'"'"' read -r s t e <<< "$0"; compare "$s" "$t" "$e"' \
    > "$WORK/result.txt"
sort "$WORK/result.txt" | awk '{print $1}' | uniq -c
grep '^DIFF' "$WORK/result.txt" | head -50
! grep -q '^DIFF' "$WORK/result.txt"
