"""Dimensions of the "measure" form and of the newer "dimension_..." form
(linear, diameter, radius, angular) translated with -igesout, -igesout -plus
and -dxf12out, and through the kit with -dxfout and -dwgout; Open
CASCADE loads the IGES files with the expected entities, ezdxf audits the
DXF files, the kit reads the DWG file back. An export file with every
element kind translates in all three."""
import os
import shutil
import subprocess
import sys

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from export_check import HEADER, areas, drawing, dxf_check, line, occt, run  # noqa: E402
from group_check import groups  # noqa: E402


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


def new_head(kw, i, kind, points, members=(), words=("pointpoint", "a", "b"), value=None):
    s = f"@{kw} {i}\n#visible\n#1 255 0 0 red\n" + "".join(f"#{m}\n" for m in members) + "#end\n"
    s += f"#{kind}\n" + "".join(f"#{x} {y}\n" for x, y in points)
    if value is not None:
        s += f"#{value}\n"
    return s + "".join(f"#{w}\n" for w in words)


def circle_arrow(i, cx, cy, r):
    return f"#d_circle {i}\n#visible\n#1 255 0 0 red\n#{cx}\n#{cy}\n#{r}\n#1\n#0.29\n#EOE\n"


def new_dimensions(o=0):
    """The newer form: a distance with one witness line, one terminator on
    each side, one dimension line and one text; a diameter with circle
    arrowheads; a radius; an angular dimension with a two-line witness list.
    `o` is added to the ids."""
    d, a, r, w = 150 + o, 151 + o, 152 + o, 153 + o
    t = new_head("dimension_distance", d, "pointpoint", [(0, 40), (100, 40), (0, 60), (100, 60)], [60 + o, 61 + o])
    t += "#1\n" + d_line(f"{d}.1", 0, 40, 0, 62) + "#1\n" + d_line(f"{d}.2", 100, 40, 100, 62)
    t += "#1\n" + triangle(f"{d}.3", (0, 60), (3, 61), (3, 59)) + "#1\n" + triangle(f"{d}.4", (100, 60), (97, 61), (97, 59))
    t += "#1\n" + d_line(f"{d}.5", 0, 60, 100, 60) + text(f"{d}.6", "100", 50, 62)
    t += new_head("dimension_diameter", a, "diamofcircle", [(10, 80), (40, 80), (40, 80), (10, 80)])
    t += "#0\n#0\n#1\n" + circle_arrow(f"{a}.1", 10, 80, 0.7) + "#1\n" + circle_arrow(f"{a}.2", 40, 80, 0.7)
    t += "#1\n" + d_line(f"{a}.3", 10, 80, 40, 80) + text(f"{a}.4", "%%c30", 25, 82)
    t += new_head("dimension_radius", r, "radiusofsect", [(0, 100), (30, 100)], words=("a", "b", "c"))
    t += "#1\n" + triangle(f"{r}.1", (30, 100), (27, 101), (27, 99)) + "#1\n" + d_line(f"{r}.2", 0, 100, 30, 100)
    t += text(f"{r}.3", "R30", 15, 102)
    t += new_head("dimension_angular", w, "angle3points", [(30, 120), (0, 150), (0, 120), (25, 120), (0, 145)],
                  value=90, words=("a", "b", "c"))
    t += "#1\n" + d_line(f"{w}.1", 0, 120, 27, 120) + "#2\n" + d_line(f"{w}.2", 0, 120, 0, 133)
    t += d_line(f"{w}.3", 0, 134, 0, 147) + "#1\n" + triangle(f"{w}.4", (25, 120), (24, 123), (26, 123))
    t += "#1\n" + triangle(f"{w}.5", (0, 145), (3, 144), (3, 146))
    t += f"#1\n#d_arc_3p {w}.6\n#visible\n#1 255 0 0 red\n#0\n#120\n#25\n#120\n#0\n#145\n#1\n#0.29\n#EOE\n"
    t += text(f"{w}.7", "90", 20, 140)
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

    # The newer form: the distance gives a 212, two 214, two 106 form 40 and
    # a 216 listing them; the radius a 222, the angular a 202.
    with open(os.path.join(work, "new.exp"), "w") as f:
        f.write(HEADER + line(60, 0, 40, 100, 40) + line(61, 0, 35, 100, 35) + new_dimensions())
    # Leaders: triangles form 2, the diameter's circles form 5.
    new_parts = {(110, 0): 2, (212, 0): 4, (214, 2): 5, (214, 5): 2, (106, 40): 4, (216, 0): 1, (206, 0): 1,
                 (222, 0): 1, (202, 0): 1}
    igs = run(exe, work, ["-igesout"], "new.igs", source="new.exp")
    occt(check, igs, new_parts, work)
    recs = records(igs)
    (dist,) = [r for r in recs if r.startswith("216,")]
    by_de = {}
    with open(igs) as f:
        lines = f.read().splitlines()
    d_lines = [l for l in lines if len(l) >= 73 and l[72] == "D"]
    for k in range(0, len(d_lines), 2):
        by_de[int(d_lines[k][73:80])] = (int(d_lines[k][0:8]), int(d_lines[k + 1][32:40]))
    kids = [by_de[int(x)] for x in dist.split(",")[1:6]]
    assert [t for t, _ in kids] == [212, 214, 214, 106, 106] and kids[3][1] == kids[4][1] == 40, kids
    # Leaders: two each for the distance, diameter and angular, one for the
    # radius.
    assert sum(1 for t, _ in by_de.values() if t == 214) == 7, by_de
    plus = run(exe, work, ["-igesout", "-plus"], "new_plus.igs", source="new.exp")
    occt(check, plus, {**new_parts, (402, 13): 1, (314, 0): 1, (406, 6731): 1}, work)
    dxf = run(exe, work, ["-dxf12out"], "new.dxf", source="new.exp")
    # Lines: the two elements, the dimension lines (distance, diameter,
    # radius); circles of the diameter's arrowheads; the angular arc; the
    # witness lines as blocks.
    dxf_check(dxf, ["LINE"] * 5 + ["CIRCLE"] * 2 + ["ARC"] + ["INSERT"] * 4)

    # Every element kind of an export file in one file.
    body = lambda t: t[len(HEADER):]  # noqa: E731
    old_form = body(dimensions()).replace("#60\n#61\n#end", "#360\n#361\n#end")
    for i in (50, 51, 52, 53, 60, 61):
        old_form = old_form.replace(f" {i}\n", f" {i + 300}\n")
    every = drawing() + body(areas()) + groups(1000, header=False) + old_form
    every += new_dimensions(2000) + line(2060, 0, 40, 100, 40) + line(2061, 0, 35, 100, 35)
    with open(os.path.join(work, "every.exp"), "w") as f:
        f.write(every)
    for options, out in ((["-igesout"], "every.igs"), (["-igesout", "-plus"], "every_plus.igs"),
                         (["-dxf12out"], "every.dxf")):
        path = run(exe, work, options, out, source="every.exp")
        if out.endswith(".dxf"):
            doc = ezdxf.readfile(path)
            assert not doc.audit().errors, [str(e.message) for e in doc.audit().errors]
        elif check:
            # Loaded with no failure, whatever the counts.
            r = subprocess.run([check, path], capture_output=True, text=True)
            assert r.returncode == 0, (path, r.stdout, r.stderr)
            print(r.stdout.strip().splitlines()[-1])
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
    # The text position of each kind: the middle of its note (base points
    # (50, 22), (25, 7), (15, 2), (20, 20) and (22, 50), height 2.5).
    middle_of(dims, {23.25: 50, 8.25: 25, 3.25: 15, 21.25: 20, 51.25: 22})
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

    # The newer form through the kit: each record a dimension entity over a
    # block of its parts, as a "measure" record of its kind.
    with open(os.path.join(work, "new_kit.exp"), "w") as f:
        f.write(HEADER + new_dimensions())
    dxf = run(exe, work, ["-dxfout"], "new_kit.dxf", source="new_kit.exp")
    doc = dxf_check(dxf, ["DIMENSION"] * 4, version="AC1015")
    dims = list(doc.modelspace().query("DIMENSION"))
    assert sorted(d.dimtype for d in dims) == [0, 3, 4, 5], [d.dimtype for d in dims]
    assert sorted(d.dxf.text for d in dims) == ["%%c30", "100", "90", "R30"], [d.dxf.text for d in dims]
    middle_of(dims, {63.25: 50, 83.25: 25, 103.25: 15, 141.25: 20})
    blocks = {}
    for d in dims:
        name = d.dxf.geometry
        blocks[name] = sorted(e.dxftype() for e in doc.blocks.get(name))
        assert "TEXT" in blocks[name] and "LINE" in blocks[name], (name, blocks[name])
    pro = open(os.path.join(work, "dxfout_new_kit_0.pro")).read()
    assert "Warning (790)" not in pro, pro
    dwg = run(exe, work, ["-dwgout"], "new_kit.dwg", source="new_kit.exp")
    r = subprocess.run([kitdump, dwg], capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    dump = json.loads(r.stdout)
    assert dump["modelspace"] == {"DIMENSION": 4}, dump["modelspace"]
    for name, kinds in blocks.items():
        counts = {k: kinds.count(k) for k in kinds}
        assert dump["blocks"].get(name) == counts, (name, dump["blocks"].get(name), counts)


def middle_of(dims, bases):
    """Each dimension's text position (group 11) at the middle height of a
    note of `bases` (middle y: base x), right of its base point."""
    for d in dims:
        p = d.dxf.text_midpoint
        base = bases.get(round(p.y, 6))
        assert base is not None and p.x > base, (d.dimtype, p, bases)


if __name__ == "__main__":
    main()
