"""Runs the DXF writer's generator and checks its files with ezdxf."""
import os
import shutil
import subprocess
import sys

import ezdxf


def generate(gen, assign, work, name):
    os.makedirs(work, exist_ok=True)
    out = os.path.join(work, name)
    if os.path.exists(out):
        os.remove(out)
    subprocess.run([gen, out, assign, work], check=True)
    return out


def check(path, linetypes):
    with open(path) as f:
        lines = f.read().split("\n")
    assert lines[-3:] == ["  0", "EOF", ""], lines[-3:]
    doc = ezdxf.readfile(path)
    assert doc.dxfversion == "AC1009", doc.dxfversion
    auditor = doc.audit()
    errors = [str(e.message) for e in auditor.errors]
    assert not errors, errors
    msp = doc.modelspace()
    kinds = sorted(e.dxftype() for e in msp)
    assert kinds == ["ARC", "CIRCLE", "INSERT", "INSERT", "LINE", "LINE", "LINE", "POINT"], kinds
    layers = {l.dxf.name: l for l in doc.layers}
    for name in ("L2S3", "L2S5", "L1S1", "L4S1", "L7S2"):
        assert name in layers, (name, sorted(layers))
        assert 1 <= layers[name].dxf.color <= 255
        assert layers[name].dxf.linetype in doc.linetypes, layers[name].dxf.linetype
    for lt in linetypes:
        assert lt in doc.linetypes, (lt, [t.dxf.name for t in doc.linetypes])
    arc = next(e for e in msp if e.dxftype() == "ARC")
    assert abs(arc.dxf.start_angle) < 1e-6 and abs(arc.dxf.end_angle - 90) < 1e-5
    line = next(e for e in msp if e.dxftype() == "LINE")
    assert line.dxf.start.z == 0.0
    # Each copious-data path is one anonymous block of connected segments.
    blocks = {}
    for ins in msp.query("INSERT"):
        block = doc.blocks.get(ins.dxf.name)
        assert block is not None, ins.dxf.name
        blocks[ins.dxf.name] = [e.dxftype() for e in block]
    assert sorted(len(v) for v in blocks.values()) == [2, 4], blocks
    assert all(t == "LINE" for v in blocks.values() for t in v)
    assert sorted(blocks) == ["*X0", "*X1"] or len(blocks) == 2


def main():
    gen, assign, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    full = generate(gen, assign, work, "assigned.dxf")
    check(full, ["CONTINUOUS", "DASHED", "PHANTOM", "CENTER", "DOT", "DASHDOT", "HIDDEN"])
    # Without a line-type table every layer still names a defined type.
    empty = os.path.join(work, "no_assign")
    os.makedirs(empty, exist_ok=True)
    bare = generate(gen, empty, work, "bare.dxf")
    check(bare, ["CONTINUOUS"])
    doc = ezdxf.readfile(bare)
    assert all(l.dxf.linetype == "CONTINUOUS" for l in doc.layers if l.dxf.name.startswith("L"))
    print("ezdxf check passed:", full, bare)


if __name__ == "__main__":
    main()
