#!/usr/bin/python3
"""Test workbooks, made with openpyxl (.xlsx) and xlwt (.xls), and read back with openpyxl and xlrd.

  workbooks.py make IMPORT_FIXTURES APP_FIXTURES   writes the committed fixtures
  workbooks.py dump FILE                           prints every cell of the first sheet as JSON
  workbooks.py bench FILE ROWS                     writes a large bank export for the benchmark
  workbooks.py hostile DIR                         writes workbooks that must be refused

Runs with Debian's python3 and its packages python3-openpyxl, python3-xlwt and python3-xlrd.
"""
import datetime
import json
import os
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
    wb.save(path)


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


def bench(path, count):
    """A bank export of `count` data rows below a header, written as fast as openpyxl can."""
    import openpyxl
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet()
    ws.append(STATEMENT_HEADER)
    start = datetime.date(2024, 1, 1)
    for i in range(count):
        day = start + datetime.timedelta(days=i % 366)
        amount = (1 if i % 3 == 0 else -1) * (1 + (i * 37) % 99999) / 100.0
        ws.append(["BE68 5390 0754 7034", day, day, "REF%07d" % i, "Overschrijving", amount, "EUR",
                   day.strftime("%d-%m-%Y"), "BE71 0961 2345 6769", "Klant %d" % (i % 500), "Factuur %d" % i])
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
    rows = b"".join(b'<row r="%d"><c r="A%d" t="n"><v>1</v></c><c r="XFD%d" t="n"><v>1</v></c></row>' % (i, i, i)
                    for i in range(1, 1001))
    start = head.index(b"<sheetData")
    write("breed.xlsx", [head[:start] + b"<sheetData>" + rows + b"</sheetData>" + tail])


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
    wb = xlrd.open_workbook(path)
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
    bounds = [0, ws.nrows - 1, 0, ws.ncols] if ws.nrows else [0, -1, 0, 0]
    return {"bounds": bounds, "cells": cells}


def main(argv):
    if len(argv) == 4 and argv[1] == "make":
        imports, app = argv[2], argv[3]
        make_cells_xlsx(os.path.join(imports, "cellen.xlsx"))
        make_cells_xls(os.path.join(imports, "cellen.xls"))
        make_range_c(os.path.join(imports, "bereik-c.xlsx"), os.path.join(imports, "bereik-c.xls"))
        make_empty(os.path.join(imports, "leeg.xlsx"), os.path.join(imports, "leeg.xls"))
        make_1904(os.path.join(imports, "datum-1904.xlsx"))
        make_statement(app)
        return 0
    if len(argv) == 3 and argv[1] == "dump":
        path = argv[2]
        data = dump_xlsx(path) if path.lower().endswith(".xlsx") else dump_xls(path)
        json.dump(data, sys.stdout, ensure_ascii=False)
        return 0
    if len(argv) == 3 and argv[1] == "hostile":
        hostile(argv[2])
        return 0
    if len(argv) == 4 and argv[1] == "bench":
        bench(argv[2], int(argv[3]))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
