"""Prints what dbfread sees in each table given on the command line:

    TABLE <version byte> <records> <valid date 0/1> <memo file name or ->
    FIELD <name> <type> <length> <decimals>
"""
import os
import sys

import dbfread

for path in sys.argv[1:]:
    table = dbfread.DBF(path, load=True)
    memo = os.path.basename(table.memofilename) if table.memofilename else '-'
    print('TABLE', table.header.dbversion, len(table.records),
          int(table.date is not None), memo)
    for f in table.fields:
        print('FIELD', f.name, f.type, f.length, f.decimal_count)
