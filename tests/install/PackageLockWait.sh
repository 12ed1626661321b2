#!/usr/bin/env bash
# tools/install-deps.sh while another install holds the package lock: it waits and then installs, or
# gives up with apt-get's exit code once its time is up. The script runs whole, but against fakes of
# apt-get, dpkg-query, locale and localedef and a lock file of its own: nothing is installed.
set -uo pipefail
script="$1"
work=$(mktemp -d)
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/bin"
lock="$work/lock-frontend"
: >"$lock"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# apt-get as it behaves at a taken lock: "install" waits up to DPkg::Lock::Timeout seconds for it,
# saying so; "update" (whose lock of the package lists it does not wait for) fails at once. Every call
# is logged with its arguments and its outcome.
cat >"$work/bin/apt-get" <<EOF
#!/usr/bin/env python3
import fcntl, os, sys, time
args = sys.argv[1:]
timeout = 0
for i, a in enumerate(args):
    if a == "-o" and i + 1 < len(args) and args[i + 1].startswith("DPkg::Lock::Timeout="):
        timeout = int(args[i + 1].split("=", 1)[1])
command = next((a for a in args if not a.startswith("-") and "::" not in a), "")
fd = os.open("$lock", os.O_RDWR)
deadline = time.monotonic() + (timeout if command == "install" else 0)
while True:
    try:
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        break
    except OSError:
        if time.monotonic() >= deadline:
            with open("$work/log", "a") as log:
                log.write("locked " + " ".join(args) + "\n")
            print("E: Could not get lock $lock. It is held by process 4242 (apt-get)", file=sys.stderr)
            sys.exit(100)
        print("Waiting for cache lock: Could not get lock $lock", file=sys.stderr)
        time.sleep(0.5)
with open("$work/log", "a") as log:
    log.write("ran " + " ".join(args) + "\n")
EOF
# One package of the list is missing; every locale is there.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
[ "${@: -1}" = "xdotool" ] && exit 1
printf 'install ok installed'
EOF
printf '#!/bin/sh\nprintf "nl_NL.utf8\\nen_GB.utf8\\nde_DE.utf8\\nfr_FR.utf8\\n"\n' >"$work/bin/locale"
printf '#!/bin/sh\necho "localedef $*" >>"%s/log"\n' "$work" >"$work/bin/localedef"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
printf "#!/bin/sh\n" >"$work/bin/node"
printf "#!/bin/sh\n" >"$work/bin/npm"
chmod +x "$work/bin/"*

# Holds the lock the way dpkg takes it (an fcntl lock) until it is killed.
hold() {
    python3 -c 'import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX)
open(sys.argv[1] + ".held", "w").close()
time.sleep(3600)' "$lock" &
    holder=$!
    while [ ! -e "$lock.held" ]; do sleep 0.05; done
    rm -f "$lock.held"
}

release() {
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
    holder=""
}

start() {  # wait seconds: runs the script in the background
    : >"$work/log"
    PATH="$work/bin:$PATH" KASTREL_APT_LOCK_WAIT="$1" KASTREL_APT_RETRY_PAUSE=1 bash "$script" >"$work/out" 2>&1 &
    script_pid=$!
}

finish() {  # sets rc and out
    wait "$script_pid"
    rc=$?
    out=$(cat "$work/out")
}

# Until the log holds a line that matches, at most two minutes (a loaded machine starts slowly).
await() {
    for _ in $(seq 1200); do
        grep -q "$1" "$work/log" && return 0
        sleep 0.1
    done
    return 1
}

# The lock is taken when the script starts and given free only after apt-get found it taken: the
# script says it waits, tries again and then installs, with the time that is left.
hold
start 600
await "^locked .*update" || fail "held: apt-get never met the lock: $(cat "$work/log")"
sleep 2
release
finish
[ "$rc" -eq 0 ] || fail "held: exit $rc, expected 0; output: $out"
grep -q "another install holds the package lock; waiting up to 600 s" <<<"$out" ||
    fail "held: the wait is not told; output: $out"
grep -q "^ran -o DPkg::Lock::Timeout=[0-9]* update -qq$" "$work/log" ||
    fail "held: the update did not run once the lock was free: $(cat "$work/log")"
grep -q "^ran -o DPkg::Lock::Timeout=[1-9][0-9]* install -y -qq --no-install-recommends xdotool$" "$work/log" ||
    fail "held: the install did not run with the time left: $(cat "$work/log")"

# Held longer than the script waits: it gives up with apt-get's exit code, installs nothing and says
# why.
hold
start 3
finish
release
[ "$rc" -eq 100 ] || fail "held too long: exit $rc, expected 100; output: $out"
grep -q "the package lock stayed taken for 3 s" <<<"$out" || fail "held too long: no reason given; output: $out"
grep -q "^ran" "$work/log" && fail "held too long: apt-get ran: $(cat "$work/log")"

# No lock taken: one call each, no word of waiting.
start 600
finish
[ "$rc" -eq 0 ] || fail "free: exit $rc; output: $out"
[ "$(grep -c . "$work/log")" -eq 2 ] || fail "free: expected two calls: $(cat "$work/log")"
grep -q "waiting" <<<"$out" && fail "free: told of a wait; output: $out"

# Another failure of apt-get is not waited out.
printf '#!/bin/sh\necho "ran $*" >>"%s/log"\necho "E: Unable to locate package xdotool" >&2\nexit 100\n' "$work" >"$work/bin/apt-get"
start 600
finish
[ "$rc" -eq 100 ] || fail "other error: exit $rc, expected 100"
[ "$(grep -c . "$work/log")" -eq 1 ] || fail "other error: tried again: $(cat "$work/log")"

exit $((failures > 0))
