#!/bin/sh
# OFX check with libofx's ofxdump.
# usage: ofx-judge.sh FILE [EXPECTED_TRANSACTIONS]
# Prints "ofxdump exit=E transactions=N errors=K", then what ofxdump read ("balance=" the ledger
# balance; per transaction "tx" and its "amount=", "fitid=", "name=" and "memo=") and the first
# errors; exit 0 only when ofxdump exits 0, reports no "LibOFX ERROR" and (when given) finds that
# many transactions.
f="$1"
want="$2"
work=$(mktemp -d) || exit 125
trap 'rm -rf "$work"' EXIT
ofxdump "$f" >"$work/out" 2>"$work/err" </dev/null
rc=$?
n=$(grep -c 'ofx_proc_transaction()' "$work/out")
errs=$(grep -c 'LibOFX ERROR' "$work/err")
echo "ofxdump exit=$rc transactions=$n errors=$errs"
sed -n -e 's/^ *Ledger balance: /balance=/p' -e 's/^ofx_proc_transaction():.*/tx/p' \
    -e 's/^ *Total money amount: /amount=/p' -e "s/^ *Financial institution's ID for this transaction: /fitid=/p" \
    -e 's/^ *Name of payee or transaction description: /name=/p' \
    -e 's/^ *Extra transaction information (memo): /memo=/p' "$work/out"
grep 'LibOFX ERROR' "$work/err" | head -n 5
[ "$rc" -eq 0 ] && [ "$errs" -eq 0 ] && { [ -z "$want" ] || [ "$n" -eq "$want" ]; }
