#!/bin/sh
# OFX check with libofx's ofxdump.
# usage: ofx-judge.sh FILE [EXPECTED_TRANSACTIONS]
# Prints "ofxdump exit=E transactions=N errors=K" and the first errors; exit 0 only when ofxdump
# exits 0, reports no "LibOFX ERROR" and (when given) finds that many transactions.
f="$1"
want="$2"
work=$(mktemp -d) || exit 125
trap 'rm -rf "$work"' EXIT
ofxdump "$f" >"$work/out" 2>"$work/err" </dev/null
rc=$?
n=$(grep -c 'ofx_proc_transaction()' "$work/out")
errs=$(grep -c 'LibOFX ERROR' "$work/err")
echo "ofxdump exit=$rc transactions=$n errors=$errs"
grep 'LibOFX ERROR' "$work/err" | head -n 5
[ "$rc" -eq 0 ] && [ "$errs" -eq 0 ] && { [ -z "$want" ] || [ "$n" -eq "$want" ]; }
