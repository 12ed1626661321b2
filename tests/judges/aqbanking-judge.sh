#!/bin/sh
# MT940 read by aqbanking's SWIFT importer, in a configuration folder of its own that is thrown away.
# usage: aqbanking-judge.sh FILE
# Exit status of the import; its messages go to stderr, the transactions it read (listtrans, one
# tab-separated line each, date first) to stdout.
f="$1"
work=$(mktemp -d) || exit 125
trap 'rm -rf "$work"' EXIT
aqbanking-cli -D "$work/cfg" import --importer=swift --profile=SWIFT-MT940 -f "$f" -c "$work/ctx" \
    </dev/null >"$work/out" 2>&1
rc=$?
cat "$work/out" >&2
[ "$rc" -eq 0 ] || exit "$rc"
aqbanking-cli -D "$work/cfg" listtrans -c "$work/ctx" </dev/null 2>>/dev/stderr
