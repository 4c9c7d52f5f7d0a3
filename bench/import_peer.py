"""The previous-year import done with python3-dbf, the peer of the import benchmark.

import_peer.py PREVIOUS TARGET
Reads last year's three tables from PREVIOUS and writes this year's into TARGET as the program
does: companies with their periods moved on and states cleared, the "I", "P" and "T" text
sections with the first "I3" record of each company converted, the "B", "EC", "M" and "PE"
numeric sections with last year's figures moved to the previous-year records.
"""
import datetime
import sys

import dbf

DAY = datetime.timedelta(days=1)


def open_table(path):
    t = dbf.Table(path)
    t.open(dbf.READ_ONLY)
    return t


def new_like(old, path):
    t = old.new(path)
    t.open(dbf.READ_WRITE)
    return t


def companies(prev, target):
    old = open_table(prev + "/SOCEMPRE.DBF")
    new = new_like(old, target + "/SOCEMPRE.DBF")
    for r in old:
        if dbf.is_deleted(r):
            continue
        row = {name: r[name] for name in old.field_names}
        start, end = row["perini"], row["perfin"]
        if start:
            start = start + DAY * (366 if start <= datetime.date(2016, 2, 28) else 365)
        if end:
            end = end + DAY * 365
        row["perini"], row["perfin"] = start, end
        if start == datetime.date(2019, 1, 1):
            row["perfin"], row["periodo"] = datetime.date(2019, 12, 31), "1"
        for state in ("estado", "cuenta", "memoria", "caracter"):
            row[state] = "  "
        new.append(row)
    new.close()
    old.close()


def texts(prev, target):
    old = open_table(prev + "/SOCCARAC.DBF")
    new = new_like(old, target + "/SOCCARAC.DBF")
    seen = set()
    for pick in (lambda c: c[0] == "I" and c != "IG", lambda c: c[0] == "P",
                 lambda c: c[0] == "T"):
        for r in old:
            if dbf.is_deleted(r) or not pick(r.apartado):
                continue
            text = r.texto
            if r.apartado == "I3" and r.empresa not in seen:
                seen.add(r.empresa)
                t = text.ljust(78)
                text = (t[0] + " " + t[2] + ("+" if t[3] in "12" else " ") + t[4] + " " +
                        t[6:14] + t[14:20] * 2 + t[26:32] * 2 + " 8  " + t[42:46] + " " +
                        t[47] + " " + t[49:52] + t[52] + "    " + t[57:69] + "30-03-20")
            new.append((r.empresa, r.apartado, text))
    new.close()
    old.close()


def figures(prev, target):
    old = open_table(prev + "/SOCDATOS.DBF")
    new = new_like(old, target + "/SOCDATOS.DBF")
    groups = {}
    for pick in (lambda c: c[0] == "B", lambda c: c == "EC", lambda c: c[0] == "M",
                 lambda c: c == "PE"):
        for r in old:
            if dbf.is_deleted(r) or not pick(r.apartado):
                continue
            groups.setdefault((r.empresa, r.apartado), []).append(list(r))
    for (company, code), records in groups.items():
        zero = [0] * 70
        if code in ("B ", "EC") and len(records) == 4:
            o = [rec[2:] for rec in records]
            if code == "B ":
                now = [zero, zero, o[0], o[1]]
            else:
                now = [o[2][:60] + o[0][60:], o[3][:60] + o[1][60:], zero[:60] + o[2][60:],
                       zero[:50] + o[3][50:]]
            records = [rec[:2] + n for rec, n in zip(records, now)]
        elif len(records) == 2:
            o = [rec[2:] for rec in records]
            now = [zero[:63] + o[0][63:], o[0][:63] + o[1][63:]]
            records = [rec[:2] + n for rec, n in zip(records, now)]
        for rec in records:
            new.append(tuple(rec))
    new.close()
    old.close()


if __name__ == "__main__":
    companies(sys.argv[1], sys.argv[2])
    texts(sys.argv[1], sys.argv[2])
    figures(sys.argv[1], sys.argv[2])
