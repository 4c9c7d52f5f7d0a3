"""Reads and writes dBASE III tables with python3-dbf for the table engine's interop tests.

read FILE   prints the fields ("field NAME TYPE WIDTH DECIMALS") and the records
            ("record N live|deleted value...", each value as Python's repr) of a table.
write FILE  writes a table of every field type, with code-page-850 text and one deleted record.
add FILE, renumber FILE, delete FILE, pack FILE
            change a company table (NUMERO, NOMBRE...) as staff do with the program closed:
            add company 6, renumber the second record to 60, delete the third record, or
            delete the second record and pack the table.
"""
import datetime
import sys

import dbf


def read(path):
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    print("codepage", table.codepage.name)
    for name in table.field_names:
        kind, width, decimals, _ = table.field_info(name)
        print("field", name.upper(), chr(kind), width, decimals)
    for n, record in enumerate(table, start=1):
        state = "deleted" if dbf.is_deleted(record) else "live"
        print("record", n, state, " ".join(repr(value) for value in record))
    table.close()


def write(path):
    table = dbf.Table(path, "CLAVE C(2); TEXTO C(20); IMPORTE N(12,2); CUENTA N(3,0); "
                      "FECHA D; SI L", dbf_type="db3", codepage="cp850")
    table.open(dbf.READ_WRITE)
    table.append(("A1", "Año fiscal Ñandú", 1234.56, 7, datetime.date(2019, 12, 31), True))
    table.append(("B2", "borrado", -0.5, 998, None, False))
    table.append(("C3", "", 0, 0, datetime.date(2020, 2, 29), None))
    dbf.delete(table[1])
    table.close()


def edit(change):
    def run(path):
        table = dbf.Table(path)
        table.open(dbf.READ_WRITE)
        change(table)
        table.close()
    return run


def renumber(table):
    with table[1] as record:
        record.numero = 60


def pack(table):
    dbf.delete(table[1])
    table.pack()


if __name__ == "__main__":
    {"read": read, "write": write,
     "add": edit(lambda table: table.append({"numero": 6, "nombre": "NUEVA"})),
     "renumber": edit(renumber),
     "delete": edit(lambda table: dbf.delete(table[2])),
     "pack": edit(pack)}[sys.argv[1]](sys.argv[2])
