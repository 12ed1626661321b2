#!/usr/bin/python3
"""The workbook of the manual-import window tests, made with openpyxl (Debian's python3-openpyxl).

  manual-workbook.py FIXTURES    writes FIXTURES/handmatig-werkmap.xlsx and FIXTURES/zonder-blad.xlsx,
                                 the same workbook without the part of its first sheet
"""
import datetime
import os
import sys
import zipfile

FIXED_TIME = datetime.datetime(2024, 1, 1, 12, 0, 0)


def without_sheet(folder):
    with zipfile.ZipFile(os.path.join(folder, "handmatig-werkmap.xlsx")) as z:
        parts = [(i, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(os.path.join(folder, "zonder-blad.xlsx"), "w", zipfile.ZIP_DEFLATED) as out:
        for info, data in parts:
            if info.filename != "xl/worksheets/sheet1.xml":
                out.writestr(info, data)


def main(folder):
    import openpyxl

    wb = openpyxl.Workbook()
    ws = wb.active
    rows = [
        ["Datum", "Omschrijving", "Bedrag", "Rekening"],
        [datetime.datetime(2024, 3, 31), 'Monitor 27" scherm', -1234.5, "NL91ABNA0417164300"],
        [],
        [datetime.datetime(2024, 4, 1), "Retour", 99.95, "NL91ABNA0417164300"],
    ]
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            cell = ws.cell(row=r + 1, column=c + 1, value=value)
            if isinstance(value, datetime.datetime):
                cell.number_format = "dd-mm-yyyy"
    wb.properties.created = FIXED_TIME
    wb.properties.modified = FIXED_TIME
    wb.save(os.path.join(folder, "handmatig-werkmap.xlsx"))
    without_sheet(folder)


if __name__ == "__main__":
    main(sys.argv[1])
