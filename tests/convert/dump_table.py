"""Prints what Debian's dbfread sees in a table, for the conversion tests:

    dump_table.py TABLE.DBF [raw]

First "FIELDS" and the field names, then one line per record: P (present) or
D (deleted), then the values; present records first, then deleted ones, each in
file order. Items are parted by TAB. Texts are shown in UTF-8 with bytes below 32
and '\\' as \\xNN; numbers as dbfread gives them (floats to 6 places); dates
as YYYY-MM-DD; a missing value as None. With "raw" every value is the field's
bytes in hex, as the data file holds them.
"""
import datetime
import sys

import dbfread

sys.stdout.reconfigure(encoding='utf-8')
raw = len(sys.argv) > 2 and sys.argv[2] == 'raw'
table = dbfread.DBF(sys.argv[1], encoding='cp1250', load=True, raw=raw)


def text(v):
    if v is None:
        return 'None'
    if isinstance(v, bytes):
        return v.hex()
    if isinstance(v, bool):
        return str(v)
    if isinstance(v, float):
        return repr(round(v, 6))
    if isinstance(v, (int, datetime.date)):
        return str(v)
    return ''.join(c if ord(c) >= 32 and c != '\\' else '\\x%02x' % ord(c) for c in v)


print('\t'.join(['FIELDS'] + table.field_names))
for mark, records in (('P', table.records), ('D', table.deleted)):
    for r in records:
        print('\t'.join([mark] + [text(v) for v in r.values()]))
