#!/usr/bin/env bash
# Batch conversion of generated bank exports to MT940 with the real program, start-up included.
#   bench/batch-conversion.sh [time]    kastrel -e and the baseline program side by side on 1000, 10000
#                                       and 100000 ING lines (RUNS runs each, default 5): medians,
#                                       ratio kastrel/baseline, peak memory; and a 1-line conversion
#   bench/batch-conversion.sh types     every output type (MT940 dialects, CAMT.053 50 to 55, CODA, OFX)
#                                       on the 100000-line ING file, RUNS runs each interleaved: medians,
#                                       ratio to MT940 (5), peak memory
#   bench/batch-conversion.sh reference writes kastrel's statements of the generated 100000-line files,
#                                       in every output type, to build/bench-reference/ or $REF (run
#                                       before a change)
#   bench/batch-conversion.sh compare   converts the same files again and checks them byte for byte
#                                       against the reference (exit status 1 on a difference)
# reference and compare run the program under faketime (package faketime) at a fixed clock, so that
# the creation times written into the statements are the same in both.
#   bench/batch-conversion.sh versus <exe> this build and another kastrel (say, of an earlier commit) side
#                                       by side: 1 line, and 100000 lines in the types of $SOORTEN
#   bench/batch-conversion.sh pairs [<commit>] this tree's kastrel against the one of <commit> (default
#                                       $BASIS or 69c0c56), both built here RelWithDebInfo: RUNS pairs
#                                       (default 9) on $REGELS ING lines (default 100000) in type $SOORT
#                                       (default 5; $SOORTEN for several in turn), in turn; load average,
#                                       medians of wall and user time, ratios; then both outputs compared
#                                       byte for byte (ING and Rabobank, under faketime); exit status 1 on
#                                       a difference. $BASIS_EXE names a program of that commit built
#                                       elsewhere
#   bench/batch-conversion.sh instructions [<commit>] the same two programs under callgrind (package
#                                       valgrind: apt-get install valgrind): instructions of a whole run
#                                       on $REGELS ING and Rabobank lines (default 20000) in type $SOORT
#                                       (or each of $SOORTEN), fresh settings folder, fixed clock; ratio;
#                                       both outputs compared byte for byte
#   bench/batch-conversion.sh sidebyside [<commit>] instructions, then pairs, in every type of
#                                       $SOORTEN (default 5 50 91) on $REGELS lines (default 20000),
#                                       in one invocation
#   bench/batch-conversion.sh workbooks timing of generated Argenta workbooks (.xlsx, python3-openpyxl)
#   bench/batch-conversion.sh xls       the same 30000 and 65535 Argenta rows as .xls (python3-xlwt) and
#                                       as .xlsx, converted side by side (RUNS runs each): medians, ratio
# Run after a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-time}
# pairs builds what it compares before anything else is checked.
if [ "$mode" = pairs ] || [ "$mode" = instructions ] || [ "$mode" = sidebyside ]; then
    basis=${2:-${BASIS:-69c0c56}}
    commit=$(git rev-parse --verify --quiet "$basis^{commit}") || { echo "no commit $basis"; exit 2; }
    # Both builds the same way: the compiler cache is used when the environment names one.
    vlaggen=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKASTREL_BENCH=ON)
    [ -f build/CMakeCache.txt ] || cmake -S . -B build "${vlaggen[@]}" > /dev/null
    # At most JOBS compile jobs (default 4): the machine may be shared.
    cmake --build build -j "${JOBS:-4}" --target kastrel > /dev/null
    # The other commit's tree, unpacked from git (no worktree), built next to this build; or a
    # program of that commit built the same way elsewhere ($BASIS_EXE).
    if [ -n "${BASIS_EXE:-}" ]; then
        ander=$BASIS_EXE
    else
        bron=build/bench-basis/${commit:0:12}/src
        if [ ! -f "$bron/CMakeLists.txt" ]; then
            rm -rf "$bron"
            mkdir -p "$bron"
            git archive "$commit" | tar -x -C "$bron"
        fi
        [ -f "$bron/../build/CMakeCache.txt" ] || cmake -S "$bron" -B "$bron/../build" "${vlaggen[@]}" > /dev/null
        cmake --build "$bron/../build" -j "${JOBS:-4}" --target kastrel > /dev/null
        ander=$bron/../build/app/kastrel
    fi
    [ -x "$ander" ] || { echo "$ander is no program"; exit 1; }
fi
exe=build/app/kastrel
base=build/bench/kastrel_baseline
ref=${REF:-build/bench-reference}
runs=${RUNS:-5}
[ -x "$exe" ] || { echo "build the program first (cmake --build build --target kastrel)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"

ing() {  # ing <lines> <file>
    awk -v n="$1" 'BEGIN {
        printf "\"Datum\",\"Naam / Omschrijving\",\"Rekening\",\"Tegenrekening\",\"Code\",\"Af Bij\",\"Bedrag (EUR)\",\"MutatieSoort\",\"Mededelingen\"\r\n";
        for (i = 0; i < n; i++) {
            d = sprintf("2024%02d%02d", 1 + (i % 12), 1 + (i % 28));
            printf "\"%s\",\"Tegenpartij %d\",\"NL91ABNA0417164300\",\"NL02RABO0123456789\",\"GT\",\"%s\",\"%d,%02d\",\"Online bankieren\",\"Factuur %d omschrijving van de betaling\"\r\n",
                d, i, (i % 3 ? "Af" : "Bij"), i % 5000, i % 100, i;
        }
    }' > "$2"
}

rabo() {  # rabo <lines> <file>: Rabobank (IBAN) export, 26 fields, running balance
    awk -v n="$1" 'BEGIN {
        printf "\"IBAN/BBAN\",\"Munt\",\"BIC\",\"Volgnr\",\"Datum\",\"Rentedatum\",\"Bedrag\",\"Saldo na trn\",\"Tegenrekening IBAN/BBAN\",\"Naam tegenpartij\",\"Naam uiteindelijke partij\",\"Naam initi\303\253rende partij\",\"BIC tegenpartij\",\"Code\",\"Batch ID\",\"Transactiereferentie\",\"Machtigingskenmerk\",\"Incassant ID\",\"Betalingskenmerk\",\"Omschrijving-1\",\"Omschrijving-2\",\"Omschrijving-3\",\"Reden retour\",\"Oorspr bedrag\",\"Oorspr munt\",\"Koers\"\r\n";
        saldo = 100000000;
        for (i = 0; i < n; i++) {
            b = (i % 3 == 0 ? 1 : -1) * (100 + (i * 37) % 99999); saldo += b;
            d = sprintf("2024-%02d-%02d", 1 + int(i / 28) % 12, 1 + i % 28);
            printf "\"NL91RABO0123456789\",\"EUR\",\"RABONL2U\",\"%018d\",\"%s\",\"%s\",\"%s%d,%02d\",\"%s%d,%02d\",\"NL20INGB000%d\",\"J. de Vries\",\"\",\"\",\"INGBNL2A\",\"bg\",\"\",\"\",\"\",\"\",\"\",\"Factuur %d betaling\",\"termijn %d\",\"\",\"\",\"\",\"\",\"\"\r\n",
                i + 1, d, d, (b < 0 ? "-" : "+"), (b < 0 ? -b : b) / 100, (b < 0 ? -b : b) % 100,
                (saldo < 0 ? "-" : "+"), (saldo < 0 ? -saldo : saldo) / 100, (saldo < 0 ? -saldo : saldo) % 100,
                1000000 + i % 999999, i, i % 12;
        }
    }' > "$2"
}

# The output types of reference, compare and types (or $SOORTEN): MT940 dialects, CAMT.053 variants,
# CODA, OFX.
soorten=${SOORTEN:-"5 1 2 9 13 50 51 52 53 54 55 90 91"}

# fresh <settings folder> <output type>: a new settings folder that selects the output type
fresh() {
    rm -rf "$1"
    mkdir -p "$1"
    printf '[Algemeen]\r\nMT940SOORT=%s\r\n' "$2" > "$1/kastrel.ini"
}

# convert <source> <target> <settings folder> <output type> [<program>]: one batch run on a fresh
# settings folder, at a fixed clock (this build's program unless another is named)
convert() {
    fresh "$3" "$4"
    rm -f "$2"
    KASTREL_SETTINGS_DIR="$3" XDG_RUNTIME_DIR="$work" HOME="$work/home" DONT_FAKE_MONOTONIC=1 \
        faketime -f "2026-12-16 12:00:00" "${5:-$exe}" -e "sourcefile=$1,targetfile=$2" > /dev/null
}

load() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"; }

# The clock is the shell's own: a date process on either side would add its start-up to every figure.
# timed <command...>: prints "microseconds peak-KB" of one run
timed() {
    local t0 t1
    t0=${EPOCHREALTIME/[.,]/}
    /usr/bin/time -o "$work/mem" -f "%M" "$@" > /dev/null
    t1=${EPOCHREALTIME/[.,]/}
    echo "$(( t1 - t0 )) $(cat "$work/mem")"
}

# bare <command...>: prints the microseconds of one run, with nothing started in between
bare() {
    local t0 t1
    t0=${EPOCHREALTIME/[.,]/}
    "$@" > /dev/null
    t1=${EPOCHREALTIME/[.,]/}
    echo "$(( t1 - t0 ))"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# The modes that compare this build (a) with another commit's (b).
status=0
case "$mode" in
sidebyside) soortenAB=${SOORTEN:-"5 50 91"} ;;
*) soortenAB=${SOORTEN:-${SOORT:-5}} ;;
esac
kop() {
    echo "this: $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . ':!build' || echo ' (with changes)'), other: ${commit:0:12}"
}

# instructies <type>: both programs under callgrind, a whole run on $work/ing.csv and $work/rabo.csv
# on a fresh settings folder at a fixed clock: instructions, ratio, the statements compared.
instructies() {
    local soort=$1 layout kant prog a b
    printf "%-12s  %14s  %14s  %6s\n" "type $soort" "this" "other" ratio
    for layout in ing rabo; do
        for kant in a b; do
            prog=$exe; [ "$kant" = b ] && prog=$ander
            fresh "$work/inst" "$soort"
            rm -f "$work/$layout-$kant.sta" "$work/cg.$kant"
            KASTREL_SETTINGS_DIR="$work/inst" XDG_RUNTIME_DIR="$work" HOME="$work/home" DONT_FAKE_MONOTONIC=1 \
                faketime -f "2026-12-16 12:00:00" valgrind --tool=callgrind --callgrind-out-file="$work/cg.$kant" \
                "$prog" -e "sourcefile=$work/$layout.csv,targetfile=$work/$layout-$kant.sta" > /dev/null 2>&1
            [ -s "$work/$layout-$kant.sta" ] || { echo "$prog wrote no statement"; exit 1; }
        done
        a=$(sed -n 's/^summary: //p' "$work/cg.a"); b=$(sed -n 's/^summary: //p' "$work/cg.b")
        awk -v l="$layout" -v a="$a" -v b="$b" 'BEGIN { printf "%-12s  %12.2f M  %12.2f M  %6.3f\n", l, a / 1e6, b / 1e6, a / b }'
        if cmp -s "$work/$layout-a.sta" "$work/$layout-b.sta"; then
            echo "$layout $soort: identical ($(wc -c < "$work/$layout-a.sta") bytes)"
        else
            echo "$layout $soort: DIFFERENT"; cmp "$work/$layout-a.sta" "$work/$layout-b.sta" || true; status=1
        fi
    done
}

# paren <type> <lines>: this build (a) and the other commit's (b) in turn, RUNS pairs (default 9) on
# a generated ING export, the order swapped every round so that a drift of the machine falls on
# both; wall and user time of each run from the shell's own clock; medians, ratios, load average
# before and after; then both statements of the ING and a Rabobank file compared byte for byte.
paren() {
    local soort=$1 regels=$2 r volgorde kant prog naam layout
    echo "type $soort, $regels lines"
    load
    # The runs have a home of their own ($work/home): the single-instance lock of another kastrel on
    # this machine (a test, a developer's run) would otherwise make a run wait, the wait counted.
    ing "$regels" "$work/ing-p.csv"
    : > "$work/a"; : > "$work/b"
    TIMEFORMAT='%3R %3U'
    for ((r = 0; r < runs; r++)); do
        volgorde="a b"; [ $((r % 2)) = 1 ] && volgorde="b a"
        for kant in $volgorde; do
            prog=$exe; [ "$kant" = b ] && prog=$ander
            fresh "$work/inst" "$soort"
            rm -f "$work/out"
            { time KASTREL_SETTINGS_DIR="$work/inst" XDG_RUNTIME_DIR="$work" HOME="$work/home" \
                "$prog" -e "sourcefile=$work/ing-p.csv,targetfile=$work/out" > /dev/null 2>&1; } 2>> "$work/$kant"
            [ -s "$work/out" ] || { echo "$prog wrote no statement"; exit 1; }
        done
    done
    load
    printf "%-8s  %10s  %10s\n" "" "wall s" "user s"
    for kant in a b; do
        naam=this; [ "$kant" = b ] && naam=other
        printf "%-8s  %10s  %10s\n" "$naam" "$(cut -d' ' -f1 "$work/$kant" | median)" \
            "$(cut -d' ' -f2 "$work/$kant" | median)"
    done
    awk -v aw="$(cut -d' ' -f1 "$work/a" | median)" -v bw="$(cut -d' ' -f1 "$work/b" | median)" \
        -v au="$(cut -d' ' -f2 "$work/a" | median)" -v bu="$(cut -d' ' -f2 "$work/b" | median)" \
        'BEGIN { printf "%-8s  %10.3f  %10.3f\n", "ratio", aw / bw, au / bu }'
    rabo "$regels" "$work/rabo-p.csv"
    for layout in ing rabo; do
        for kant in a b; do
            prog=$exe; [ "$kant" = b ] && prog=$ander
            convert "$work/$layout-p.csv" "$work/$layout-$kant.sta" "$work/inst" "$soort" "$prog"
        done
        if cmp -s "$work/$layout-a.sta" "$work/$layout-b.sta"; then
            echo "$layout $soort: identical ($(wc -c < "$work/$layout-a.sta") bytes)"
        else
            echo "$layout $soort: DIFFERENT"; cmp "$work/$layout-a.sta" "$work/$layout-b.sta" || true; status=1
        fi
    done
}

case "$mode" in
reference|compare)
    command -v faketime > /dev/null || { echo "install faketime first"; exit 1; }
    mkdir -p "$ref"
    status=0
    for layout in ing rabo; do
        "$layout" 100000 "$work/$layout.csv"
        for soort in $soorten; do
            naam=$layout-100000-$soort.sta
            convert "$work/$layout.csv" "$work/$naam" "$work/instellingen-$layout" "$soort"
            if [ "$mode" = reference ]; then
                cp "$work/$naam" "$ref/$naam"
                echo "reference $ref/$naam ($(wc -c < "$ref/$naam") bytes)"
            elif cmp -s "$work/$naam" "$ref/$naam"; then
                echo "$layout $soort: identical"
            else
                echo "$layout $soort: DIFFERENT"; cmp "$work/$naam" "$ref/$naam" || true; status=1
            fi
        done
    done
    exit $status ;;
types)
    load
    ing 100000 "$work/ing.csv"
    for soort in $soorten; do : > "$work/k-$soort"; : > "$work/m-$soort"; done
    for ((r = 0; r < runs; r++)); do
        for soort in $soorten; do
            fresh "$work/inst" "$soort"
            rm -f "$work/out"
            read -r us kb < <(KASTREL_SETTINGS_DIR="$work/inst" XDG_RUNTIME_DIR="$work" \
                timed "$exe" -e "sourcefile=$work/ing.csv,targetfile=$work/out")
            echo "$us" >> "$work/k-$soort"; echo "$kb" >> "$work/m-$soort"
        done
    done
    mt=$(median < "$work/k-5")
    printf "%6s  %10s  %8s  %10s\n" type "kastrel s" "vs 5" "peak MB"
    for soort in $soorten; do
        k=$(median < "$work/k-$soort"); m=$(median < "$work/m-$soort")
        awk -v s="$soort" -v k="$k" -v t="$mt" -v m="$m" \
            'BEGIN { printf "%6d  %10.3f  %8.2f  %10.1f\n", s, k / 1e6, k / t, m / 1024 }'
    done
    load ;;
time)
    [ -x "$base" ] || { echo "build the baseline first (cmake --build build --target kastrel_baseline)"; exit 1; }
    load
    printf "%8s  %12s  %12s  %6s  %10s\n" lines "kastrel s" "baseline s" ratio "peak MB"
    for n in 1000 10000 100000; do
        ing "$n" "$work/ing-$n.csv"
        : > "$work/k"; : > "$work/b"; : > "$work/m"
        for ((r = 0; r < runs; r++)); do
            rm -rf "$work/inst" "$work/out.sta"
            read -r us kb < <(KASTREL_SETTINGS_DIR="$work/inst" XDG_RUNTIME_DIR="$work" \
                timed "$exe" -e "sourcefile=$work/ing-$n.csv,targetfile=$work/out.sta")
            echo "$us" >> "$work/k"; echo "$kb" >> "$work/m"
            read -r us kb < <(timed "$base" "$work/ing-$n.csv" "$work/base.sta")
            echo "$us" >> "$work/b"
        done
        k=$(median < "$work/k"); b=$(median < "$work/b"); m=$(median < "$work/m")
        awk -v n="$n" -v k="$k" -v b="$b" -v m="$m" \
            'BEGIN { printf "%8d  %12.3f  %12.3f  %6.1f  %10.1f\n", n, k / 1e6, b / 1e6, k / b, m / 1024 }'
        # The baseline writes the same statement as kastrel (dialect 5) for these files.
        cmp -s "$work/out.sta" "$work/base.sta" || echo "  the baseline's statement differs from kastrel's"
    done
    ing 2 "$work/ing-2.csv"  # the second line: the first has a zero amount
    sed -n '1p;3p' "$work/ing-2.csv" > "$work/ing-1.csv"
    : > "$work/k"
    for ((r = 0; r < runs; r++)); do
        rm -rf "$work/inst" "$work/out.sta"
        KASTREL_SETTINGS_DIR="$work/inst" XDG_RUNTIME_DIR="$work" \
            bare "$exe" -e "sourcefile=$work/ing-1.csv,targetfile=$work/out.sta" >> "$work/k"
    done
    awk -v k="$(median < "$work/k")" 'BEGIN { printf "1 line on a fresh settings folder: %.3f s\n", k / 1e6 }'
    load ;;
workbooks)
    for n in 10000 100000; do
        xlsx="$work/argenta-$n.xlsx"
        /usr/bin/python3 tests/import/workbooks.py bench "$xlsx" "$n"
        rm -rf "$work/instellingen-x$n"
        KASTREL_SETTINGS_DIR="$work/instellingen-x$n" XDG_RUNTIME_DIR="$work" \
            /usr/bin/time -f "$n workbook rows: %e s, peak %M KB" "$exe" \
            -e "sourcefile=$xlsx,targetfile=$work/argenta-$n.sta" > /dev/null
    done ;;
xls)
    echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
    printf "%8s  %10s  %10s  %6s  %12s  %12s\n" rows "xls s" "xlsx s" ratio "xls peak MB" "xlsx peak MB"
    for n in 30000 65535; do
        /usr/bin/python3 tests/import/workbooks.py bench "$work/argenta-$n.xls" "$n"
        /usr/bin/python3 tests/import/workbooks.py bench "$work/argenta-$n.xlsx" "$n"
        : > "$work/x"; : > "$work/y"; : > "$work/mx"; : > "$work/my"
        for ((r = 0; r < runs; r++)); do
            for kind in xls xlsx; do
                rm -rf "$work/inst" "$work/out.sta"
                read -r us kb < <(KASTREL_SETTINGS_DIR="$work/inst" XDG_RUNTIME_DIR="$work" \
                    timed "$exe" -e "sourcefile=$work/argenta-$n.$kind,targetfile=$work/out.sta")
                [ -s "$work/out.sta" ] || { echo "argenta-$n.$kind was not converted"; exit 1; }
                if [ "$kind" = xls ]; then echo "$us" >> "$work/x"; echo "$kb" >> "$work/mx"
                else echo "$us" >> "$work/y"; echo "$kb" >> "$work/my"; fi
            done
        done
        awk -v n="$n" -v x="$(median < "$work/x")" -v y="$(median < "$work/y")" -v mx="$(median < "$work/mx")" \
            -v my="$(median < "$work/my")" \
            'BEGIN { printf "%8d  %10.3f  %10.3f  %6.2f  %12.1f  %12.1f\n", n, x / 1e6, y / 1e6, x / y, mx / 1024, my / 1024 }'
    done
    echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)" ;;
versus)
    # versus <other kastrel>: this build and another one (a build of an earlier commit) side by side,
    # in turn within each of the RUNS rounds: 1 line on a fresh settings folder, and the 100000-line
    # ING file in every output type of $SOORTEN (default MT940 5 and CAMT.053 50).
    ander=${2:?"usage: $0 versus <kastrel of another build>"}
    [ -x "$ander" ] || { echo "$ander is no program"; exit 1; }
    soorten=${SOORTEN:-"5 50"}
    load
    ing 2 "$work/ing-2.csv"
    sed -n '1p;3p' "$work/ing-2.csv" > "$work/ing-1.csv"
    ing 100000 "$work/ing.csv"
    gevallen="1 $soorten"
    for g in $gevallen; do : > "$work/a-$g"; : > "$work/b-$g"; done
    for ((r = 0; r < runs; r++)); do
        for g in $gevallen; do
            for kant in a b; do
                prog=$exe; [ "$kant" = b ] && prog=$ander
                if [ "$g" = 1 ]; then
                    rm -rf "$work/inst" "$work/out"
                    KASTREL_SETTINGS_DIR="$work/inst" XDG_RUNTIME_DIR="$work" \
                        bare "$prog" -e "sourcefile=$work/ing-1.csv,targetfile=$work/out" >> "$work/$kant-$g"
                else
                    fresh "$work/inst" "$g"
                    rm -f "$work/out"
                    KASTREL_SETTINGS_DIR="$work/inst" XDG_RUNTIME_DIR="$work" \
                        bare "$prog" -e "sourcefile=$work/ing.csv,targetfile=$work/out" >> "$work/$kant-$g"
                fi
            done
        done
    done
    printf "%-16s  %10s  %10s  %6s\n" run "this s" "other s" ratio
    for g in $gevallen; do
        naam="1 line"; [ "$g" = 1 ] || naam="100000, type $g"
        awk -v n="$naam" -v a="$(median < "$work/a-$g")" -v b="$(median < "$work/b-$g")" \
            'BEGIN { printf "%-16s  %10.3f  %10.3f  %6.2f\n", n, a / 1e6, b / 1e6, a / b }'
    done
    load ;;
instructions)
    regels=${REGELS:-20000}
    command -v valgrind > /dev/null || { echo "install valgrind first (apt-get install valgrind)"; exit 1; }
    command -v faketime > /dev/null || { echo "install faketime first"; exit 1; }
    kop
    echo "$regels lines, types $soortenAB"
    load
    ing "$regels" "$work/ing.csv"
    rabo "$regels" "$work/rabo.csv"
    for soort in $soortenAB; do instructies "$soort"; done
    load
    exit $status ;;
pairs)
    runs=${RUNS:-9}
    regels=${REGELS:-100000}
    command -v faketime > /dev/null || { echo "install faketime first"; exit 1; }
    kop
    echo "$runs pairs, $regels ING lines, types $soortenAB"
    for soort in $soortenAB; do paren "$soort" "$regels"; done
    exit $status ;;
sidebyside)
    # Both of the above for every type of $SOORTEN (default 5, 50 and 91) on $REGELS lines (default
    # 20000): the instructions first, then the pairs of wall and user time, in one invocation.
    runs=${RUNS:-9}
    regels=${REGELS:-20000}
    command -v valgrind > /dev/null || { echo "install valgrind first (apt-get install valgrind)"; exit 1; }
    command -v faketime > /dev/null || { echo "install faketime first"; exit 1; }
    kop
    echo "$regels lines, types $soortenAB; instructions (callgrind), then $runs pairs of runs per type"
    load
    ing "$regels" "$work/ing.csv"
    rabo "$regels" "$work/rabo.csv"
    for soort in $soortenAB; do instructies "$soort"; done
    for soort in $soortenAB; do paren "$soort" "$regels"; done
    exit $status ;;
*) echo "usage: $0 [time|types|reference|compare|workbooks|xls|versus <other kastrel>|pairs [<commit>]|instructions [<commit>]|sidebyside [<commit>]]"; exit 2 ;;
esac
