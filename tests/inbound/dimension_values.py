#!/usr/bin/python3
"""Checks the dimension values of QXL files against the drawings they were
translated from, read by ezdxf.

Usage: dimension_values.py QXL DXF [QXL DXF ...]

DXF is the drawing itself or, for a DWG file, its DXF twin. Every
DIMENSION of the model space is looked up in its block; the texts of the
block, also those of the blocks it inserts, are that dimension's text. In
the QXL file every dimension statement with a value must have a value that
is part of the text of a dimension of its own (no two statements share
one), a statement without a value must stand for a dimension whose block
holds no text, and every dimension must be a statement or a group of its
elements ("MASS..."). Prints one line a pair and what does not fit, and
exits 1 when anything does not fit; exits 77 when ezdxf is missing.
"""
import re
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(77)

# The value, pre- and post-text of a dimension statement: the first three
# strings of its text list, behind the value settings.
STATEMENT = re.compile(
    rb'=\s*DTCreate(Linear|Angular|Radius|Diameter)Dimension\s*\(\s*(?:"[^"]*",)?'
    rb'\{ \{ "digits", -?\d+ \}(?: "[^"]*")* \},\s*'
    rb'\{"((?:[^"\\]|\\.)*)","((?:[^"\\]|\\.)*)","((?:[^"\\]|\\.)*)"')
GROUP = re.compile(rb'DTCreateGroup \("MASS')
UNICODE = re.compile(r"\\U\+([0-9A-Fa-f]{4})")


def qxl_text(raw):
    """A QXL string as text: "@" and three digits stand for that byte, a
    backslash for the double quote behind it."""
    raw = re.sub(rb"@(\d{3})", lambda m: bytes([int(m.group(1)) & 0xFF]), raw).replace(b'\\"', b'"')
    return raw.decode("cp1252", errors="replace")


def block_texts(doc, name, depth=0):
    block = doc.blocks.get(name) if name else None
    if block is None or depth > 8:
        return []
    out = []
    for e in block:
        kind = e.dxftype()
        if kind == "TEXT":
            out.append(e.dxf.text)
        elif kind == "MTEXT":
            out.append(UNICODE.sub(lambda m: chr(int(m.group(1), 16)), e.text))
        elif kind == "INSERT":
            out += block_texts(doc, e.dxf.name, depth + 1)
    return out


def faults_of(qxl_path, doc):
    dims = [" ".join(block_texts(doc, d.dxf.get("geometry", ""))) for d in doc.modelspace().query("DIMENSION")]
    with open(qxl_path, "rb") as f:
        qxl = f.read()
    statements = [(m.group(1).decode(), qxl_text(m.group(2))) for m in STATEMENT.finditer(qxl)]
    groups = len(GROUP.findall(qxl))
    faults = []
    free = [t for t in dims if t]
    without_text = len(dims) - len(free)
    # Longest values first, so that a short value does not take the text of
    # a longer one.
    for kind, value in sorted(statements, key=lambda s: -len(s[1])):
        if not value:
            without_text -= 1
            if without_text < 0:
                faults.append(f"{kind} dimension without its value")
            continue
        match = next((t for t in free if value in t), None)
        if match is None:
            faults.append(f"{kind} dimension value {value!r} in none of the texts {free}")
        else:
            free.remove(match)
    if len(statements) + groups != len(dims):
        faults.append(f"{len(dims)} dimensions, {len(statements)} statements and {groups} groups")
    return faults, f"{len(dims)} dimensions, {len(statements)} statements, {groups} groups"


def main():
    args = sys.argv[1:]
    docs = {}
    failed = False
    for qxl_path, dxf_path in zip(args[0::2], args[1::2]):
        if dxf_path not in docs:
            docs[dxf_path] = ezdxf.readfile(dxf_path)
        faults, counts = faults_of(qxl_path, docs[dxf_path])
        print(f"{qxl_path} ({dxf_path}): {counts}")
        for fault in faults:
            print("  " + fault)
        failed |= bool(faults)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
