#!/usr/bin/env bash
# Times a whole batch conversion (start-up included) of generated ING exports of 10000 and 100000
# lines, and of Argenta workbooks (.xlsx) of as many rows, to MT940 with the real program, and
# reports the peak memory. Run after a build in build/; the workbooks need Debian's python3-openpyxl.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/app/kastrel
[ -x "$exe" ] || { echo "build the program first (cmake --build build --target kastrel)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for n in 10000 100000; do
    csv="$work/ing-$n.csv"
    awk -v n="$n" 'BEGIN {
        printf "\"Datum\",\"Naam / Omschrijving\",\"Rekening\",\"Tegenrekening\",\"Code\",\"Af Bij\",\"Bedrag (EUR)\",\"MutatieSoort\",\"Mededelingen\"\r\n";
        for (i = 0; i < n; i++) {
            d = sprintf("2024%02d%02d", 1 + (i % 12), 1 + (i % 28));
            printf "\"%s\",\"Tegenpartij %d\",\"NL91ABNA0417164300\",\"NL02RABO0123456789\",\"GT\",\"%s\",\"%d,%02d\",\"Online bankieren\",\"Factuur %d omschrijving van de betaling\"\r\n",
                d, i, (i % 3 ? "Af" : "Bij"), i % 5000, i % 100, i;
        }
    }' > "$csv"
    rm -rf "$work/instellingen-$n"
    KASTREL_SETTINGS_DIR="$work/instellingen-$n" XDG_RUNTIME_DIR="$work" \
        /usr/bin/time -f "$n lines: %e s, peak %M KB" "$exe" \
        -e "sourcefile=$csv,targetfile=$work/ing-$n.sta" > /dev/null
done

# The same for a generated Argenta workbook export (.xlsx) of 10000 and 100000 rows.
for n in 10000 100000; do
    xlsx="$work/argenta-$n.xlsx"
    /usr/bin/python3 tests/import/workbooks.py bench "$xlsx" "$n"
    rm -rf "$work/instellingen-x$n"
    KASTREL_SETTINGS_DIR="$work/instellingen-x$n" XDG_RUNTIME_DIR="$work" \
        /usr/bin/time -f "$n workbook rows: %e s, peak %M KB" "$exe" \
        -e "sourcefile=$xlsx,targetfile=$work/argenta-$n.sta" > /dev/null
done
