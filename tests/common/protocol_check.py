"""Independent looks at a run's transfer protocol and at the tables it speaks of,
for the protocol tests (items parted by TAB, texts in UTF-8):

    protocol_check.py page PROTOKOL.html
        Checks the page with Python's HTML parser: every element closed in order,
        no script, nothing from outside (no src, href, <link>, url(), @import), a
        Czech page in UTF-8 with an A4 print style. Then prints what it shows:
          FACT name value              the run's facts
          TABLE name outcome           the overview, one line per table
          TOTAL table field what old new explained agrees
          UNFIT table record field old stored
        A failed check prints "BAD what" and exits with 1.

    protocol_check.py dbf TABLE.DBF
        Debian's dbfread over a table, its fields' bytes as the file holds them:
          RECORDS count deleted
          NUMBER field count sum       values that are not blank, the exact sum of those
                                       that read as numbers
          DATE field count first last  dates as day.month.year

    protocol_check.py pascal KIND DUMP [keep-deleted]
        The old side as the Free Pascal reader (OldFilesReader) printed the old
        file KIND (HISTORY or NADRESY) into DUMP: the records a run converts, each
        real rounded to its field's decimals (ties away from zero):
          RECORDS count deleted
          NUMBER field count sum
          DATE field count first last
"""
import datetime
import decimal
import html.parser
import struct
import sys

sys.stdout.reconfigure(encoding='utf-8')

VOID = {'meta', 'col', 'br', 'hr', 'img', 'input', 'link', 'wbr', 'area', 'base', 'source'}


def czech_number(text):
    """ '28 893 955,40' (thin spaces between the groups) -> '28893955.40' """
    return text.replace('\u2009', '').replace('\xa0', '').replace(' ', '').replace(',', '.')


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.bad = []
        self.style = ''
        self.lang = None
        self.charset = None
        self.rows = []          # (table css, section heading, [cells])
        self.facts = []
        self.heading = ''
        self.cell = None
        self.row = None
        self.table_class = []
        self.text_of = None

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        for name, value in attrs:
            if name in ('src', 'href', 'action', 'srcset') or name.startswith('on'):
                self.bad.append('attribute %s=%s on <%s>' % (name, value, tag))
        if tag in ('script', 'link', 'iframe', 'object', 'embed', 'img'):
            self.bad.append('element <%s>' % tag)
        if tag == 'html':
            self.lang = attributes.get('lang')
        if tag == 'meta' and 'charset' in attributes:
            self.charset = attributes['charset'].lower()
        if tag not in VOID:
            self.stack.append(tag)
        if tag == 'table':
            self.table_class.append(attributes.get('class', ''))
        if tag == 'tr':
            self.row = []
        if tag in ('td', 'th'):
            self.cell = ''
        if tag == 'h2':
            self.text_of = 'h2'
            self.heading = ''

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1] != tag:
            self.bad.append('</%s> closes <%s>' % (tag, self.stack[-1] if self.stack else 'nothing'))
            return
        self.stack.pop()
        if tag in ('td', 'th') and self.row is not None:
            self.row.append(self.cell)
            self.cell = None
        if tag == 'tr' and self.row is not None:
            self.rows.append((self.table_class[-1] if self.table_class else '', self.heading, self.row))
            self.row = None
        if tag == 'table':
            self.table_class.pop()
        if tag == 'h2':
            self.text_of = None

    def handle_data(self, data):
        if self.stack and self.stack[-1] == 'style':
            self.style += data
        if self.cell is not None:
            self.cell += data
        if self.text_of == 'h2':
            self.heading += data


def page(path):
    raw = open(path, 'rb').read()
    text = raw.decode('utf-8')
    parser = Page()
    parser.feed(text)
    parser.close()
    bad = list(parser.bad)
    if not text.startswith('<!DOCTYPE html>'):
        bad.append('no doctype')
    if parser.stack:
        bad.append('left open: ' + ' '.join(parser.stack))
    if parser.lang != 'cs':
        bad.append('lang %s' % parser.lang)
    if parser.charset != 'utf-8':
        bad.append('charset %s' % parser.charset)
    style = parser.style.replace(' ', '')
    if '@page{size:A4' not in style:
        bad.append('no A4 print style')
    for outside in ('url(', '@import', 'http:', 'https:'):
        if outside in parser.style:
            bad.append('style takes %s' % outside)
    for problem in bad:
        print('BAD\t' + problem)
    for css, heading, cells in parser.rows:
        table = heading.split(' ')[1] if heading.startswith('Tabulka ') else ''
        if css == 'facts' and not table and len(cells) == 2:
            print('\t'.join(['FACT'] + cells))
        elif css == 'overview' and len(cells) == 5 and cells[0] != 'Tabulka':
            print('\t'.join(['TABLE', cells[0], cells[4]]))
        elif css == 'totals' and len(cells) == 6 and cells[0] != 'Pole':
            field, what, old, new, explained, agrees = cells
            print('\t'.join(['TOTAL', table, field, what, czech_number(old) if 'datum' not in what else old,
                             czech_number(new) if 'datum' not in what else new, czech_number(explained), agrees]))
        elif css == 'unfit' and len(cells) == 4 and cells[0] != 'Záznam ve starém souboru':
            print('\t'.join(['UNFIT', table, czech_number(cells[0]), cells[1], cells[2], cells[3]]))
    return 1 if bad else 0


def day(d):
    return '%d.%d.%d' % (d.day, d.month, d.year)


def print_totals(records, deleted, numbers, dates):
    print('RECORDS\t%d\t%d' % (records, deleted))
    for name, (count, total) in numbers.items():
        print('NUMBER\t%s\t%d\t%s' % (name, count, total))
    for name, days in dates.items():
        print('DATE\t%s\t%d\t%s\t%s' % (name, len(days), day(min(days)) if days else 'žádné',
                                         day(max(days)) if days else 'žádné'))


def dbf(path):
    import dbfread
    table = dbfread.DBF(path, raw=True, load=True)
    records = list(table.records) + list(table.deleted)
    numbers = {}
    dates = {}
    for field in table.fields:
        if field.type == 'N':
            count, total = 0, decimal.Decimal(0)
            for record in records:
                text = record[field.name].decode('ascii', 'replace').strip()
                if not text:
                    continue
                count += 1
                try:
                    total += decimal.Decimal(text)
                except decimal.InvalidOperation:
                    pass  # the '*' of a value that did not fit
            numbers[field.name] = (count, total.quantize(decimal.Decimal(1).scaleb(-field.decimal_count)))
        if field.type == 'D':
            days = []
            for record in records:
                text = record[field.name].decode('ascii', 'replace').strip()
                if text:
                    days.append(datetime.date(int(text[:4]), int(text[4:6]), int(text[6:])))
            dates[field.name] = days
    print_totals(len(records), len(table.deleted), numbers, dates)
    return 0


def real(bits):
    return decimal.Decimal(struct.unpack('<d', bytes.fromhex(bits)[::-1])[0])


def rounded(value, decimals):
    return value.quantize(decimal.Decimal(1).scaleb(-decimals), rounding=decimal.ROUND_HALF_UP)


def date_of(bits):
    """The day of a TDateTime: whole milliseconds first, the day part toward zero."""
    value = struct.unpack('<d', bytes.fromhex(bits)[::-1])[0]
    ms = round(value * 86400000)
    days = int(ms / 86400000)
    try:
        return datetime.date(1899, 12, 30) + datetime.timedelta(days=days)
    except OverflowError:
        return None


# What the converters take of each kind: the reals with their fields' decimals, the
# bytes, the dates, by their place among the items OldFilesReader prints; which
# records are left out.
KINDS = {
    'HISTORY': {'reals': {'NC': (11, 2), 'MC': (12, 2), 'PC': (13, 2), 'DC': (14, 2), 'KS': (15, 3)},
                'bytes': {'DN': 17}, 'dates': {'DATUM': 16}, 'deleted': None,
                'taken': lambda items, keep: not items[0].startswith('0:')},
    'NADRESY': {'reals': {'HODNODB': (16, 2), 'HODNDOD': (17, 2), 'SLEVAP': (18, 2)},
                'bytes': {'DSPF': 19, 'TYPST': 20}, 'dates': {'LASTO': 15}, 'deleted': 21,
                'taken': lambda items, keep: keep or items[21] == '0'},
}


def pascal(kind, dump, keep):
    layout = KINDS[kind]
    lines = open(dump, encoding='ascii').read().splitlines()[1:]
    records = [line.split() for line in lines]
    taken = [items for items in records if layout['taken'](items, keep)]
    numbers = {}
    for name, (at, decimals) in layout['reals'].items():
        numbers[name] = (len(taken), sum((rounded(real(items[at]), decimals) for items in taken),
                                         decimal.Decimal(0)).quantize(decimal.Decimal(1).scaleb(-decimals)))
    for name, at in layout['bytes'].items():
        numbers[name] = (len(taken), sum(int(items[at]) for items in taken))
    dates = {}
    for name, at in layout['dates'].items():
        days = [date_of(items[at]) for items in taken]
        dates[name] = [d for d in days if d is not None and 1 <= d.year <= 9999]
    deleted = 0 if layout['deleted'] is None else sum(1 for items in taken if items[layout['deleted']] != '0')
    print_totals(len(taken), deleted, numbers, dates)
    return 0


if __name__ == '__main__':
    if sys.argv[1] == 'page':
        sys.exit(page(sys.argv[2]))
    if sys.argv[1] == 'dbf':
        sys.exit(dbf(sys.argv[2]))
    if sys.argv[1] == 'pascal':
        sys.exit(pascal(sys.argv[2], sys.argv[3], len(sys.argv) > 4 and sys.argv[4] == 'keep-deleted'))
    sys.exit(2)
