#!/usr/bin/env bash
# A batch conversion with a fault injected by strace at every fdatasync, fsync, rename, write and
# unlink of a run: each call in turn fails with the errors that fit it, or the process is killed
# there. Each such run is followed by two normal runs (to another target, then to the same one).
# Afterwards, for every case:
#   - no statement number is published twice;
#   - no published statement is replaced by an older one;
#   - no committed statement is lost (it is in place, or kept under a name the program told);
#   - exit 4 leaves the next number and the stored account as they were;
#   - nothing outside the pending form (and the run's own target and settings files) is renamed or
#     removed, and a user's files beside the target keep every byte.
# With KASTREL_FAULT_PLACED=1 the target holds statement 50, which a start put there after it had
# waited (exit 7): the faulted run moves it out of the target under its own name and records that in
# its commit, and statement 50 must never be lost either. With KASTREL_FAULT_PLACED=2 statement 50
# still waits: the faulted run's start puts it in place and records that, then the run moves it.
# Usage: injected-faults.sh <kastrel> <bank file>. Exit 77 (skipped) without strace or sqlcipher.
set -u
geplaatst=${KASTREL_FAULT_PLACED:-0}

kastrel=$1
bron=$2
command -v strace >/dev/null 2>&1 || { echo "strace is missing: skipped"; exit 77; }
command -v sqlcipher >/dev/null 2>&1 || { echo "sqlcipher is missing: skipped"; exit 77; }
# strace must be able to trace here (a container may forbid ptrace).
strace -f -qq -o /dev/null true 2>/dev/null || { echo "strace cannot trace here: skipped"; exit 77; }

# A memory file system where there is one: the syncs then cost nothing, and the faults are the same.
werk=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$werk"' EXIT
mislukt=0
gevallen=0
faal() {
    echo "FAIL [$geval]: $*"
    mislukt=$((mislukt + 1))
}

# The calls that fail in turn; KASTREL_FAULT_CALLS may name others of those below (the database's
# pwrite64, say).
read -ra calls <<<"${KASTREL_FAULT_CALLS:-fdatasync fsync rename renameat renameat2 write unlink unlinkat}"
errors_for() {
    case $1 in
        fdatasync | fsync | pread64 | close) echo EIO ;;
        write | pwrite64 | ftruncate) echo ENOSPC EIO ;;
        rename*) echo EXDEV EACCES ;;
        unlink*) echo EACCES EIO ;;
        openat) echo EACCES ENOSPC ;;
    esac
}

# One run on the case folder $map: sets rc, out and err.
run() {
    local doel=$1
    shift
    local args=(-e "sourcefile=$bron,targetfile=$doel")
    # The leak checker of a sanitizer build cannot run under ptrace.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
        KASTREL_SETTINGS_DIR=$map/instellingen XDG_RUNTIME_DIR=$map/run HOME=$map/home \
        "$@" "$kastrel" "${args[@]}" >"$map/out" 2>"$map/err"
    rc=$?
}

sql() {
    local sleutel
    sleutel=$(tr -d '\n' <"$map/instellingen/main.key")
    printf '%s\n' "PRAGMA key = \"x'$sleutel'\";" "PRAGMA cipher_page_size = 1024;" "PRAGMA kdf_iter = 64000;" \
        "PRAGMA cipher_use_hmac = ON;" "$1" |
        sqlcipher -batch -noheader "$map/instellingen/main.sqlite" 2>/dev/null | grep -v '^ok$'
}
# The next number and the stored account's balance, as "<number> <balance>".
stand() { sql "SELECT (SELECT Info FROM Algemeen WHERE Tag = 'AFSCHRNR') || ' ' || (SELECT Saldo FROM Bankrekening);"; }
# The locks are not what this script checks: a lock file that a killed run left is removed before
# the next run, so that its outcome is that of the publishing alone.
ontgrendel() { rm -f "$map/run/Kastrel.lock" "$map/instellingen/kastrel.lock"; }
# The statement number of an MT940 file, "" when it holds none.
nummer() { [ -f "$1" ] && sed -n 's/^:28C:0*\([0-9][0-9]*\).*/\1/p' "$1" | head -1; }

# The start state of every case: settings made by a first run, numbering from 50, the target holding
# an earlier statement, and files of the user's own beside it.
map=$werk/sjabloon
mkdir -p "$map/run" "$map/home" "$map/uit"
chmod 700 "$map/run"
run "$map/uit/eerste.sta"
[ "$rc" -eq 0 ] || { echo "the first run failed ($rc): $(cat "$map/err")"; exit 1; }
rm -f "$map/uit/eerste.sta"
sql "DELETE FROM Algemeen WHERE Tag IN ('AFSCHRNR', 'AFSCHRNRTYPE'); INSERT INTO Algemeen (Tag, Info) VALUES ('AFSCHRNRTYPE', 'A'), ('AFSCHRNR', '50');"
read -r n0 saldo0 <<<"$(stand)"
[ "$n0" = 50 ] || { echo "the settings database cannot be edited with sqlcipher: skipped"; exit 77; }
# What one statement moves the account by.
totaal=$saldo0
printf 'het vorige afschrift\r\n' >"$map/uit/afschrift.sta"
printf 'mijn eigen bestand\r\n' >"$map/uit/mijn.sta"
printf 'lijkt wachtend\r\n' >"$map/uit/.afschrift.sta.zz.pending"
eerste=50  # the number of the faulted run's statement
# Statement 50 committed and left waiting (its rename fails), then put in place by the start of a run
# that ends with 3 (an empty file). Made in each case's own folder: a record names its folder.
: >"$werk/leeg.csv"
maak_geplaatst() {
    run "$map/uit/afschrift.sta" strace -f -qq -o /dev/null -e trace=rename -e inject=rename:error=EXDEV:when="$plaats"
    [ "$rc" -eq 7 ] || { echo "the waiting statement was not made ($rc): $(cat "$map/err")"; return 1; }
    ontgrendel
    [ "$geplaatst" = 2 ] && return 0
    local bron_was=$bron
    bron=$werk/leeg.csv
    run "$map/uit/afschrift.sta"
    bron=$bron_was
    ontgrendel
    [ "$rc" -eq 3 ] && [ "$(nummer "$map/uit/afschrift.sta")" = 50 ] ||
        { echo "the start did not place statement 50 ($rc): $(cat "$map/err")"; return 1; }
}
if [ "$geplaatst" != 0 ]; then
    # Which rename puts the statement in place: counted on a copy.
    map=$werk/proef
    cp -a "$werk/sjabloon" "$map"
    run "$map/uit/afschrift.sta" strace -f -qq -o "$werk/proef.log" -e trace=rename
    plaats=$(grep -v resumed "$werk/proef.log" | grep -n 'rename(".*\.pending", ".*/uit/afschrift\.sta")' | cut -d: -f1)
    rm -rf "$map"
    map=$werk/sjabloon
    [ -n "$plaats" ] || { echo "no rename of the statement to its target"; exit 1; }
    eerste=51
fi
oud=$(sha256sum <"$map/uit/afschrift.sta")
eigen=$(cd "$map/uit" && sha256sum mijn.sta .afschrift.sta.zz.pending)

# The calls of one clean run. strace counts each call per process; "when=N" names the N-th. The
# program's own calls are the cases. A sanitizer runtime also writes to pipes of its own, to test
# whether memory can be read, and dies (with exit 0) when such a write fails otherwise than with
# EFAULT: its calls on pipes keep their place in the count but are no case (a batch run opens no
# pipe). The run is the same up to the injected call, so the N-th call there is the N-th call of the
# clean run.
map=$werk/telling
cp -a "$werk/sjabloon" "$map"
if [ "$geplaatst" != 0 ]; then maak_geplaatst || exit 1; fi
run "$map/uit/afschrift.sta" strace -f -qq -y -o "$werk/telling.log" -e trace="$(IFS=,; echo "${calls[*]}")"
[ "$rc" -eq 0 ] || { echo "the counted run failed ($rc)"; exit 1; }
declare -A plekken
for c in "${calls[@]}"; do
    plekken[$c]=$(grep -v resumed "$werk/telling.log" | awk -v c="$c" '
        $2 ~ "^" c "\\(" { n[$1]++; if ($2 !~ "^" c "\\([0-9]+<pipe:") print n[$1] }' | sort -nu | tr '\n' ' ')
done
echo "calls of one run: $(for c in "${calls[@]}"; do printf '%s=%s ' "$c" "$(wc -w <<<"${plekken[$c]}")"; done)"
if [ "$geplaatst" != 0 ] && ! grep -qE 'rename.*afschrift\.sta", .*afschrift\.ouder-[0-9a-f]{16}\.sta"' "$werk/telling.log"; then
    echo "the counted run did not move statement 50 out of its target"
    exit 1
fi

# What a run renamed or removed outside the pending form and its own files.
vreemd() {
    grep -E '(rename|renameat2?|unlink|unlinkat)\(' "$1" | grep -oE '"[^"]*"' | tr -d '"' | while read -r pad; do
        case $pad in
            "$map"/instellingen/* | "$map"/run/* | "$map"/home/*) ;;
            "$map"/uit/afschrift.sta | "$map"/uit/elders.sta) ;;
            "$map"/uit/.afschrift.sta.????????????????.pending | "$map"/uit/.elders.sta.????????????????.pending) ;;
            "$map"/uit/afschrift.ouder-????????????????.sta) ;;
            "$map"/uit/.elders.sta.* | "$map"/uit/.afschrift.sta.*) [[ $pad =~ \.[0-9a-f]{16}\.pending$ ]] || echo "$pad" ;;
            *) echo "$pad" ;;
        esac
    done
}

check_case() {
    local injectie=$1
    geval=$injectie
    map=$werk/geval$2
    cp -a "$werk/sjabloon" "$map"
    # What the target may hold after a run that committed nothing: what it held, or (with 50
    # waiting) statement 50 put there by the start.
    local oud=$oud oud50=$oud saldo0=$saldo0 n0
    if [ "$geplaatst" != 0 ]; then
        maak_geplaatst || { faal "the case could not be set up"; return; }
        oud=$(sha256sum <"$map/uit/afschrift.sta")
        oud50=$oud
        if [ "$geplaatst" = 2 ]; then
            oud50=$(sha256sum <"$(ls -d "$map"/uit/.afschrift.sta.????????????????.pending)")
        fi
        read -r n0 saldo0 <<<"$(stand)"
    fi
    run "$map/uit/afschrift.sta" strace -f -qq -y -o "$map/strace.log" -e trace="$(IFS=,; echo "${calls[*]}")" \
        -e inject="$injectie"
    local rc1=$rc n1 s1 p1
    # The fault must have met the program's own call.
    local geraakt
    geraakt=$(awk '/\(INJECTED\)/ { print; exit } /\+\+\+ killed by SIGKILL/ { print last[$1]; exit }
        { last[$1] = $0 }' "$map/strace.log")
    if [ -z "$geraakt" ]; then
        faal "no call was hit"
    elif [[ $geraakt == *"<pipe:"* ]]; then
        faal "the fault hit a call of the sanitizer runtime: $geraakt"
    fi
    ontgrendel
    read -r n1 s1 <<<"$(stand)"
    p1=$(nummer "$map/uit/afschrift.sta")
    local buiten
    buiten=$(vreemd "$map/strace.log")
    [ -z "$buiten" ] || faal "renamed or removed outside its own files: $buiten"
    case $rc1 in
        0)
            [ "$p1" = $eerste ] || faal "exit 0 without statement $eerste in place (found '$p1')"
            [ "$n1" = $((eerste + 1)) ] || faal "exit 0 but the next number is $n1"
            ;;
        4 | 6)
            [ "$n1" = $eerste ] || faal "exit $rc1 but the next number moved to $n1"
            [ "$s1" = "$saldo0" ] || faal "exit $rc1 but the account changed ($saldo0 -> $s1)"
            local t1
            t1=$(sha256sum <"$map/uit/afschrift.sta")
            [ "$t1" = "$oud" ] || [ "$t1" = "$oud50" ] || faal "exit $rc1 but the target changed"
            ;;
        7)
            [ "$n1" = $((eerste + 1)) ] || faal "exit 7 but the next number is $n1"
            local w
            w=$(ls -a "$map/uit" | grep -E '^\.afschrift\.sta\.[0-9a-f]{16}\.pending$')
            [ -n "$w" ] && grep -q "$w" "$map/err" || faal "exit 7 without naming a waiting file"
            ;;
    esac
    local vastgelegd=0
    [ "$n1" = $((eerste + 1)) ] && vastgelegd=1
    # Statement 50 that the start placed stands under the target or under a name of its own.
    bewaard50() {
        local f
        for f in "$map"/uit/afschrift.ouder-*.sta; do [ "$(nummer "$f")" = 50 ] && return 0; done
        return 1
    }
    wacht50() {
        local f
        for f in "$map"/uit/.afschrift.sta.????????????????.pending; do [ "$(nummer "$f")" = 50 ] && return 0; done
        return 1
    }
    if [ "$geplaatst" != 0 ] && [ "$(nummer "$map/uit/afschrift.sta")" != 50 ] && ! bewaard50 && ! wacht50; then
        faal "the placed statement 50 is lost after the faulted run"
    fi

    # A normal run to another target: it finishes what the fault left.
    run "$map/uit/elders.sta" strace -f -qq -o "$map/strace2.log" -e trace="$(IFS=,; echo "${calls[*]}")"
    [ "$rc" -eq 0 ] || faal "the next run failed with $rc: $(head -c 400 "$map/err")"
    buiten=$(vreemd "$map/strace2.log")
    [ -z "$buiten" ] || faal "the next run renamed or removed outside its own files: $buiten"
    local p2 p1na
    p2=$(nummer "$map/uit/elders.sta")
    p1na=$(nummer "$map/uit/afschrift.sta")
    [ "$p2" = $((eerste + vastgelegd)) ] || faal "the next run published $p2 (committed before: $vastgelegd)"
    if [ "$geplaatst" != 0 ] && [ "$p1na" != 50 ] && ! bewaard50; then faal "the placed statement 50 is lost"; fi
    if [ $vastgelegd = 1 ]; then
        local bewaard=""
        for f in "$map"/uit/afschrift.ouder-*.sta; do [ -f "$f" ] && bewaard="$bewaard $(nummer "$f")"; done
        [ "$p1na" = $eerste ] || [[ " $bewaard " == *" $eerste "* ]] || faal "committed statement $eerste is lost"
    else
        local t2
        t2=$(sha256sum <"$map/uit/afschrift.sta")
        [ "$t2" = "$oud" ] || [ "$t2" = "$oud50" ] || faal "a statement that was never committed stands"
    fi
    if ls -a "$map/uit" | grep -q '\.[0-9a-f]\{16\}\.pending$'; then faal "a pending file is left"; fi

    # A normal run to the first target: the statement it reports stays there.
    run "$map/uit/afschrift.sta"
    [ "$rc" -eq 0 ] || faal "the third run failed with $rc"
    local p3
    p3=$(nummer "$map/uit/afschrift.sta")
    [ "$p3" = $((eerste + 1 + vastgelegd)) ] || faal "the third run's target holds $p3, not $((eerste + 1 + vastgelegd))"
    if [ "$geplaatst" != 0 ] && ! bewaard50; then faal "the placed statement 50 is not under a name of its own at the end"; fi
    [ "$(nummer "$map/uit/elders.sta")" = "$p2" ] || faal "the second run's statement was replaced"
    local n3 s3
    read -r n3 s3 <<<"$(stand)"
    [ "$n3" = $((eerste + 2 + vastgelegd)) ] || faal "the next number is $n3 at the end"
    # Each committed statement moved the account once by the file's total.
    awk -v a="$saldo0" -v t="$totaal" -v b="$s3" -v k=$((2 + vastgelegd)) 'BEGIN { d = a + k * t - b; exit !(d < 0.005 && d > -0.005) }' ||
        faal "the account is $s3 after $((2 + vastgelegd)) statements from $saldo0"
    # Every published number once.
    local alle
    alle=$(for f in "$map"/uit/*.sta; do nummer "$f"; done | grep . | sort | uniq -d)
    [ -z "$alle" ] || faal "numbers published twice: $alle"
    [ "$(cd "$map/uit" && sha256sum mijn.sta .afschrift.sta.zz.pending)" = "$eigen" ] || faal "a user's file changed"
    rm -rf "$map"
}

# Three cases at a time, each in a folder of its own.
begin=$(date +%s)
for c in "${calls[@]}"; do
    for n in ${plekken[$c]}; do
        for i in $(errors_for "$c") KILL; do
            if [ "$i" = KILL ]; then injectie="$c:signal=KILL:when=$n"; else injectie="$c:error=$i:when=$n"; fi
            gevallen=$((gevallen + 1))
            (check_case "$injectie" "$gevallen" >"$werk/uitslag$gevallen" 2>/dev/null) &
            while [ "$(jobs -rp | wc -l)" -ge 3 ]; do wait -n; done
        done
    done
done
wait
cat "$werk"/uitslag*
mislukt=$(cat "$werk"/uitslag* | grep -c '^FAIL')
echo "$gevallen cases in $(($(date +%s) - begin)) s, $mislukt failures"
[ "$mislukt" -eq 0 ]
