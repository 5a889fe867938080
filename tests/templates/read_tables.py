"""Prints what dbfread sees in each table given on the command line:

    TABLE <version byte> <records> <valid date 0/1> <memo file name or -> <encoding>
    FIELD <name> <type> <length> <decimals>
"""
import os
import sys

import dbfread

for path in sys.argv[1:]:
    table = dbfread.DBF(path, load=True)
    memo = os.path.basename(table.memofilename) if table.memofilename else '-'
    # The encoding dbfread takes when it is given none: from the header's mark.
    print('TABLE', table.header.dbversion, len(table.records),
          int(table.date is not None), memo, table.encoding)
    for f in table.fields:
        print('FIELD', f.name, f.type, f.length, f.decimal_count)
