# CODA check with the febelfin-coda reader (Debian python3-febelfin-coda), which checks the balances,
# the trailer's totals and record count, and the dates.
# usage: python3 coda-judge.py FILE
# One OK line per statement; exit 0 read, 1 refused (ERROR line), 2 no statement.
import sys

from coda import CODA

try:
    statements = CODA(sys.argv[1]).statements
    if not statements:
        print('NO STATEMENTS')
        sys.exit(2)
    for s in statements:
        if s.new_balance is None or s.number_records is None:
            print('ERROR: statement without new balance or trailer')
            sys.exit(1)
        print(f'OK acct={s.account} ccy={s.account_currency} old={s.old_balance:f} new={s.new_balance:f} '
              f'moves={len(s.moves)} records={s.number_records} '
              f'credit={s.total_credit:f} debit={s.total_debit:f}')
except SystemExit:
    raise
except Exception as e:
    print(f'ERROR: {type(e).__name__}: {e}')
    sys.exit(1)
