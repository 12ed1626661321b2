#!/bin/sh
# CAMT.053 check with xmllint against the ISO schema that the document's namespace names.
# usage: camt-judge.sh FILE
# Prints "schema=<name>" and xmllint's messages; exit 0 valid, 3 not valid, 1 not well-formed,
# 4 a namespace for which no schema is here.
here=$(dirname "$0")
f="$1"
ns=$(grep -o -m1 'urn:iso:std:iso:20022:tech:xsd:camt\.053\.001\.[0-9][0-9]' "$f" | head -n1)
schema="${ns##*:}"
if [ -z "$ns" ] || [ ! -f "$here/xsd/$schema.xsd" ]; then
    echo "schema=none namespace=${ns:-missing}"
    exit 4
fi
echo "schema=$schema"
xmllint --noout --nonet --schema "$here/xsd/$schema.xsd" "$f" 2>&1
