#!/usr/bin/python3
"""Test workbooks, made with openpyxl (.xlsx) and xlwt (.xls), and read back with openpyxl and xlrd.

  workbooks.py make IMPORT_FIXTURES APP_FIXTURES   writes the committed fixtures
  workbooks.py dump FILE                           prints every cell of the first sheet as JSON
  workbooks.py bench FILE ROWS                     writes a large bank export for the benchmark
  workbooks.py hostile DIR                         writes workbooks that must be refused
  workbooks.py broken DIR                          writes small .xlsx files that are refused with a value
  workbooks.py texts FILE KIND [COUNT LENGTH]      writes a workbook of COUNT texts of LENGTH characters
                                                   of one kind (or half of each of two, "a+b")
  workbooks.py rows FILE ROWS ORDER                writes ROWS rows of two cells, in order or reversed
  workbooks.py attributes FILE PART COUNT          writes an .xlsx with an element of COUNT attributes in
                                                   PART (package, workbook, rels, shared, styles, sheet)
  workbooks.py relations FILE COUNT LENGTH         writes an .xlsx whose workbook has COUNT relationships
                                                   more, of types LENGTH characters long
  workbooks.py widths FILE PAIRS WIDE              writes pairs of rows of one cell and of WIDE cells
  workbooks.py allcaps FILE                        writes an .xlsx that comes up to every cap at once
  workbooks.py usedrange FILE TEXTS               writes an .xlsx of TEXTS shared texts whose cells pass
                                                   every cap but the used range
  workbooks.py split FILE                          writes texts whose characters straddle the reader's
                                                   slices of 65536 bytes
  workbooks.py named FILE ROWS COLS LENGTH         writes ROWS rows of COLS cells that all name one shared
                                                   text of LENGTH characters (.xlsx or .xls by the name)
  workbooks.py namedstatement FILE ROWS LENGTH [inline [CHAR]]
                                                   writes an Argenta statement of ROWS rows whose messages
                                                   all name one shared text of LENGTH characters (or
                                                   each hold an inline text of that length, of CHAR)
  workbooks.py wide FILE ROWS COLS COUNT LENGTH    writes ROWS rows of COLS cells that name COUNT shared
                                                   texts of LENGTH characters in turn
  workbooks.py referenced FILE WHERE LENGTH        writes an .xlsx with an entity reference and LENGTH
                                                   characters more in an unread attribute or text
                                                   (WHERE: attribute, brackets, text)
  workbooks.py fill FILE ROWS COLS LENGTH CHAR     writes ROWS rows of an inline text of LENGTH characters
                                                   CHAR and COLS - 1 empty cells
  workbooks.py longcells FILE WHERE COUNT LENGTH CHAR
                                                   writes an .xlsx of COUNT cells in row 1, each a text of
                                                   LENGTH characters CHAR (WHERE: shared, inline)
  workbooks.py misplaced FILE HOW                  writes an Argenta statement of six rows (.xlsx or .xls
                                                   by the name) with its cells in order ("order") or
                                                   with one out of its place (HOW: twice, back, rowback,
                                                   cellrowback)
  workbooks.py xlsorder FILE ORDER               writes an Argenta statement of 40 rows as an .xls whose
                                                   cell records come in ORDER (rows, heading-last,
                                                   bottom-up, columns, random, random-twice)
  workbooks.py xlscolumns FILE ROWS ORDER        writes an .xls of ROWS rows of 256 blank cells, written
                                                   column by column or row by row (ORDER: columns, rows)
  workbooks.py twoshared FILE                      writes an .xlsx whose workbook has two shared-strings
                                                   relationships
  workbooks.py statement FILE ROWS COMPRESSION [PLACE TEXT]... [longer N] [cut PART MARK]
                                                   writes a bank export of ROWS rows as XML written
                                                   directly (stored or deflated), with TEXT put into
                                                   PLACE (text, attribute, shared, styles, workbook,
                                                   rels, types) and messages N characters longer;
                                                   "cut" ends PART
                                                   (sheet, shared, types) after its first MARK, "swap PART
                                                   MARK TEXT" puts TEXT in place of the first MARK;
                                                   "\\xHH" in a TEXT is the byte HH; prints every
                                                   part's unpacked size and "@PLACE N", the byte of
                                                   its part where TEXT begins

Runs with Debian's python3 and its packages python3-openpyxl, python3-xlwt and python3-xlrd.
"""
import datetime
import json
import os
import struct
import sys

FIXED_TIME = datetime.datetime(2024, 1, 1, 12, 0, 0)


def save_xlsx(wb, path):
    wb.properties.created = FIXED_TIME
    wb.properties.modified = FIXED_TIME
    wb.save(path)


# One table of cells, written to both formats: (row, column, value, number format or None).
def cell_table():
    d = datetime.datetime
    return [
        (0, 0, "Datum", None), (0, 1, 1234.5, None), (0, 2, -0.5, None), (0, 3, 1000000, None),
        (0, 4, "  Betaling  ", None), (0, 5, "Café € ü", None),
        (1, 0, d(2024, 1, 1), "yyyy-mm-dd"), (1, 1, d(2024, 1, 1, 13, 30), "yyyy-mm-dd hh:mm"),
        (1, 2, d(2024, 1, 31), "dd/mm/yyyy"), (1, 3, -3, None), (1, 4, 12.5, None), (1, 5, 0.125, None),
        (2, 0, True, None), (2, 1, False, None), (2, 3, 45292, "0.00"), (2, 4, 7, None),
        (3, 2, "|", None), (3, 5, 99999999.99, None),
    ]


def make_cells_xlsx(path):
    import openpyxl
    from openpyxl.styles import Font
    wb = openpyxl.Workbook()
    ws = wb.active
    for r, c, v, fmt in cell_table():
        cell = ws.cell(row=r + 1, column=c + 1, value=v)
        if fmt:
            cell.number_format = fmt
    ws.cell(row=3, column=3, value="#N/A")  # an error cell
    ws.cell(row=4, column=1).font = Font(bold=True)  # a blank cell: formatted, no value
    save_xlsx(wb, path)


def make_cells_xls(path):
    cells_xls(path).save(path)


def cells_xls(path=None):
    import xlwt
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Blad1")
    for r, c, v, fmt in cell_table():
        if fmt:
            xls_fmt = fmt.replace("yyyy", "YYYY").replace("dd", "DD").replace("hh", "HH")
            ws.write(r, c, v, xlwt.easyxf(num_format_str=xls_fmt))
        else:
            ws.write(r, c, v)
    ws.row(2).set_cell_error(2, "#DIV/0!")
    ws.write(3, 0, None, xlwt.easyxf("font: bold on"))
    return wb


def make_range_c(path_xlsx, path_xls):
    """A used range that starts in column C, row 2."""
    import openpyxl
    import xlwt
    rows = [["Datum", "Bedrag", "Naam"], [datetime.datetime(2024, 3, 5), 10.0, "Jansen"]]
    wb = openpyxl.Workbook()
    ws = wb.active
    for i, row in enumerate(rows):
        for j, v in enumerate(row):
            cell = ws.cell(row=2 + i, column=3 + j, value=v)
            if isinstance(v, datetime.datetime):
                cell.number_format = "yyyy-mm-dd"
    save_xlsx(wb, path_xlsx)
    wx = xlwt.Workbook(encoding="utf-8")
    sx = wx.add_sheet("Blad1")
    for i, row in enumerate(rows):
        for j, v in enumerate(row):
            style = xlwt.easyxf(num_format_str="YYYY-MM-DD") if isinstance(v, datetime.datetime) else xlwt.Style.default_style
            sx.write(1 + i, 2 + j, v, style)
    wx.save(path_xls)


def make_1904(path):
    """Dates counted from 1904, as old Mac workbooks count them."""
    import openpyxl
    from openpyxl.utils.datetime import CALENDAR_MAC_1904
    wb = openpyxl.Workbook()
    wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws["A1"] = datetime.datetime(2024, 1, 1)
    ws["A1"].number_format = "yyyy-mm-dd"
    ws["B1"] = 12.5
    save_xlsx(wb, path)


def xls_records(data):
    """The records of a workbook stream: (type, payload) in order."""
    pos, out = 0, []
    while pos < len(data):
        kind, size = struct.unpack_from("<HH", data, pos)
        out.append((kind, data[pos + 4:pos + 4 + size]))
        pos += 4 + size
    return out


def save_xls_with_results(wb, path, results):
    """Saves an xlwt workbook whose formulas carry stored results, as a spreadsheet program leaves
    them: xlwt writes none. `results` maps (row, column) to a number, a text, True/False, an error
    code (an int in a tuple) or "" for an empty text. Only the records of the first sheet change,
    so the position of no sheet after it moves."""
    import xlwt.CompoundDoc
    errors = {"#NULL!": 0x00, "#DIV/0!": 0x07, "#VALUE!": 0x0F, "#REF!": 0x17, "#NAME?": 0x1D, "#NUM!": 0x24,
              "#N/A": 0x2A}
    out = []
    for kind, body in xls_records(wb.get_biff_data()):
        extra = None
        if kind == 0x0006:
            row, col = struct.unpack_from("<HH", body, 0)
            if (row, col) in results:
                v = results[(row, col)]
                if isinstance(v, bool):
                    value = bytes([1, 0, int(v), 0, 0, 0, 0xFF, 0xFF])
                elif isinstance(v, tuple):
                    value = bytes([2, 0, errors[v[0]], 0, 0, 0, 0xFF, 0xFF])
                elif isinstance(v, str) and v == "":
                    value = bytes([3, 0, 0, 0, 0, 0, 0xFF, 0xFF])
                elif isinstance(v, str):
                    value = bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF])
                    wide = any(ord(ch) > 255 for ch in v)
                    chars = v.encode("utf-16-le") if wide else v.encode("latin-1")
                    extra = struct.pack("<HB", len(v), 1 if wide else 0) + chars
                else:
                    value = struct.pack("<d", float(v))
                body = body[:6] + value + body[14:]
        out.append(struct.pack("<HH", kind, len(body)) + body)
        if extra is not None:
            out.append(struct.pack("<HH", 0x0207, len(extra)) + extra)
    xlwt.CompoundDoc.XlsDoc().save(path, b"".join(out))


# The cell kinds of a binary workbook: (row, column, value, number format or None); a value
# ("=", formula, stored result) is a formula.
LONG_TEXT = "Omschrijving \u20ac " * 600  # longer than one record: its characters go on in CONTINUE


def kinds_table():
    d = datetime.datetime
    return [
        (0, 0, "Tekst", None), (0, 1, 12.5, None), (0, 2, True, None), (0, 3, False, None), (0, 4, 42, None),
        (0, 5, -1234.56, None),
        (1, 0, ("=", "1.25*3", 3.75), None), (1, 1, ("=", "\"a\"&\"bc\"", "abc"), None),
        (1, 2, ("=", "1=1", True), None), (1, 3, ("=", "1/0", ("#DIV/0!",)), None),
        (1, 4, ("=", "\"\"", ""), None), (1, 5, ("=", "DATE(2024,2,29)", 45351.0), "YYYY-MM-DD"),
        (2, 0, d(2024, 5, 6, 18, 45), "YYYY-MM-DD HH:MM"), (2, 1, d(2024, 5, 7), "D-MMM-YY"),
        (2, 2, 45352.25, '"Datum "0.00'), (2, 3, 45353, "[Red]0.00"), (2, 4, ("=", "\"\u20ac 5\"", "\u20ac 5"), None),
        (3, 0, LONG_TEXT, None), (3, 1, "Caf\u00e9 \u20ac \u00fc", None), (3, 2, 0.125, "0.00%"),
    ]


def make_kinds_xls(path):
    import xlwt
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Blad1")
    results = {}
    for r, c, v, fmt in kinds_table():
        style = xlwt.easyxf(num_format_str=fmt) if fmt else xlwt.Style.default_style
        if isinstance(v, tuple):
            ws.write(r, c, xlwt.Formula(v[1]), style)
            results[(r, c)] = v[2]
        else:
            ws.write(r, c, v, style)
    ws.row(4).set_cell_error(0, 0x2A)  # #N/A
    ws.write(4, 1, None, xlwt.easyxf("font: bold on"))
    ws.write(4, 2, None, xlwt.easyxf("font: bold on"))
    ws.write(4, 3, None, xlwt.easyxf("font: bold on"))
    save_xls_with_results(wb, path, results)


def make_biff5(path):
    """A workbook of Excel 5/95 (BIFF5): texts in the code page, no shared texts. xlwt writes only
    BIFF8, so the records are put together here."""
    import xlwt.CompoundDoc

    def rec(kind, body):
        return struct.pack("<HH", kind, len(body)) + body

    def label(row, col, text):
        data = text.encode("cp1252")
        return rec(0x0204, struct.pack("<HHHH", row, col, 15, len(data)) + data)

    font = rec(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + b"\x05Arial")
    xf = b"".join(rec(0x00E0, struct.pack("<HHHH", 0, 0, 0xFFF5 if i < 15 else 0x0001, 0) + b"\x00" * 8)
                  for i in range(16))
    xf += rec(0x00E0, struct.pack("<HHHH", 0, 14, 0x0001, 0) + b"\x00" * 8)  # 16: a date
    sheet = (rec(0x0809, struct.pack("<HHHH", 0x0500, 0x0010, 0, 0)) +
             rec(0x0200, struct.pack("<HHHHH", 0, 3, 0, 3, 0)) +
             label(0, 0, "Datum") + label(0, 1, "Bedrag") + label(0, 2, "Caf\u00e9 \u20ac") +
             rec(0x0203, struct.pack("<HHHd", 1, 0, 16, 45352.0)) +
             rec(0x027E, struct.pack("<HHHI", 1, 1, 15, (-1250 << 2 | 3) & 0xFFFFFFFF)) +
             rec(0x0205, struct.pack("<HHHBB", 1, 2, 15, 1, 0)) +
             rec(0x0006, struct.pack("<HHH", 2, 0, 15) + bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF]) +
                 struct.pack("<HI", 0, 0) + struct.pack("<H", 0)) +
             rec(0x0207, struct.pack("<H", 4) + "\u20ac 12".encode("cp1252")) +
             rec(0x0203, struct.pack("<HHHd", 2, 1, 15, -0.5)) +
             rec(0x000A, b""))
    head = rec(0x0809, struct.pack("<HHHH", 0x0500, 0x0005, 0, 0)) + rec(0x0042, struct.pack("<H", 1252)) + font + xf
    name = b"Blad1"
    bound_size = 4 + 4 + 2 + 1 + len(name)
    offset = len(head) + bound_size + 4
    glob = head + rec(0x0085, struct.pack("<IHB", offset, 0, len(name)) + name) + rec(0x000A, b"")
    xlwt.CompoundDoc.XlsDoc().save(path, glob + sheet)


def make_1904_xls(path):
    import xlwt
    wb = xlwt.Workbook()
    wb.set_dates_1904(True)
    ws = wb.add_sheet("Blad1")
    ws.write(0, 0, datetime.datetime(2024, 1, 1), xlwt.easyxf(num_format_str="YYYY-MM-DD"))
    ws.write(0, 1, 12.5)
    wb.save(path)


def make_formulas_xlsx(path):
    """A statement whose amounts are formulas without a stored result, as openpyxl writes them,
    between rows with plain amounts."""
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append(["Datum", "Bedrag", "Naam", "Omschrijving"])
    for day, amount, name in [(1, -12.5, "Jansen"), (2, "=-20-5", "Formule"), (3, 100, "Werkgever")]:
        ws.append([datetime.datetime(2024, 3, day), amount, name, "x"])
        ws.cell(row=ws.max_row, column=1).number_format = "yyyy-mm-dd"
    save_xlsx(wb, path)


def make_empty(path_xlsx, path_xls):
    import openpyxl
    import xlwt
    save_xlsx(openpyxl.Workbook(), path_xlsx)
    wx = xlwt.Workbook()
    wx.add_sheet("Blad1")
    wx.save(path_xls)


# A statement of an Argenta (Belgium) account: the bank's workbook export and its text twin.
STATEMENT_HEADER = ["Rekening", "Boekdatum", "Valutadatum", "Referentie", "Beschrijving", "Bedrag", "Munt",
                    "Verrichtingsdatum", "Rekening tegenpartij", "Naam tegenpartij", "Mededeling"]


def statement_rows():
    d = datetime.date
    acc = "BE68 5390 0754 7034"
    return [
        [acc, d(2024, 2, 1), d(2024, 2, 1), "B4A01AB1", "Overschrijving", -1234.56, "EUR", "01-02-2024",
         "BE71 0961 2345 6769", "Jansen & Zonen", "Factuur 2024-017"],
        [acc, d(2024, 2, 2), d(2024, 2, 3), "B4A02CD2", "Storting", 2500.0, "EUR", "02-02-2024",
         "BE43 0682 4213 9401", "Werkgever NV", "Loon januari"],
        [acc, d(2024, 2, 5), d(2024, 2, 5), "B4A05EF3", "Betaling Bancontact", -0.5, "EUR", "05-02-2024",
         "", "Café de Hoek", "Koffie"],
        [acc, d(2024, 2, 29), d(2024, 3, 1), "B4A29GH4", "Domiciliëring", -1000000.0, "EUR", "29-02-2024",
         "BE62 5100 0754 7061", "Hypotheek BV", "Aflossing"],
    ]


def make_statement(directory):
    import openpyxl
    import xlwt
    rows = statement_rows()
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append(STATEMENT_HEADER)
    for row in rows:
        ws.append(row)
    for r in range(2, len(rows) + 2):
        for c in (2, 3):
            ws.cell(row=r, column=c).number_format = "dd/mm/yyyy"
    save_xlsx(wb, os.path.join(directory, "argenta-be.xlsx"))

    wx = xlwt.Workbook(encoding="utf-8")
    sx = wx.add_sheet("Argenta")
    date_style = xlwt.easyxf(num_format_str="DD/MM/YYYY")
    for c, v in enumerate(STATEMENT_HEADER):
        sx.write(0, c, v)
    for r, row in enumerate(rows, start=1):
        for c, v in enumerate(row):
            if isinstance(v, datetime.date):
                sx.write(r, c, v, date_style)
            else:
                sx.write(r, c, v)
    wx.save(os.path.join(directory, "argenta-be.xls"))

    def text(v):
        if isinstance(v, datetime.date):
            return v.strftime("%d-%m-%Y")
        if isinstance(v, float):
            whole, cents = divmod(round(abs(v) * 100), 100)
            grouped = "{:,}".format(int(whole)).replace(",", ".")
            return ("-" if v < 0 else "") + grouped + "," + "%02d" % cents
        return v
    with open(os.path.join(directory, "argenta-be.csv"), "w", encoding="utf-8", newline="") as f:
        f.write(";".join(STATEMENT_HEADER) + "\r\n")
        for row in rows:
            f.write(";".join(text(v) for v in row) + "\r\n")


# A Triodos Bank account in its workbook export: a running balance after every row, the rows oldest
# first or newest first. The balance before the oldest row is 1.234,56, after the newest 2.222,22.
RUNNING_HEADER = ["Boekdatum", "Rekening", "Bedrag", "Af Bij", "Naam", "Tegenrekening", "Code", "Omschrijving",
                  "Saldo"]


def running_rows():
    d = datetime.date
    acc = "NL70TRIO0123456789"
    return [
        [d(2024, 3, 1), acc, 250.0, "Credit", "Werkgever BV", "NL75ABNA0555555555", "ET", "Loon februari", 1484.56],
        [d(2024, 3, 4), acc, 45.5, "Debet", "Supermarkt", "", "BA", "Boodschappen", 1439.06],
        [d(2024, 3, 4), acc, 4.5, "Debet", "Koffiehuis", "", "BA", "Koffie", 1434.56],
        [d(2024, 3, 11), acc, 1100.0, "Credit", "Huurder", "NL70RABO0300000007", "ID", "Huur maart", 2534.56],
        [d(2024, 3, 15), acc, 312.34, "Debet", "Energie NV", "NL20INGB0001234567", "IC", "Termijn", 2222.22],
    ]


def make_running(directory):
    import openpyxl
    import xlwt
    for order in ("oudste-eerst", "nieuwste-eerst"):
        rows = running_rows() if order == "oudste-eerst" else running_rows()[::-1]
        wb = openpyxl.Workbook()
        ws = wb.active
        ws.append(RUNNING_HEADER)
        for row in rows:
            ws.append(row)
        for r in range(2, len(rows) + 2):
            ws.cell(row=r, column=1).number_format = "dd-mm-yyyy"
        save_xlsx(wb, os.path.join(directory, "triodos-%s.xlsx" % order))
    wx = xlwt.Workbook(encoding="utf-8")
    sx = wx.add_sheet("Triodos")
    date_style = xlwt.easyxf(num_format_str="DD-MM-YYYY")
    for c, v in enumerate(RUNNING_HEADER):
        sx.write(0, c, v)
    for r, row in enumerate(running_rows()[::-1], start=1):
        for c, v in enumerate(row):
            sx.write(r, c, v, date_style) if isinstance(v, datetime.date) else sx.write(r, c, v)
    wx.save(os.path.join(directory, "triodos-nieuwste-eerst.xls"))


def bench_rows(count):
    start = datetime.date(2024, 1, 1)
    for i in range(count):
        day = start + datetime.timedelta(days=i % 366)
        amount = (1 if i % 3 == 0 else -1) * (1 + (i * 37) % 99999) / 100.0
        yield ["BE68 5390 0754 7034", day, day, "REF%07d" % i, "Overschrijving", amount, "EUR",
               day.strftime("%d-%m-%Y"), "BE71 0961 2345 6769", "Klant %d" % (i % 500), "Factuur %d" % i]


def bench(path, count):
    """A bank export of `count` data rows below a header, written as fast as openpyxl can; an .xls
    (at most 65535 rows below the header) with the same cells through xlwt."""
    if path.lower().endswith(".xls"):
        import xlwt
        wb = xlwt.Workbook(encoding="utf-8")
        ws = wb.add_sheet("Argenta")
        date_style = xlwt.easyxf(num_format_str="DD/MM/YYYY")
        for c, v in enumerate(STATEMENT_HEADER):
            ws.write(0, c, v)
        for r, row in enumerate(bench_rows(count), start=1):
            for c, v in enumerate(row):
                if isinstance(v, datetime.date):
                    ws.write(r, c, v, date_style)
                else:
                    ws.write(r, c, v)
        wb.save(path)
        return
    import openpyxl
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet()
    ws.append(STATEMENT_HEADER)
    for row in bench_rows(count):
        ws.append(row)
    wb.save(path)


def hostile(directory):
    """A zip bomb (a sheet part of 300 MiB that packs to a few hundred KiB) and a sheet whose few
    cells stand so far apart that it would hold millions of cells."""
    import zipfile
    import openpyxl
    base = os.path.join(directory, "basis.xlsx")
    wb = openpyxl.Workbook()
    wb.active["A1"] = "x"
    save_xlsx(wb, base)
    with zipfile.ZipFile(base) as z:
        parts = {name: z.read(name) for name in z.namelist()}
    sheet = "xl/worksheets/sheet1.xml"

    def write(name, chunks):
        with zipfile.ZipFile(os.path.join(directory, name), "w", zipfile.ZIP_DEFLATED) as out:
            for part, data in parts.items():
                if part != sheet:
                    out.writestr(part, data)
                    continue
                with out.open(part, "w", force_zip64=False) as f:
                    for chunk in chunks:
                        f.write(chunk)

    head, tail = parts[sheet].split(b"</sheetData>")
    spaces = b" " * (1 << 20)
    write("bom.xlsx", [head] + [spaces] * 300 + [b"</sheetData>" + tail])
    # Rows of a cell in column 5001 and one in column 10,000: the used range holds fewer cells than
    # are read, the rows (each counted from column A) twice as many.
    first, last = column_name(5000).encode(), column_name(9999).encode()
    rows = b"".join(b'<row r="%d"><c r="%s%d" t="n"><v>1</v></c><c r="%s%d" t="n"><v>1</v></c></row>' %
                    (i, first, i, last, i) for i in range(1, 2000))
    start = head.index(b"<sheetData")
    write("breed.xlsx", [head[:start] + b"<sheetData>" + rows + b"</sheetData>" + tail])

    # More shared texts than are read, in a part of a few megabytes.
    rels = "xl/_rels/workbook.xml.rels"
    with zipfile.ZipFile(os.path.join(directory, "teksten.xlsx"), "w", zipfile.ZIP_DEFLATED) as out:
        for part, data in parts.items():
            if part == rels:
                data = data.replace(b"</Relationships>", b'<Relationship Id="rIdTexts" Target="sharedStrings.xml" '
                                    b'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
                                    b'sharedStrings"/></Relationships>')
            out.writestr(part, data)
        out.writestr("xl/sharedStrings.xml",
                     b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' +
                     b"<si><t>a</t></si>" * 2000001 + b"</sst>")

    hostile_xls(directory)


def hostile_xls(directory):
    """Binary workbooks that must be refused, and one whose DIMENSIONS record claims the whole sheet."""
    import xlwt.CompoundDoc
    records = xls_records(cells_xls().get_biff_data())

    def save(name, recs):
        xlwt.CompoundDoc.XlsDoc().save(os.path.join(directory, name),
                                       b"".join(struct.pack("<HH", k, len(b)) + b for k, b in recs))

    def changed(kind, change):
        out, done = [], False
        for k, b in records:
            if k == kind and not done:
                k, b = change(k, b)
                done = True
            out.append((k, b))
        return out

    save("versleuteld.xls", records[:1] + [(0x002F, b"\x00\x00\x01\x00\x01\x00")] + records[1:])
    save("sst-telling.xls", changed(0x00FC, lambda k, b: (k, b[:4] + struct.pack("<I", 0xFFFFFFFF) + b[8:])))
    save("sst-kort.xls", changed(0x00FC, lambda k, b: (k, b[:4] + struct.pack("<I", 1000000) + b[8:])))
    save("labelsst.xls", changed(0x00FD, lambda k, b: (k, b[:6] + struct.pack("<I", 0xFFFF) + b[10:])))
    save("dimensies.xls", changed(0x0200, lambda k, b: (k, struct.pack("<IIHHH", 0, 65536, 0, 256, 0))))
    save("afgebroken.xls", records[:-1])
    # Cell records one byte shorter than their fields, and MULRK records whose count of cells does
    # not add up: no byte beyond a record is read as a cell.
    for kind, size in ((0x0203, 14), (0x027E, 10), (0x00FD, 10), (0x0205, 8), (0x0201, 6), (0x00BD, 6)):
        save("kort-%04x.xls" % kind, changed(kind, lambda k, b, n=size: (k, b[:n - 1])))
    last = lambda b: struct.unpack_from("<H", b, len(b) - 2)[0]
    save("mulrk-rest.xls", changed(0x00BD, lambda k, b: (k, b[:-2] + b"\x00" + b[-2:])))
    # No cell at all, its last column one before its first: only the count says it is wrong.
    save("mulrk-leeg.xls", changed(0x00BD, lambda k, b: (k, b[:4] + struct.pack("<H", struct.unpack_from("<H", b, 2)[0] - 1))))
    save("mulrk-laatste.xls", changed(0x00BD, lambda k, b: (k, b[:-2] + struct.pack("<H", last(b) + 1))))
    # A workbook saved with a password: a compound file with an encrypted package and no workbook.
    save("pakket.xls", records)
    with open(os.path.join(directory, "pakket.xls"), "rb") as f:
        data = f.read()
    name = "Workbook\0".encode("utf-16-le")
    at = data.index(name)
    new_name = "EncryptedPackage\0".encode("utf-16-le")
    data = data[:at] + new_name.ljust(64, b"\0") + struct.pack("<H", len(new_name)) + data[at + 66:]
    for target in ("versleuteld-pakket.xls", "versleuteld-pakket.xlsx"):
        with open(os.path.join(directory, target), "wb") as f:
            f.write(data)
    os.remove(os.path.join(directory, "pakket.xls"))
    # A zip whose directory declares, in its zip64 field, a member of 10736369814 bytes.
    with open(os.path.join(directory, "zip64.xlsx"), "wb") as f:
        f.write(zip64_declared("xl/worksheets/sheet1.xml", 10736369814))
    # The sheet's DIMENSIONS record claims more bytes than the stream holds.
    data = b"".join(struct.pack("<HH", k, len(b)) + b for k, b in records)
    at = data.index(struct.pack("<HH", 0x0200, 14), data.index(struct.pack("<HH", 0x0809, 16), 4))
    data = data[:at + 2] + struct.pack("<H", 0xFFFF) + data[at + 4:]
    xlwt.CompoundDoc.XlsDoc().save(os.path.join(directory, "recordlengte.xls"), data)
    # Workbooks of Excel 2.x and 4.0: a bare BOF of their own kind, no compound file.
    with open(os.path.join(directory, "biff4.xls"), "wb") as f:
        f.write(struct.pack("<HHHHH", 0x0409, 6, 0, 0x0010, 0) + struct.pack("<HH", 0x000A, 0) + b"\x00" * 512)
    with open(os.path.join(directory, "biff2.xls"), "wb") as f:
        f.write(struct.pack("<HHHH", 0x0009, 4, 2, 0x0010) + struct.pack("<HH", 0x000A, 0) + b"\x00" * 512)


def zip64_declared(name, size):
    """A zip of one stored member whose directory entry says 0xFFFFFFFF for both sizes and gives
    them in its zip64 field: the uncompressed one `size`, the compressed one the real length."""
    import zlib
    data = b"<worksheet/>"
    crc = zlib.crc32(data)
    name = name.encode()
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, 0, 0, 0, crc, len(data), len(data), len(name), 0)
    extra = struct.pack("<HHQQ", 0x0001, 16, size, len(data))
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0, 0, 0, 0, crc, 0xFFFFFFFF, 0xFFFFFFFF,
                          len(name), len(extra), 0, 0, 0, 0, 0) + name + extra
    body = local + name + data
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(body), 0)
    return body + central + end


def broken(directory):
    """Small .xlsx files, each refused for a reason that names a value of the file."""
    import zipfile
    cell = b'<c r="A1" t="n"><v>1</v></c>'
    mini_xlsx(os.path.join(directory, "rij.xlsx"), [b'<row r="2000000">' + cell.replace(b"A1", b"A2000000") + b"</row>"])
    mini_xlsx(os.path.join(directory, "adres.xlsx"), [b'<row r="1"><c r="XFE1"><v>1</v></c></row>'])
    mini_xlsx(os.path.join(directory, "tekst.xlsx"), [b'<row r="1"><c r="A1" t="s"><v>7</v></c></row>'])
    mini_xlsx(os.path.join(directory, "xml.xlsx"), [b'<row r="1"><c r="A1" ="1"/></row>'])
    with zipfile.ZipFile(os.path.join(directory, "geen-deel.xlsx"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("_rels/.rels", b'<Relationships><Relationship Id="rId1" Target="xl/werkmap.xml" Type="http://'
                   b'schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"/></Relationships>')


def mini_xlsx(path, sheet_data, shared=None):
    """An .xlsx of one sheet written part by part: `sheet_data` is an iterable of byte chunks of
    the <sheetData> element's content, `shared` one of the shared-strings table's <si> items."""
    import zipfile
    main = b'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rel = b"http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("_rels/.rels", b'<Relationships><Relationship Id="rId1" Target="xl/workbook.xml" Type="' +
                   rel + b'/officeDocument"/></Relationships>')
        z.writestr("xl/workbook.xml", b"<workbook " + main + b' xmlns:r="' + rel +
                   b'"><sheets><sheet name="Blad1" sheetId="1" r:id="rId1"/></sheets></workbook>')
        rels = b'<Relationship Id="rId1" Target="worksheets/sheet1.xml" Type="' + rel + b'/worksheet"/>'
        if shared is not None:
            rels += b'<Relationship Id="rId2" Target="sharedStrings.xml" Type="' + rel + b'/sharedStrings"/>'
            with z.open("xl/sharedStrings.xml", "w", force_zip64=True) as f:
                f.write(b"<sst " + main + b">")
                for chunk in shared:
                    f.write(chunk)
                f.write(b"</sst>")
        z.writestr("xl/_rels/workbook.xml.rels", b"<Relationships>" + rels + b"</Relationships>")
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as f:
            f.write(b"<worksheet " + main + b"><sheetData>")
            for chunk in sheet_data:
                f.write(chunk)
            f.write(b"</sheetData></worksheet>")


XLS_CELL_RECORDS = {0x0006, 0x00BD, 0x00BE, 0x00D6, 0x00FD, 0x0201, 0x0203, 0x0204, 0x0205, 0x0207, 0x027E}


def xls_sheet(path, cells, sst=None):
    """An .xls of one sheet whose cell records are `cells` (bytes of records, in the order given),
    with the workbook globals of the cells workbook; `sst` replaces its SST record."""
    import xlwt.CompoundDoc
    out, in_sheet = [], False
    for kind, body in xls_records(cells_xls().get_biff_data()):
        if kind == 0x0809 and struct.unpack_from("<H", body, 2)[0] == 0x0010:
            in_sheet = True
        if not in_sheet and sst is not None and kind in (0x00FC, 0x00FF):
            if kind == 0x00FC:
                out.append(sst)
            continue
        if in_sheet and kind in XLS_CELL_RECORDS:
            continue
        if in_sheet and kind == 0x0200:
            body = struct.pack("<IIHHH", 0, 0, 0, 0, 0)  # no used range: the cells' own
        if in_sheet and kind == 0x000A:
            out.append(cells)
        out.append(struct.pack("<HH", kind, len(body)) + body)
    xlwt.CompoundDoc.XlsDoc().save(path, fix_boundsheet(out))


def fix_boundsheet(recs):
    """Joins records and points the BOUNDSHEET record at the sheet's BOF wherever it now stands."""
    data = b"".join(recs)
    pos, bound, sheet = 0, None, None
    while pos < len(data):
        kind, size = struct.unpack_from("<HH", data, pos)
        if kind == 0x0085 and bound is None:
            bound = pos
        if kind == 0x0809 and pos > 0 and sheet is None:
            sheet = pos
        pos += 4 + size
    return data[:bound + 4] + struct.pack("<I", sheet) + data[bound + 8:]


def xls_rec(kind, body):
    return struct.pack("<HH", kind, len(body)) + body


def xls_number(row, col, value):
    return xls_rec(0x0203, struct.pack("<HHHd", row, col, 15, value))


def xls_label(row, col, text, kind=0x0204):
    return xls_rec(kind, struct.pack("<HHHHB", row, col, 15, len(text), 0) + text.encode("latin-1"))


def xls_formula_text(row, col, text):
    formula = xls_rec(0x0006, struct.pack("<HHH", row, col, 15) + bytes([0, 0, 0, 0, 0, 0, 0xFF, 0xFF]) +
                      struct.pack("<HI", 0, 0) + struct.pack("<H", 0))
    return formula + xls_rec(0x0207, struct.pack("<HB", len(text), 0) + text.encode("latin-1"))


def xls_sst(texts):
    """The SST record of the texts, one text in each CONTINUE after the first."""
    recs = []
    for i, t in enumerate(texts):
        body = struct.pack("<HB", len(t), 0) + t.encode("latin-1")
        if i == 0:
            recs.append(xls_rec(0x00FC, struct.pack("<II", len(texts), len(texts)) + body))
        else:
            recs.append(xls_rec(0x003C, body))
    return b"".join(recs)


XLSX_TEXTS = ("shared", "inline", "str", "e", "n")
XLS_TEXTS = ("label", "rstring", "string", "sst")


def text_kind(kind):
    """Whether `kind` is one kind of text or two of the same format joined by "+"."""
    parts = kind.split("+")
    return len(parts) <= 2 and (all(p in XLSX_TEXTS for p in parts) or all(p in XLS_TEXTS for p in parts))



def texts(path, kind, count, length):
    """Texts of one kind, `count` of `length` characters: more characters than all texts of a
    workbook may hold together (64 Mi) with the defaults. A kind "a+b" writes half of them as
    each, so that each half alone stays within the budget."""
    def text(i):
        return ("%07d " % i + "x" * length)[:length]
    first, _, second = kind.partition("+")
    half = count // 2 if second else count
    kinds = [first] * half + [second] * (count - half)
    if first in XLS_TEXTS:
        sst_rows = [i for i, k in enumerate(kinds) if k == "sst"]
        sst_texts = [text(i) for i in sst_rows] or ["a"]
        cells = []
        for i, k in enumerate(kinds):
            if k == "sst":
                cells.append(xls_rec(0x00FD, struct.pack("<HHHI", i, 0, 15, sst_rows.index(i))))
            elif k == "label":
                cells.append(xls_label(i, 0, text(i)))
            elif k == "rstring":
                cells.append(xls_label(i, 0, text(i), 0x00D6))
            elif k == "string":
                cells.append(xls_formula_text(i, 0, text(i)))
        xls_sheet(path, b"".join(cells), xls_sst(sst_texts))
        return
    shared = [i for i, k in enumerate(kinds) if k == "shared"]

    def sheet():
        for i, k in enumerate(kinds):
            ref = b'r="A%d"' % (i + 1)
            if k == "shared":
                cell = b'<c %s t="s"><v>%d</v></c>' % (ref, shared.index(i))
            elif k == "inline":
                cell = b'<c %s t="inlineStr"><is><t>%s</t></is></c>' % (ref, text(i).encode())
            else:
                cell = b'<c %s t="%s"><v>%s</v></c>' % (ref, k.encode(), text(i).encode())
            yield b'<row r="%d">%s</row>' % (i + 1, cell)
    mini_xlsx(path, sheet(), (b"<si><t>%s</t></si>" % text(i).encode() for i in shared) if shared else None)


def row_order(path, count, direction):
    """`count` rows of a number and a text, in order or reversed ("reversed")."""
    indexes = range(count - 1, -1, -1) if direction == "reversed" else range(count)
    if path.lower().endswith(".xls"):
        xls_sheet(path, b"".join(xls_number(r, 0, float(r)) + xls_label(r, 1, "Omschrijving %d" % r)
                                 for r in indexes))
        return

    def sheet():
        batch = []
        for r in indexes:
            batch.append(b'<row r="%d"><c r="A%d"><v>%d</v></c><c r="B%d" t="inlineStr"><is><t>Omschrijving %d</t>'
                         b"</is></c></row>" % (r + 1, r + 1, r, r + 1, r))
            if len(batch) == 10000:
                yield b"".join(batch)
                batch = []
        yield b"".join(batch)
    mini_xlsx(path, sheet())


MAIN_NS = b'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
REL_NS = b"http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def crafted_parts(rows=b""):
    """The parts of a small .xlsx, each a list of byte chunks: A1 an inline text "ok", B1 the shared
    text "gedeeld", then `rows`."""
    def rel(i, target, kind):
        return b'<Relationship Id="rId%d" Target="%s" Type="%s/%s"/>' % (i, target, REL_NS, kind)
    return {
        "_rels/.rels": [b"<Relationships>", rel(1, b"xl/workbook.xml", b"officeDocument"), b"</Relationships>"],
        "xl/workbook.xml": [b"<workbook " + MAIN_NS + b' xmlns:r="' + REL_NS + b'"><sheets>',
                            b'<sheet name="Blad1" sheetId="1" r:id="rId1"/>', b"</sheets></workbook>"],
        "xl/_rels/workbook.xml.rels": [b"<Relationships>", rel(1, b"worksheets/sheet1.xml", b"worksheet") +
                                       rel(2, b"sharedStrings.xml", b"sharedStrings") +
                                       rel(3, b"styles.xml", b"styles"), b"</Relationships>"],
        "xl/sharedStrings.xml": [b"<sst " + MAIN_NS + b">", b"<si><t>gedeeld</t></si>", b"</sst>"],
        "xl/styles.xml": [b"<styleSheet " + MAIN_NS + b"><cellXfs>", b'<xf numFmtId="0"/>', b"</cellXfs></styleSheet>"],
        "xl/worksheets/sheet1.xml": [b"<worksheet " + MAIN_NS + b"><sheetData>",
                                     b'<row r="1"><c r="A1" t="inlineStr"><is><t>ok</t></is></c>'
                                     b'<c r="B1" t="s"><v>0</v></c></row>' + rows, b"</sheetData></worksheet>"],
    }


def write_parts(path, parts):
    import zipfile
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, chunks in parts.items():
            with z.open(name, "w", force_zip64=True) as f:
                for chunk in chunks:
                    f.write(chunk)


def repeat(unit, count):
    """`count` times `unit`, in chunks of at most a million."""
    while count > 0:
        n = min(count, 1 << 20)
        yield unit * n
        count -= n


def attributes(path, part, count):
    """One element of the part with `count` attributes more, all of one name and empty."""
    parts = crafted_parts()
    at = {"package": "_rels/.rels", "workbook": "xl/workbook.xml", "rels": "xl/_rels/workbook.xml.rels",
          "shared": "xl/sharedStrings.xml", "styles": "xl/styles.xml", "sheet": "xl/worksheets/sheet1.xml"}[part]
    element = parts[at][1]
    name_end = 1 + len(element[1:].split(b" ")[0].split(b">")[0].split(b"/")[0])
    parts[at][1:2] = [element[:name_end]] + list(repeat(b' a=""', count)) + [element[name_end:]]
    write_parts(path, parts)


def relations(path, count, length):
    """`count` relationships of types `length` characters long before the workbook's own, one of
    them with the id of the sheet and a target that is missing: the last of an id counts."""
    parts = crafted_parts()
    kind = b"urn:kastrel:" + b"t" * max(0, length - 12)

    def more():
        yield b'<Relationship Id="rId1" Target="weg.xml" Type="%s"/>' % kind
        for i in range(count - 1):
            yield b'<Relationship Id="rIdX%d" Target="t%d.xml" Type="%s"/>' % (i, i, kind)
    parts["xl/_rels/workbook.xml.rels"][1:1] = more()
    write_parts(path, parts)


def column_name(col):
    name = ""
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def widths(path, pairs, wide):
    """Pairs of rows: one of a cell in the first column, one of a cell in column `wide`."""
    if path.endswith(".xls"):
        cells = b"".join(xls_number(2 * i, 0, 1.0) + xls_number(2 * i + 1, wide - 1, 2.0) for i in range(pairs))
        xls_sheet(path, cells)
        return
    last = column_name(wide - 1).encode()

    def rows():
        for i in range(pairs):
            yield b'<row r="%d"><c r="A%d"><v>1</v></c></row><row r="%d"><c r="%s%d"><v>2</v></c></row>' % (
                2 * i + 2, 2 * i + 2, 2 * i + 3, last, 2 * i + 3)
    parts = crafted_parts()
    parts["xl/worksheets/sheet1.xml"][2:2] = rows()
    write_parts(path, parts)


def allcaps(path):
    """Every part just within its size, as many texts and text characters as are read, cells up to
    the cap, elements with as many attributes as are read, and many relationships of long types."""
    parts = crafted_parts()
    part = 127 << 20
    # With the two texts of the first row 2,000,000 texts, 66 million characters: just below 64 Mi.
    parts["xl/sharedStrings.xml"][1:2] = repeat(b"<si><t>" + b"y" * 33 + b"</t></si>", 2000000 - 2)
    # 45,000 relationships of 2000 characters: about 93 MB.
    parts["xl/_rels/workbook.xml.rels"][1:1] = (b'<Relationship Id="rIdX%d" Target="t.xml" Type="urn:%s"/>' %
                                                (i, b"t" * 2000) for i in range(45000))
    # 998 rows of a cell in column 10,000: 9,980,002 cells, within the cap and the used range; then
    # elements of 1000 attributes up to the size of a part.
    rows = b"".join(b'<row r="%d"><c r="NTP%d"><v>2</v></c></row>' % (r, r) for r in range(2, 1000))
    padding = b"<x" + b' a=""' * 1000 + b"/>"
    parts["xl/worksheets/sheet1.xml"][2:2] = [rows] + list(repeat(padding, (part - len(rows)) // len(padding)))
    # The workbook part too: sheets after the first with 1000 attributes each, their names included.
    sheet = b'<sheet name="x"' + b' a=""' * 999 + b"/>"
    parts["xl/workbook.xml"][2:2] = repeat(sheet, part // len(sheet))
    write_parts(path, parts)


def usedrange(path, texts):
    """An .xlsx that passes every cap but the used range: `texts` shared texts of 33 characters
    (2,000,000 all but fill the budget of the texts), 999 rows of 10,000 blank cells (9,990,000,
    within the cap, in a part of 120 MB), then one cell in row 1001 that names the last text: 1001
    rows of 10,001 columns."""
    row = b"<row>" + b'<c s="123"/>' * 10000 + b"</row>"
    last = b'<row r="1001"><c r="A1001" t="s"><v>%d</v></c></row>' % (texts - 1)
    mini_xlsx(path, list(repeat(row, 999)) + [last], repeat(b"<si><t>" + b"y" * 33 + b"</t></si>", texts))


def split(path):
    """Inline and shared texts of 65536 bytes and more, each with a character of two, three or four
    bytes that begins one, two or three bytes before byte 65536 of the text: 21,000 characters of
    three bytes before it, so that the text stays within what a cell holds."""
    texts = []
    for ch in ("\u00e9", "\u20ac", "\U0001F600"):
        size = len(ch.encode())
        for before in range(1, size):
            texts.append("\u20ac" * 21000 + "x" * (65536 - before - 63000) + ch + "z" * 5000 + ch)
    rows = b"".join(b'<row r="%d"><c r="A%d" t="inlineStr"><is><t>%s</t></is></c><c r="B%d" t="s"><v>%d</v></c></row>'
                    % (i + 2, i + 2, t.encode(), i + 2, i + 1) for i, t in enumerate(texts))
    parts = crafted_parts(rows)
    parts["xl/sharedStrings.xml"][2:2] = [b"<si><t>%s</t></si>" % t.encode() for t in texts]
    write_parts(path, parts)


def xls_sst_long(text):
    """The SST record of one 8-bit text, of any length up to 65535: its characters go on in
    CONTINUE records, each beginning with the flags byte of the rest of the text."""
    data = text.encode("latin-1")
    first = 8224 - 8 - 3
    recs = [xls_rec(0x00FC, struct.pack("<IIHB", 1, 1, len(data), 0) + data[:first])]
    for at in range(first, len(data), 8223):
        recs.append(xls_rec(0x003C, b"\x00" + data[at:at + 8223]))
    return b"".join(recs)


def long_text(length):
    return ("%07d " % length + "y" * length)[:length]


def named(path, rows, cols, length):
    """`rows` rows of `cols` cells that all name the one shared text of `length` characters."""
    if path.endswith(".xls"):
        cells = b"".join(xls_rec(0x00FD, struct.pack("<HHHI", r, c, 15, 0)) for r in range(rows) for c in range(cols))
        xls_sheet(path, cells, xls_sst_long(long_text(length)))
        return

    def sheet():
        for r in range(rows):
            yield b'<row r="%d">%s</row>' % (r + 1, b"".join(
                b'<c r="%s%d" t="s"><v>0</v></c>' % (column_name(c).encode(), r + 1) for c in range(cols)))
    mini_xlsx(path, sheet(), [b"<si><t>%s</t></si>" % long_text(length).encode()])


def named_statement(path, rows, length, kind="shared", char="z"):
    """An Argenta statement: the bank's header and `rows` rows whose message (the last column) names
    one shared text of `length` characters, or with `kind` "inline" holds an inline text of that
    length of its own (of characters `char` after its number) beside a short shared text; the
    other texts are inline, the dates texts."""
    def inline(ref, text):
        return b'<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text.encode())

    def sheet():
        yield b'<row r="1">%s</row>' % b"".join(
            inline(b"%s1" % column_name(c).encode(), h) for c, h in enumerate(STATEMENT_HEADER))
        for r in range(2, rows + 2):
            day = "2024-02-%02d" % (1 + r % 28)
            values = ["BE68 5390 0754 7034", day, day, "REF%05d" % r, "Overschrijving", None, "EUR", day,
                      "BE71 0961 2345 6769", "Jansen %d" % r]
            cells = b""
            for c, v in enumerate(values):
                ref = b"%s%d" % (column_name(c).encode(), r)
                cells += b'<c r="%s"><v>-%d.25</v></c>' % (ref, r) if v is None else inline(ref, v)
            if kind == "inline":
                cells += inline(b"K%d" % r, ("%07d " % r + char * length)[:length])
            else:
                cells += b'<c r="K%d" t="s"><v>0</v></c>' % r
            yield b'<row r="%d">%s</row>' % (r, cells)
    mini_xlsx(path, sheet(), [b"<si><t>%s</t></si>" % long_text(length if kind == "shared" else 8).encode()])


def wide(path, rows, cols, count, length):
    """`rows` rows of `cols` cells, cell i of a row naming shared text i % `count`, each text
    `length` characters long."""
    def sheet():
        for r in range(rows):
            yield b'<row r="%d">%s</row>' % (r + 1, b"".join(
                b'<c r="%s%d" t="s"><v>%d</v></c>' % (column_name(c).encode(), r + 1, c % count) for c in range(cols)))
    mini_xlsx(path, sheet(), (b"<si><t>%s</t></si>" % ("%04d " % i + "w" * length)[:length].encode()
                              for i in range(count)))


def referenced(path, where, length):
    """A reference to an entity, then `length` characters more: in an attribute that no reader
    reads, of the second row's cell ("attribute", or "brackets" with a "<" now and then), or in the
    text of an element that none reads ("text")."""
    body = repeat(b"y", length)
    if where == "brackets":
        # The parser lets a value hold "<": one every 64 Ki characters.
        body = repeat(b"y" * 65535 + b"<", length // 65536)
    if where in ("attribute", "brackets"):
        chunks = [b'<row r="2"><c r="A2" x="&amp;'] + list(body) + [b'"><v>1</v></c></row>']
    else:
        chunks = [b'<row r="2"><c r="A2"><v>1</v><x>&amp;'] + list(body) + [b"</x></c></row>"]
    parts = crafted_parts()
    parts["xl/worksheets/sheet1.xml"][2:2] = chunks
    write_parts(path, parts)


def fill(path, rows, cols, length, char):
    """`rows` rows of an inline text of `length` characters `char` and `cols` - 1 empty cells."""
    text = (char * length).encode()

    def sheet():
        for r in range(rows):
            yield b'<row r="%d"><c t="inlineStr"><is><t>%s</t></is></c>%s</row>' % (r + 1, text, b"<c/>" * (cols - 1))
    mini_xlsx(path, sheet())


def longcells(path, where, count, length, char):
    """`count` cells in row 1, each a text of `length` characters `char`: shared or inline."""
    text = char.encode()

    def cell(c):
        ref = b"%s1" % column_name(c).encode()
        if where == "shared":
            return [b'<c r="%s" t="s"><v>%d</v></c>' % (ref, c)]
        return [b'<c r="%s" t="inlineStr"><is><t>' % ref] + list(repeat(text, length)) + [b"</t></is></c>"]

    def sheet():
        yield b'<row r="1">'
        for c in range(count):
            yield from cell(c)
        yield b"</row>"

    def shared():
        for _ in range(count):
            yield b"<si><t>"
            yield from repeat(text, length)
            yield b"</t></si>"
    mini_xlsx(path, sheet(), shared() if where == "shared" else None)


def misplaced(path, how):
    """An Argenta statement of six rows whose texts are all texts of their own (the dates too), its
    cells in order, or with one out of its place: "twice" gives F3 (the amount) a second time with
    the next row's amount, "back" moves F3 after K3, "rowback" gives row 3 again after row 7 with
    other values, "cellrowback" puts a cell of row 3 into row 4 (.xlsx only)."""
    rows = []
    for r in range(2, 8):
        day = "2024-02-%02d" % r
        rows.append((r, ["BE68 5390 0754 7034", day, day, "REF%05d" % r, "Overschrijving", -10.25 * r, "EUR", day,
                         "BE71 0961 2345 6769", "Jansen %d" % r, "Factuur %d" % r]))
    cells = [(1, c, h) for c, h in enumerate(STATEMENT_HEADER)]
    for r, values in rows:
        row = [(r, c, v) for c, v in enumerate(values)]
        if r == 3 and how == "twice":
            row.insert(6, (3, 5, rows[2][1][5]))
        if r == 3 and how == "back":
            row.append(row.pop(5))
        if r == 4 and how == "cellrowback":
            row.insert(1, (3, 10, "Later"))
        cells += row
    if how == "rowback":
        cells += [(3, c, v) for c, v in enumerate(rows[1][1][:5] + [-99.5] + rows[1][1][6:])]
    if path.lower().endswith(".xls"):
        xls_sheet(path, b"".join(xls_number(r - 1, c, v) if isinstance(v, float) else xls_label(r - 1, c, v)
                                 for r, c, v in cells))
        return

    def xml(r, c, v):
        ref = b"%s%d" % (column_name(c).encode(), r)
        if isinstance(v, float):
            return b'<c r="%s"><v>%r</v></c>' % (ref, v)
        return b'<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, xml_text(v))
    chunks, open_row = [], None
    for r, c, v in cells:
        # A cell put into the row of another keeps the row it stands in.
        if how == "cellrowback" and (r, c) == (3, 10) and open_row == 4:
            chunks.append(xml(r, c, v))
            continue
        if r != open_row:
            if open_row is not None:
                chunks.append(b"</row>")
            chunks.append(b'<row r="%d">' % r)
            open_row = r
        chunks.append(xml(r, c, v))
    chunks.append(b"</row>")
    mini_xlsx(path, chunks)


XLS_ORDERS = ("rows", "heading-last", "bottom-up", "columns", "random", "random-twice")


def xls_order(path, order):
    """An Argenta statement of 40 rows as xlwt writes it, its cell records in the order a script
    that calls the writer so leaves them: "rows" in order, "heading-last" the heading after the
    rows, "bottom-up" the last row first, "columns" column by column, "random" in a shuffled order;
    "random-twice" also gives F21 (an amount) once more with another value, far from the first."""
    import random
    import xlwt
    import xlwt.CompoundDoc
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Argenta")
    date_style = xlwt.easyxf(num_format_str="DD/MM/YYYY")
    rows = [(0, STATEMENT_HEADER)] + list(enumerate(bench_rows(40), start=1))
    if order == "heading-last":
        rows = rows[1:] + rows[:1]
    elif order == "bottom-up":
        rows = rows[::-1]
    # xlwt writes the rows in the order they were first written to, and the cells of a row from
    # left to right.
    for r, row in rows:
        for c, v in enumerate(row):
            ws.write(r, c, v, date_style) if isinstance(v, datetime.date) else ws.write(r, c, v)
    if order in ("rows", "heading-last", "bottom-up"):
        wb.save(path)
        return
    out, cells, at = [], [], None
    for kind, body in xls_records(wb.get_biff_data()):
        if kind == 0x00BD:  # MULRK: one RK record a cell, so that the cells can be put in any order
            row, first = struct.unpack_from("<HH", body, 0)
            for i in range((len(body) - 6) // 6):
                cells.append((row, first + i, xls_rec(0x027E, struct.pack("<HH", row, first + i) +
                                                     body[4 + 6 * i:10 + 6 * i])))
        elif kind in XLS_CELL_RECORDS:
            row, col = struct.unpack_from("<HH", body, 0)
            cells.append((row, col, xls_rec(kind, body)))
        else:
            out.append(xls_rec(kind, body))
            continue
        if at is None:
            at = len(out)
    if order == "columns":
        cells.sort(key=lambda cell: (cell[1], cell[0]))
    elif order.startswith("random"):
        random.Random(68).shuffle(cells)
    if order == "random-twice":
        first = next(i for i, cell in enumerate(cells) if cell[:2] == (20, 5))
        cells.insert(len(cells) if first < len(cells) // 2 else 0, (20, 5, xls_number(20, 5, -99.5)))
    out[at:at] = [cell[2] for cell in cells]
    xlwt.CompoundDoc.XlsDoc().save(path, fix_boundsheet(out))


def xls_columns(path, rows, order):
    """An .xls of `rows` rows of 256 blank cells, their BLANK records column by column ("columns")
    or row by row ("rows")."""
    places = ([(r, c) for c in range(256) for r in range(rows)] if order == "columns" else
              [(r, c) for r in range(rows) for c in range(256)])
    blank = struct.Struct("<HHHHH")
    xls_sheet(path, b"".join(blank.pack(0x0201, 6, r, c, 15) for r, c in places))


def twoshared(path):
    """The workbook names two shared-strings tables: B1 names text 0, "gedeeld" in the first and
    "anders" in the second."""
    parts = crafted_parts()
    parts["xl/_rels/workbook.xml.rels"][1:1] = [
        b'<Relationship Id="rId9" Target="sharedStrings2.xml" Type="%s/sharedStrings"/>' % REL_NS]
    parts["xl/sharedStrings2.xml"] = [b"<sst " + MAIN_NS + b">", b"<si><t>anders</t></si>", b"</sst>"]
    write_parts(path, parts)
def xml_text(v):
    return v.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").encode()


def statement_parts(count, places, longer=0):
    """The parts of an Argenta export of `count` rows below its header: the dates date cells, the
    amounts numbers, the currency a shared text and every other text an inline one, every message
    `longer` characters longer. `places` maps a place to bytes put there (into the first row's
    text, an attribute of its first cell, the shared text, a number format, the sheet's name, a
    relationship's id or a content type)."""
    def at(place):
        return places.get(place, b"")

    def rel(i, target, kind):
        return b'<Relationship Id="rId%d%s" Target="%s" Type="%s/%s"/>' % (i, at("rels"), target, REL_NS, kind)

    def inline(ref, v):
        return b'<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, v)

    header = STATEMENT_HEADER
    cols = [column_name(c).encode() for c in range(len(header))]
    tail = b" " + b"".join(b"%d" % (n % 10) for n in range(longer - 1)) if longer else b""

    def rows():
        yield b'<row r="1">' + b"".join(inline(b"%s1" % cols[c], xml_text(h)) for c, h in enumerate(header)) + b"</row>"
        start = datetime.date(2024, 1, 1)
        for i in range(count):
            r = i + 2
            day = start + datetime.timedelta(days=i % 366)
            serial = b"%d" % (day - datetime.date(1899, 12, 30)).days
            amount = (1 if i % 3 == 0 else -1) * (1 + (i * 37) % 99999)
            first = b'<c r="A%d" t="inlineStr"%s><is><t>BE68 5390 0754 7034</t></is></c>' % (
                r, b' s="0" x="' + at("attribute") + b'"' if i == 0 and "attribute" in places else b"")
            yield (b'<row r="%d">' % r + first +
                   b'<c r="B%d" s="1"><v>%s</v></c><c r="C%d" s="1"><v>%s</v></c>' % (r, serial, r, serial) +
                   inline(b"D%d" % r, b"REF%07d" % i) +
                   inline(b"E%d" % r, b"Overschrijving" + (at("text") if i == 0 else b"")) +
                   b'<c r="F%d"><v>%s%d.%02d</v></c>' % (r, b"-" if amount < 0 else b"", abs(amount) // 100, abs(amount) % 100) +
                   b'<c r="G%d" t="s"><v>0</v></c>' % r + inline(b"H%d" % r, day.strftime("%d-%m-%Y").encode()) +
                   inline(b"I%d" % r, b"BE71 0961 2345 6769") + inline(b"J%d" % r, b"Klant %d" % (i % 500)) +
                   inline(b"K%d" % r, b"Factuur %d" % i + tail) + b"</row>")

    ct = b"http://schemas.openxmlformats.org/package/2006/content-types"
    main = b"application/vnd.openxmlformats-officedocument.spreadsheetml."

    def override(part, kind):
        return b'<Override PartName="/%s" ContentType="%s%s+xml"/>' % (part, main, kind)
    return {
        "[Content_Types].xml": [b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Types xmlns="' + ct + b'">'
                                b'<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                                b'<Default Extension="xml" ContentType="application/xml' + at("types") + b'"/>' +
                                override(b"xl/workbook.xml", b"sheet.main") +
                                override(b"xl/worksheets/sheet1.xml", b"worksheet") +
                                override(b"xl/sharedStrings.xml", b"sharedStrings") +
                                override(b"xl/styles.xml", b"styles") + b"</Types>"],
        "_rels/.rels": [b"<Relationships>", rel(1, b"xl/workbook.xml", b"officeDocument"), b"</Relationships>"],
        "xl/workbook.xml": [b"<workbook " + MAIN_NS + b' xmlns:r="' + REL_NS + b'"><sheets>',
                            b'<sheet name="Argenta%s" sheetId="1" r:id="rId1%s"/>' % (at("workbook"), at("rels")),
                            b"</sheets></workbook>"],
        "xl/_rels/workbook.xml.rels": [b"<Relationships>", rel(1, b"worksheets/sheet1.xml", b"worksheet") +
                                       rel(2, b"sharedStrings.xml", b"sharedStrings") +
                                       rel(3, b"styles.xml", b"styles"), b"</Relationships>"],
        "xl/sharedStrings.xml": [b"<sst " + MAIN_NS + b">", b"<si><t>EUR" + at("shared") + b"</t></si>", b"</sst>"],
        "xl/styles.xml": [b"<styleSheet " + MAIN_NS + b'><numFmts count="1"><numFmt numFmtId="164" formatCode="0.00' +
                          at("styles") + b'"/></numFmts><cellXfs>', b'<xf numFmtId="0"/><xf numFmtId="14"/>',
                          b"</cellXfs></styleSheet>"],
        "xl/worksheets/sheet1.xml": [b"<worksheet " + MAIN_NS + b"><sheetData>", rows(), b"</sheetData></worksheet>"],
    }


def statement(path, count, compression, args):
    """The export of statement_parts, each part stored or deflated; "cut PART MARK" ends the part at
    the end of the first MARK, "swap PART MARK TEXT" puts TEXT in place of the first MARK."""
    import zipfile
    import re

    def raw(text):
        # "\xHH" stands for the byte HH, so that a text may hold bytes that are no UTF-8.
        return re.sub(rb"\\x([0-9A-Fa-f]{2})", lambda m: bytes([int(m.group(1), 16)]), text.encode())
    places, edits, longer = {}, {}, 0
    i = 0
    while i < len(args):
        if args[i] == "longer":
            longer = int(args[i + 1])
            i += 2
        elif args[i] == "cut":
            edits[args[i + 1]] = (raw(args[i + 2]), None)
            i += 3
        elif args[i] == "swap":
            edits[args[i + 1]] = (raw(args[i + 2]), raw(args[i + 3]))
            i += 4
        else:
            places[args[i]] = raw(args[i + 1])
            i += 2
    parts = statement_parts(count, places, longer)
    names = {"sheet": "xl/worksheets/sheet1.xml", "shared": "xl/sharedStrings.xml", "types": "[Content_Types].xml"}
    kind = zipfile.ZIP_STORED if compression == "stored" else zipfile.ZIP_DEFLATED
    found = {}  # the first place of every inserted text in the part it went into
    contexts = {"text": b"Overschrijving", "attribute": b' x="', "shared": b"EUR", "styles": b'formatCode="0.00',
                "workbook": b'name="Argenta', "rels": b'Id="rId1', "types": b"application/xml"}
    with zipfile.ZipFile(path, "w", kind) as z:
        for name, chunks in parts.items():
            edit = next((e for k, e in edits.items() if names[k] == name), None)
            offset = 0

            def write(f, data):
                nonlocal offset
                for place, text in places.items():
                    before = contexts.get(place, b"")
                    at = data.find(before + text)
                    if place not in found and at >= 0:
                        found[place] = offset + at + len(before)
                f.write(data)
                offset += len(data)
            with z.open(name, "w", force_zip64=True) as f:
                if edit is None:
                    for chunk in chunks:
                        if isinstance(chunk, bytes):
                            write(f, chunk)
                        else:
                            for row in chunk:
                                write(f, row)
                    continue
                data = b"".join(c if isinstance(c, bytes) else b"".join(c) for c in chunks)
                mark, text = edit
                at = data.index(mark)
                write(f, data[:at + len(mark)] if text is None else data[:at] + text + data[at + len(mark):])
        for info in z.infolist():
            print(info.filename, info.file_size)
    for place, at in found.items():
        print("@" + place, at)


def dump_xlsx(path):
    import openpyxl
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[0]
    cells = []
    for (r, c), cell in sorted(ws._cells.items()):
        v = cell.value
        if v is None:
            kind, value = "blank", ""
        elif cell.data_type == "e":
            kind, value = "error", str(v)
        elif isinstance(v, bool):
            kind, value = "boolean", "true" if v else "false"
        elif isinstance(v, (datetime.datetime, datetime.date)):
            kind, value = "date", v.strftime("%Y-%m-%d")
        elif isinstance(v, (int, float)):
            kind, value = "number", repr(float(v))
        else:
            kind, value = "text", str(v)
        cells.append([r - 1, c - 1, kind, value])
    used = any(k != "blank" for _, _, k, _ in cells) or bool(cells)
    bounds = [ws.min_row - 1, ws.max_row - 1, ws.min_column - 1, ws.max_column] if used else [0, -1, 0, 0]
    return {"bounds": bounds, "cells": cells}


def dump_xls(path):
    import xlrd
    wb = xlrd.open_workbook(path, formatting_info=True)  # with the blank cells
    ws = wb.sheet_by_index(0)
    kinds = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
             xlrd.XL_CELL_DATE: "date", xlrd.XL_CELL_BOOLEAN: "boolean", xlrd.XL_CELL_ERROR: "error",
             xlrd.XL_CELL_BLANK: "blank"}
    cells = []
    for r in range(ws.nrows):
        for c in range(ws.ncols):
            cell = ws.cell(r, c)
            kind = kinds[cell.ctype]
            if kind == "empty":
                continue
            if kind == "date":
                t = xlrd.xldate_as_tuple(cell.value, wb.datemode)
                value = "%04d-%02d-%02d" % t[:3]
            elif kind == "number":
                value = repr(float(cell.value))
            elif kind == "boolean":
                value = "true" if cell.value else "false"
            elif kind == "error":
                value = xlrd.error_text_from_code.get(cell.value, str(cell.value))
            else:
                value = str(cell.value)
            cells.append([r, c, kind, value])
    # xlrd counts rows and columns from 0; the used range is that of the cells it read.
    bounds = ([min(c[0] for c in cells), max(c[0] for c in cells), min(c[1] for c in cells),
               max(c[1] for c in cells) + 1] if cells else [0, -1, 0, 0])
    return {"bounds": bounds, "cells": cells}


def main(argv):
    if len(argv) == 4 and argv[1] == "make":
        imports, app = argv[2], argv[3]
        make_cells_xlsx(os.path.join(imports, "cellen.xlsx"))
        make_cells_xls(os.path.join(imports, "cellen.xls"))
        make_range_c(os.path.join(imports, "bereik-c.xlsx"), os.path.join(imports, "bereik-c.xls"))
        make_empty(os.path.join(imports, "leeg.xlsx"), os.path.join(imports, "leeg.xls"))
        make_1904(os.path.join(imports, "datum-1904.xlsx"))
        make_1904_xls(os.path.join(imports, "datum-1904.xls"))
        make_kinds_xls(os.path.join(imports, "soorten.xls"))
        make_biff5(os.path.join(imports, "biff5.xls"))
        if not os.path.exists(os.path.join(imports, "formules.xlsx")):
            make_formulas_xlsx(os.path.join(imports, "formules.xlsx"))
        make_running(imports)
        for order, name in (("rows", "rijen"), ("heading-last", "kop-laatst"), ("bottom-up", "onderop"),
                            ("columns", "kolommen"), ("random", "door-elkaar")):
            xls_order(os.path.join(imports, "volgorde-%s.xls" % name), order)
        make_statement(app)
        return 0
    if len(argv) == 3 and argv[1] == "dump":
        path = argv[2]
        data = dump_xlsx(path) if path.lower().endswith(".xlsx") else dump_xls(path)
        json.dump(data, sys.stdout, ensure_ascii=False)
        return 0
    if len(argv) == 3 and argv[1] == "broken":
        broken(argv[2])
        return 0
    if len(argv) == 3 and argv[1] == "hostile":
        hostile(argv[2])
        return 0
    if len(argv) in (4, 6) and argv[1] == "texts" and text_kind(argv[3]):
        count, length = (int(argv[4]), int(argv[5])) if len(argv) == 6 else (1040, 65000)
        texts(argv[2], argv[3], count, length)
        return 0
    if len(argv) == 5 and argv[1] == "rows":
        row_order(argv[2], int(argv[3]), argv[4])
        return 0
    if len(argv) == 5 and argv[1] == "attributes":
        attributes(argv[2], argv[3], int(argv[4]))
        return 0
    if len(argv) == 5 and argv[1] == "relations":
        relations(argv[2], int(argv[3]), int(argv[4]))
        return 0
    if len(argv) == 5 and argv[1] == "widths":
        widths(argv[2], int(argv[3]), int(argv[4]))
        return 0
    if len(argv) == 3 and argv[1] == "allcaps":
        allcaps(argv[2])
        return 0
    if len(argv) == 4 and argv[1] == "usedrange":
        usedrange(argv[2], int(argv[3]))
        return 0
    if len(argv) == 3 and argv[1] == "split":
        split(argv[2])
        return 0
    if len(argv) == 6 and argv[1] == "named":
        named(argv[2], int(argv[3]), int(argv[4]), int(argv[5]))
        return 0
    if len(argv) in (5, 6, 7) and argv[1] == "namedstatement":
        named_statement(argv[2], int(argv[3]), int(argv[4]), *argv[5:])
        return 0
    if len(argv) == 7 and argv[1] == "wide":
        wide(argv[2], int(argv[3]), int(argv[4]), int(argv[5]), int(argv[6]))
        return 0
    if len(argv) == 5 and argv[1] == "referenced" and argv[3] in ("attribute", "brackets", "text"):
        referenced(argv[2], argv[3], int(argv[4]))
        return 0
    if len(argv) == 7 and argv[1] == "fill":
        fill(argv[2], int(argv[3]), int(argv[4]), int(argv[5]), argv[6])
        return 0
    if len(argv) == 7 and argv[1] == "longcells" and argv[3] in ("shared", "inline"):
        longcells(argv[2], argv[3], int(argv[4]), int(argv[5]), argv[6])
        return 0
    if len(argv) == 4 and argv[1] == "misplaced" and argv[3] in ("order", "twice", "back", "rowback", "cellrowback"):
        misplaced(argv[2], argv[3])
        return 0
    if len(argv) == 4 and argv[1] == "xlsorder" and argv[3] in XLS_ORDERS:
        xls_order(argv[2], argv[3])
        return 0
    if len(argv) == 5 and argv[1] == "xlscolumns" and argv[4] in ("rows", "columns"):
        xls_columns(argv[2], int(argv[3]), argv[4])
        return 0
    if len(argv) == 3 and argv[1] == "twoshared":
        twoshared(argv[2])
        return 0
    if len(argv) >= 5 and argv[1] == "statement" and argv[4] in ("stored", "deflated"):
        statement(argv[2], int(argv[3]), argv[4], argv[5:])
        return 0
    if len(argv) == 4 and argv[1] == "bench":
        bench(argv[2], int(argv[3]))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
