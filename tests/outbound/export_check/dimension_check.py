"""Dimensions of the "measure" form (linear, diameter, radius, angular)
translated with -igesout, -igesout -plus, -dxf12out, -dxfout and -dwgout;
Open CASCADE loads the IGES files with the expected entities, ezdxf audits
the DXF files, the kit reads the DWG file back."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from export_check import HEADER, dxf_check, line, occt, run  # noqa: E402


def d_line(i, x1, y1, x2, y2):
    return f"#d_line {i}\n#visible\n#1 255 0 0 red\n#{x1}\n#{y1}\n#{x2}\n#{y2}\n#1\n#0.29\n#EOE\n"


def triangle(i, tip, b1, b2):
    return (f"#d_triangle {i}\n#visible\n#1 255 0 0 red\n#{tip[0]}\n#{tip[1]}\n#{b1[0]}\n#{b1[1]}\n"
            f"#{b2[0]}\n#{b2[1]}\n#1\n#0.29\n#EOE\n")


def text(i, t, x, y):
    return f"#d_string_angle {i}\n#visible\n#1 255 0 0 red\n#{t}\n#0\n#2.5\n#9\n#{x}\n#{y}\n#1\n#0.5\n#EOE\n"


def head(i, kind, members, values, tpos, sides):
    s = f"@measure {i}\n#visible\n#1 255 0 0 red\n" + "".join(f"#{m}\n" for m in members) + "#end\n"
    s += f"#{kind}\n" + "".join(f"#{v}\n" for v in values)
    s += f"#no_pretext\n#nosym\n#no_posttext\n#x\n#{tpos}\n#not_translated\n#meas_raw\n#no_box\n#0\n"
    return s + "".join(f"#{w}\n" for w in sides)


def dimensions():
    both = ["right", "left", "right_arrow", "left_arrow"]
    t = HEADER + line(60, 0, 0, 100, 0) + line(61, 0, -5, 100, -5)
    # Linear, dimensioning the two lines: note "100", two leaders, two
    # witness lines.
    t += head(50, "pointpointhor", [60, 61], [0, 0, 100, 0, 0, 0, 100, 0, 0, 20, 100, 20], "outside_text", both)
    t += text("50.1", "100", 50, 22) + d_line("50.2", 100, 0, 100, 22) + d_line("50.3", 0, 0, 0, 22)
    t += d_line("50.4", 0, 20, 100, 20) + triangle("50.5", (100, 20), (97, 21), (97, 19))
    t += triangle("50.6", (0, 20), (3, 21), (3, 19))
    t += head(51, "diamofcircle", [], [0, 0, 50, 0, 0, 0, 50, 0, 10, 5, 40, 5], "inside_text",
              ["right", "no_left", "right_arrow", "no_left_arrow"])
    t += text("51.1", "50", 25, 7) + d_line("51.2", 10, 5, 40, 5) + triangle("51.3", (40, 5), (37, 6), (37, 4))
    t += head(52, "radiusofsect", [], [0, 0, 30, 0, 0, 0, 30, 0], "inside_text", ["is_longmeasure", "arrow"])
    t += text("52.1", "R30", 15, 2) + d_line("52.2", 0, 0, 30, 0) + triangle("52.3", (30, 0), (27, 1), (27, -1))
    t += head(53, "angle3points", [], [30, 0, 0, 30, 30, 0, 0, 30, 0, 0, 25, 0, 0, 25, 25], "inside_text", both)
    t += text("53.1", "90", 20, 20) + d_line("53.2", 0, 0, 27, 0) + d_line("53.3", 0, 0, 0, 27)
    t += triangle("53.4", (25, 0), (24, 3), (26, 3)) + triangle("53.5", (0, 25), (3, 24), (3, 26))
    t += "#d_arc_3p 53.6\n#visible\n#1 255 0 0 red\n#0\n#0\n#25\n#0\n#0\n#25\n#1\n#0.29\n#EOE\n"
    return t


def records(path):
    with open(path) as f:
        lines = f.read().splitlines()
    params = "".join(l[:64] for l in lines if len(l) >= 73 and l[72] == "P")
    return [r.strip() for r in params.split(";") if r.strip()]


def main():
    exe, work, check = sys.argv[1:4]
    kitdump = sys.argv[4] if len(sys.argv) > 4 else ""
    exe = os.path.abspath(exe)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(work, "dims.exp"), "w") as f:
        f.write(dimensions())
    parts = {(110, 0): 2, (212, 0): 4, (106, 40): 4, (216, 0): 1, (206, 0): 1, (222, 0): 1, (202, 0): 1}
    igs = run(exe, work, ["-igesout"], "dims.igs", source="dims.exp")
    occt(check, igs, {**parts, (214, 2): 6, (214, 4): 1}, work)
    recs = records(igs)
    linear = [r for r in recs if r.startswith("216,")]
    assert len(linear) == 1, recs
    assert any("3H100" in r for r in recs if r.startswith("212,")), recs
    plus = run(exe, work, ["-igesout", "-plus"], "dims_plus.igs", source="dims.exp")
    occt(check, plus, {**parts, (214, 2): 6, (214, 4): 1, (402, 13): 1, (314, 0): 1, (406, 6731): 1}, work)
    assert "ASS.MASS" in open(plus).read()
    # DXF release 12: lines, the angular arc and the witness lines as
    # connected lines; notes and leader arrowheads left out with a warning
    # each, once.
    seen = []
    dxf = run(exe, work, ["-dxf12out"], "dims.dxf", source="dims.exp", seen=seen)
    dxf_check(dxf, ["LINE"] * 5 + ["ARC"] + ["INSERT"] * 4)
    pro = open(os.path.join(work, "dxfout_dims_0.pro")).read()
    assert pro.count("Warning (7480)") == 1 and pro.count("Warning (7481)") == 1, pro
    if kitdump:
        kit_checks(exe, work, kitdump)
    print("dimension checks passed")


def vertical():
    """A vertical linear dimension of 100 (the first one turned)."""
    both = ["right", "left", "right_arrow", "left_arrow"]
    t = head(54, "pointpointvert", [], [0, 0, 0, 100, 0, 0, 0, 100, 20, 0, 20, 100], "outside_text", both)
    t += text("54.1", "100", 22, 50) + d_line("54.2", 0, 100, 22, 100) + d_line("54.3", 0, 0, 22, 0)
    t += d_line("54.4", 20, 0, 20, 100) + triangle("54.5", (20, 100), (21, 97), (19, 97))
    return t + triangle("54.6", (20, 0), (21, 3), (19, 3))


def kit_checks(exe, work, kitdump):
    """-dxfout and -dwgout: each dimension an entity over a block "D<n>" of
    its own that holds its parts; the linear rotation in degrees."""
    import json
    import subprocess
    with open(os.path.join(work, "dims_kit.exp"), "w") as f:
        f.write(dimensions() + vertical())
    seen = []
    dxf = run(exe, work, ["-dxfout"], "dims_kit.dxf", source="dims_kit.exp", seen=seen)
    doc = dxf_check(dxf, ["LINE"] * 2 + ["DIMENSION"] * 5, version="AC1015")
    assert "7203" not in seen[0], seen[0]
    dims = list(doc.modelspace().query("DIMENSION"))
    assert sorted(d.dimtype for d in dims) == [0, 0, 3, 4, 5], [d.dimtype for d in dims]
    # The linear rotations: 90 degrees for the vertical one, 0 else.
    linear = sorted((round(d.dxf.defpoint3.x), round(d.dxf.get("angle", 0))) for d in dims if d.dimtype == 0)
    assert linear == [(0, 90), (100, 0)], linear
    assert sorted(d.dxf.text for d in dims) == ["[100]", "[100]", "[50]", "[90]", "[R30]"]
    # Each block holds the dimension's parts: its note and its arrowheads
    # (solids) besides its lines.
    blocks = {}
    for d in dims:
        name = d.dxf.geometry
        assert name.startswith("D"), name
        blocks[name] = sorted(e.dxftype() for e in doc.blocks.get(name))
        assert "TEXT" in blocks[name] and "SOLID" in blocks[name], (name, blocks[name])
    pro = open(os.path.join(work, "dxfout_dims_kit_0.pro")).read()
    assert "Warning (7480)" not in pro and "Warning (7481)" not in pro and "Warning (790)" not in pro, pro
    # The DWG read back by the kit: the same entities and blocks.
    dwg = run(exe, work, ["-dwgout"], "dims_kit.dwg", source="dims_kit.exp")
    r = subprocess.run([kitdump, dwg], capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    dump = json.loads(r.stdout)
    assert dump["modelspace"] == {"DIMENSION": 5, "LINE": 2}, dump["modelspace"]
    for name, kinds in blocks.items():
        counts = {k: kinds.count(k) for k in kinds}
        assert dump["blocks"].get(name) == counts, (name, dump["blocks"].get(name), counts)


if __name__ == "__main__":
    main()
