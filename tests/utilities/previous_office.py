"""Writes last year's installation with python3-dbf, as the import's tests and benchmark read it.

previous_office.py FOLDER [COMPANIES]
  With no count: the tables of the import test (companies 1 to 3, company 3 deleted; text and
  numeric sections of every kind the import treats, and some it leaves out).
  With a count: a full office of that many companies, each with the sections the import moves.
Numeric values: slot k of record r of a section holds r * 1000 + k + 0.25 (plus the company
number times 10000 in the full office), so that every move can be told apart.
"""
import datetime
import sys

import dbf

EMPRE = ("NUMERO N(3,0); NOMBRE C(35); NIF C(10); DELEG C(20); ADMIN C(20); CODIGADM C(5); "
         "PERINI D; PERFIN D; PERIODO C(1); CNAE C(4); CODIGVIA C(2); NOMBRVIA C(30); "
         "NUMERVIA C(3); ESCALVIA C(2); PISOVIA C(2); PUERTVIA C(2); TELEFONO C(10); "
         "CODIGPOS C(5); MUNIC C(25); PROVI C(20); JURIDICA C(1); TOMO C(6); FOLIO C(6); "
         "HOJA C(8); ESTADO C(2); CUENTA C(2); MEMORIA C(2); CARACTER C(2)")
CARAC = "EMPRESA N(3,0); APARTADO C(2); TEXTO C(78)"
DATOS = "EMPRESA N(3,0); APARTADO C(2); " + "; ".join(
    "V%02d N(13,2)" % k for k in range(1, 71))

# The first "I3" record of last year: 78 different characters, "!" at position 1, so that
# every move of a position can be told apart; position 4 holds the flag.
I3_FIRST = "".join(chr(33 + i) for i in range(78))


def i3_first(flag):
    return I3_FIRST[:3] + flag + I3_FIRST[4:]


def table(folder, name, fields):
    t = dbf.Table(folder + "/" + name, fields, dbf_type="db3", codepage="cp850")
    t.open(dbf.READ_WRITE)
    return t


def values(company, record):
    return tuple(company * 10000 + record * 1000 + k + 0.25 for k in range(1, 71))


def company(empre, number, start, end, estado="+ ", caracter="  "):
    empre.append({"numero": number, "nombre": "EMPRESA %03d SL" % number, "nif": "B%08d" % number,
                  "perini": start, "perfin": end, "periodo": "2", "codigvia": "CL",
                  "nombrvia": "MAYOR", "numervia": "%3d" % number, "codigpos": "28001",
                  "munic": "MADRID", "hoja": "M-%05d" % number, "estado": estado,
                  "cuenta": "- ", "memoria": "+ ", "caracter": caracter})


def sections(datos, number, scale):
    for code, records in (("B ", 4), ("EC", 4), ("M1", 2), ("M2", 2), ("M3", 2), ("M4", 2),
                          ("M5", 2), ("M6", 2), ("PE", 2), ("A1", 1), ("D1", 1)):
        for r in range(1, records + 1):
            datos.append((number, code) + values(number * scale, r))


def test_office(folder):
    empre = table(folder, "SOCEMPRE.DBF", EMPRE)
    company(empre, 1, datetime.date(2018, 1, 1), datetime.date(2018, 12, 31), caracter="R ")
    company(empre, 2, datetime.date(2015, 7, 1), datetime.date(2016, 6, 30))
    company(empre, 3, datetime.date(2018, 3, 1), datetime.date(2019, 2, 28))
    dbf.delete(empre[2])
    company(empre, 4, datetime.date(2018, 3, 1), datetime.date(2019, 2, 28), estado="L ")
    empre.close()

    carac = table(folder, "SOCCARAC.DBF", CARAC)
    for row in ((1, "T1", "socio uno"), (1, "I3", i3_first("2")),
                (1, "I3", ("x" * 30 + "0123456789" * 3 + "y" * 18)), (1, "I3", "tercera"),
                (1, "IG", "informe"), (1, "P1", "accionista"), (1, "BA", "banco"),
                (1, "I2", "segunda"), (2, "I3", i3_first("1")), (2, "CJ", "certificado"),
                (3, "I3", i3_first("2")), (4, "I3", i3_first("3")), (4, "P2", "participada")):
        carac.append(row)
    dbf.delete(carac[10])
    carac.close()

    datos = table(folder, "SOCDATOS.DBF", DATOS)
    sections(datos, 1, 0)
    datos.append((2, "PE") + values(0, 1))  # a section with one of its two records
    datos.append((4, "B ") + values(0, 1))
    dbf.delete(datos[len(datos) - 1])
    datos.close()


def full_office(folder, count):
    empre = table(folder, "SOCEMPRE.DBF", EMPRE)
    for n in range(1, count + 1):
        company(empre, n, datetime.date(2018, 1, 1), datetime.date(2018, 12, 31))
    empre.close()
    carac = table(folder, "SOCCARAC.DBF", CARAC)
    for n in range(1, count + 1):
        for row in ((n, "I3", i3_first("2")), (n, "I3", "0123456789" * 7), (n, "I2", "linea"),
                    (n, "P1", "accionista"), (n, "T1", "socio"), (n, "IG", "informe")):
            carac.append(row)
    carac.close()
    datos = table(folder, "SOCDATOS.DBF", DATOS)
    for n in range(1, count + 1):
        sections(datos, n, 1)
    datos.close()


if __name__ == "__main__":
    if len(sys.argv) == 2:
        test_office(sys.argv[1])
    else:
        full_office(sys.argv[1], int(sys.argv[2]))
