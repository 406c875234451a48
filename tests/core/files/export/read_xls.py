"""Reads a workbook with xlrd (an independent reader) and prints what the export tests check
as JSON: per sheet its name, whether it is selected, every non-empty cell as
[row, column, xlrd cell type, value, number format] and every COLINFO as [width, number format]."""
import json
import sys

import xlrd


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True)

    def number_format(xf_index):
        return book.format_map[book.xf_list[xf_index].format_key].format_str

    sheets = []
    for sheet in book.sheets():
        cells = []
        for row in range(sheet.nrows):
            for column, cell in enumerate(sheet.row(row)):
                if cell.ctype != xlrd.XL_CELL_EMPTY:
                    cells.append([row, column, cell.ctype, cell.value,
                                  number_format(cell.xf_index)])
        widths = {str(column): [info.width, number_format(info.xf_index)]
                  for column, info in sheet.colinfo_map.items()}
        sheets.append({"name": sheet.name, "selected": bool(sheet.sheet_selected),
                       "rows": sheet.nrows, "cells": cells, "widths": widths})
    json.dump({"sheets": sheets}, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
