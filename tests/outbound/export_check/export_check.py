"""Translates export files written here with the program and checks the
outputs with independent readers: Open CASCADE for IGES (when its check
program is given), ezdxf for DXF release 12 and for the drawings the kit
writes with -dxfout in several releases."""
import json
import os
import shutil
import subprocess
import sys

import ezdxf

HEADER = "@fileversion 0\n#0\n#V1\n#Brannox\n@general 1\n#-10\n#-10\n#100\n#100\n#2\n#0.0\n#5.0\n"


def line(i, x1, y1, x2, y2, z="0.0", width="0.29", colour="1 255 0 0 red"):
    return (f"@line {i}\n#visible\n#{colour}\n#{x1}\n#{y1}\n#{x2}\n#{y2}\n#{z}\n#1\n#{width}\n")


def circle(i, cx, cy, r, z="0.0"):
    return f"@circle {i}\n#visible\n#3 0 255 0 green\n#{cx}\n#{cy}\n#{r}\n#+\n#cir\n#{z}\n#2\n#0.5\n"


def arc(i, cx, cy, r, sx, sy, ex, ey, sense="+"):
    return (f"@circle {i}\n#visible\n#4 0 0 255 blue\n#{cx}\n#{cy}\n#{r}\n#{sense}\n#arc\n"
            f"#{sx}\n#{sy}\n#{ex}\n#{ey}\n#5.0\n#1\n#0.35\n")


def point(i, x, y):
    return f"@point {i}\n#visible\n#2 0 0 255 blue\n#{x}\n#{y}\n"


def curves():
    colour = "#visible\n#6 10 10 10 dark\n"
    text = "@ellips 20\n" + colour + "#10\n#5\n#4\n#2\n#0.5\n#+\n#cir\n#0.0\n#1\n#0.35\n"
    text += "@ellips 21\n" + colour + "#10\n#5\n#4\n#2\n#0\n#+\n#arc\n#14\n#5\n#10\n#7\n#5.0\n#1\n#0.35\n"
    text += "@spline 22\n" + colour + "#0.5\n#non_periodic_urbs\n#3\n#0.0\n#5\n"
    text += "".join(f"#{x}\n#{y}\n" for x, y in ((0, 0), (1, 2), (2, 0), (3, 2), (4, 0)))
    text += "@d_polyline 23\n" + colour + "#1\n#0.5\n#4\n#0\n#0\n#5\n#0\n#5\n#5\n#0\n#9\n"
    text += "@d_fill_rectangle 24\n" + colour + "#20\n#20\n#4\n#3\n#1\n#0.5\n"
    text += "@d_triangle 25\n" + colour + "#30\n#30\n#33\n#30\n#30\n#34\n#1\n#0.5\n"
    text += "@hatch 26\n" + colour + "#0.0\n#1\n#0.25\n#4\n#0\n#0\n#1\n#1\n#2\n#0\n#3\n#1\n"
    return text


def texts():
    head = "#visible\n#7 0 0 0 black\n#40\n#40\n#2.5\n#0\n#0\n#20\n#0\n#0\n#mnone\n#1 Arial\n#1\n#0\n"
    text = "@text 30\n" + head + "#single\n#11\n#Hello text\n"
    text += "@text 31\n" + head + "#block\n#5\n#2\n#first line\n#second line\n"
    text += "@d_string_angle 32\n#visible\n#7 0 0 0 black\n#12.5\n#0\n#2\n#9\n#50\n#50\n#1\n#0.5\n"
    return text


def drawing():
    text = HEADER
    text += line(10, 0, 0, 10, 0) + line(11, 10, 0, 10, 10, "5.0", "0.5", "5 10 20 30 grey")
    text += circle(12, 5, 5, 2) + circle(13, 20, 20, 3.5, "5.0")
    text += arc(14, 0, 0, 10, 10, 0, 0, 10) + arc(15, 0, 0, 10, 10, 0, 0, 10, "-")
    text += point(16, 3, 4) + point(17, -1, 2.5)
    return text + curves() + texts()


# Element file: a hierarchy record, a container of dot elements, a named
# group with a line and a circle, and a contour segment of a line and two
# arcs (the second turning clockwise: its normal points down).
ELEMENTS = """{0:"els2d" .P(1,1,0) .L((0,0,0),(1,0,0)) .C((5,5,0),(2,0,0))}
{0:"G1" {.L((0,20,0),(0,1,0))} {.C((30,30,0),(0,4,0))}}
{0:"G2" {.P(3,3,0)}}
{0:UT1024 {(40,0,0)(50,0,0)(50,5,0)(0,0,1)(50,10,0)(50,15,0)(0,0,-1)(50,20,0)} {(1,19,19)}}
{0:"ELSgroup"{(G2,G1,0)}}
"""


def areas():
    """Hatched areas: one with its own contour, one whose sides (1, 3, 2, 4,
    side 3 reversed) belong to no contour, one bounded by a line, an arc and
    a point on a corner; and a contour of its own."""
    text = HEADER
    text += "@plane_part 40\n#visible\n#3\n#0.0\n#hatch_single\n#2.5\n#0.785\n"
    text += "@contour_part 40.1\n#visible\n#1 0 0 0 a\n#0.0\n#outside\n"
    text += line("40.1.1", 0, 0, 10, 0) + line("40.1.2", 10, 0, 10, 10) + line("40.1.3", 10, 10, 0, 10)
    text += line("40.1.4", 0, 10, 0, 0)
    text += "@plane_part 50\n#visible\n#3\n#0.0\n#hatch_cross\n#2.5\n#0\n"
    text += line("50.1", 20, 0, 30, 0) + line("50.2", 30, 10, 20, 10) + line("50.3", 30, 10, 30, 0)
    text += line("50.4", 20, 10, 20, 0)
    text += "@plane_part 70\n#visible\n#3\n#0.0\n#hatch_single\n#1\n#0\n"
    text += line("70.1", 0, 20, 10, 20) + point("70.2", 0, 20) + arc("70.3", 5, 20, 5, 10, 20, 0, 20)
    text += "@contour 60\n#0.0\n" + line("60.1", 40, 0, 50, 0) + line("60.2", 50, 0, 45, 5)
    return text


def run(exe, work, options, out, code=0, extra="", seen=None, source="in.exp"):
    cfg = os.path.join(work, "run.cfg")
    with open(cfg, "w") as f:
        f.write("TR_MESS warn\nTR_LANG english\nTR_TEMP ./\n" + extra)
    r = subprocess.run([exe] + options + [out, source, "run.cfg"], cwd=work, capture_output=True, text=True)
    assert r.returncode == code, (options, r.returncode, r.stdout, r.stderr)
    if code == 0 and "-dxfout" in options:
        assert "Audit : ok." in r.stdout, r.stdout
    if seen is not None:
        seen.append(r.stdout + r.stderr)
    return os.path.join(work, out)


def occt(check, igs, counts, work):
    if not check:
        print("Open CASCADE check not built: skipped for", igs)
        return
    path = os.path.join(work, os.path.basename(igs) + ".counts")
    with open(path, "w") as f:
        for (t, form), n in sorted(counts.items()):
            f.write(f"{t} {form} {n}\n")
    r = subprocess.run([check, igs, path], capture_output=True, text=True)
    assert r.returncode == 0, (igs, r.stdout, r.stderr)
    print(r.stdout.strip().splitlines()[-1])


def dxf_check(path, kinds, layers=(), version="AC1009"):
    doc = ezdxf.readfile(path)
    assert doc.dxfversion == version, doc.dxfversion
    errors = [str(e.message) for e in doc.audit().errors]
    assert not errors, errors
    found = sorted(e.dxftype() for e in doc.modelspace())
    assert found == sorted(kinds), found
    names = {l.dxf.name for l in doc.layers}
    for name in layers:
        assert name in names, (name, sorted(names))
    return doc


LETTERS = "\u00c4 \u00d6 \u00dc \u00e4 \u00f6 \u00fc \u00df"


def libredwg_text(dwg, work):
    """The texts of a DWG file as LibreDWG's dwgread (LIBREDWG_BIN or PATH)
    reads them; None without LibreDWG."""
    tool = shutil.which("dwgread", path=os.environ.get("LIBREDWG_BIN") or None) or shutil.which("dwgread")
    if not tool:
        print("LibreDWG dwgread not found (LIBREDWG_BIN): DWG letter checks skipped")
        return None
    out = os.path.join(work, os.path.basename(dwg) + ".json")
    r = subprocess.run([tool, "-O", "JSON", "-o", out, dwg], capture_output=True, check=False)
    assert os.path.exists(out), r.stderr
    with open(out, encoding="utf-8") as f:
        objects = json.load(f)["OBJECTS"]
    return [o["text_value"] for o in objects if o.get("entity") == "TEXT"]


def letters(exe, work, check):
    """German letters in a text of the export file: IGES keeps them (as Open
    CASCADE reads them), DXF release 12 spells them out, the kit writes them
    (DXF 2000 as ezdxf reads it, DWG 2013 as LibreDWG reads it); read back
    from IGES and DXF they stay letters in the QXL text."""
    head = "#visible\n#7 0 0 0 black\n#40\n#40\n#2.5\n#0\n#0\n#20\n#0\n#0\n#mnone\n#1 Arial\n#1\n#0\n"
    with open(os.path.join(work, "letters.exp"), "w", encoding="latin-1") as f:
        f.write(HEADER + "@text 30\n" + head + f"#single\n#{len(LETTERS)}\n#{LETTERS}\n")
    seen = []
    igs = run(exe, work, ["-igesout"], "letters.igs", source="letters.exp", seen=seen)
    with open(igs, "rb") as f:
        assert b"13H" + LETTERS.encode("latin-1") in f.read(), igs
    if check:
        r = subprocess.run([check, igs, "--notes"], capture_output=True)
        assert r.returncode == 0 and ("note: " + LETTERS).encode("latin-1") in r.stdout, r.stdout
    # The own release 12 writer spells them out (where it writes the text).
    dxf = run(exe, work, ["-dxf12out"], "letters12.dxf", source="letters.exp", seen=seen)
    texts = [t.dxf.text for t in ezdxf.readfile(dxf).modelspace().query("TEXT")]
    assert texts in ([], ["AE OE UE ae oe ue ss"]), texts
    for options, out in ((["-dxfout"], "letters.dxf"), (["-dxfout", "-acad12"], "letters_r12.dxf")):
        dxf = run(exe, work, options, out, source="letters.exp", seen=seen)
        assert [t.dxf.text for t in ezdxf.readfile(dxf).modelspace().query("TEXT")] == [LETTERS], options
    dwg = run(exe, work, ["-dwgout", "-acad2013"], "letters.dwg", source="letters.exp", seen=seen)
    texts = libredwg_text(dwg, work)
    assert texts is None or texts == [LETTERS], texts
    # No character became a blank, and no table is missing (warning 150).
    assert all("(150)" not in out for out in seen), seen
    # Back in: the QXL text writes each letter as "@" and its Latin-1 code.
    quoted = " ".join("@%03d" % ord(c) for c in LETTERS.split())
    for option, source in (("-igesin", "letters.igs"), ("-dxf12in", "letters.dxf"), ("-dxfin", "letters.dxf")):
        r = subprocess.run([exe, option, source, "letters.qxl", "run.cfg"], cwd=work, capture_output=True, text=True)
        assert r.returncode == 0, (option, r.stdout, r.stderr)
        with open(os.path.join(work, "letters.qxl"), encoding="latin-1") as f:
            assert quoted in f.read(), (option, quoted)


def main():
    exe, gen, work, check, kitgen = sys.argv[1:6]
    exe = os.path.abspath(exe)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(work, "in.exp"), "w") as f:
        f.write(drawing())

    igs = run(exe, work, ["-igesout"], "plain.igs")
    curve_counts = {(104, 1): 2, (124, 0): 2, (112, 0): 1, (106, 11): 1, (106, 63): 2, (106, 31): 1,
                    (212, 0): 2, (212, 6): 1}
    occt(check, igs, {(110, 0): 2, (100, 0): 4, (116, 0): 2, **curve_counts}, work)
    plus = run(exe, work, ["-igesout", "-plus"], "plus.igs")
    # PLUS: one colour definition per colour met, and the view group.
    # Hatch lines need G1 and B1, which PLUS alone does not set.
    plus_counts = {k: v for k, v in curve_counts.items() if k != (106, 31)}
    occt(check, plus, {(110, 0): 2, (100, 0): 4, (116, 0): 2, (314, 0): 6, (406, 6731): 1, **plus_counts}, work)
    with open(plus) as f:
        text = f.read()
    assert text.count("COL_DEF") == 6, text

    dxf = run(exe, work, ["-dxf12out"], "plain.dxf")
    # Conics and splines have no entity of their own here; every copious-data
    # record is one block: a path of connected segments with all its points,
    # hatch lines two points a line.
    doc = dxf_check(dxf, ["LINE"] * 2 + ["CIRCLE", "CIRCLE", "ARC", "ARC", "POINT", "POINT"] + ["INSERT"] * 4,
                    ["L1S29", "L1S50", "L1S25"])
    sizes = sorted(len(doc.blocks.get(i.dxf.name)) for i in doc.modelspace().query("INSERT"))
    assert sizes == [2, 3, 3, 4], sizes
    arcs = [e for e in doc.modelspace() if e.dxftype() == "ARC"]
    angles = sorted((round(a.dxf.start_angle), round(a.dxf.end_angle)) for a in arcs)
    assert angles == [(0, 90), (90, 0)] or angles == [(0, 90), (90, 360)], angles

    # Areas and contours: at PLUS every sectioned area points to a composite
    # curve (its own, or one chained from its sides); below PLUS an area is
    # a group of form 7; DXF release 12 keeps the boundary curves.
    with open(os.path.join(work, "areas.exp"), "w") as f:
        f.write(areas())
    igs = run(exe, work, ["-igesout", "-plus"], "areas_plus.igs", source="areas.exp")
    occt(check, igs, {(102, 0): 4, (230, 0): 3, (110, 0): 11, (100, 0): 1, (116, 0): 1, (314, 0): 3,
                      (406, 6731): 1}, work)
    with open(igs) as f:
        lines = f.read().splitlines()
    params = "".join(l[:64] for l in lines if len(l) >= 73 and l[72] == "P")
    records = [r.strip() for r in params.split(";") if r.strip()]
    contours = [r for r in records if r.startswith("102,")]
    assert len([r for r in records if r.startswith("230,")]) == 3, records
    # The chained rectangle: four sides in path order, the reversed one turned.
    assert "110,3.0D+001,0.0D+000,0.0D+000,3.0D+001,1.0D+001" in params, params
    assert sum(1 for l in lines if "KONTUR" in l) == 2, contours
    igs = run(exe, work, ["-igesout"], "areas.igs", source="areas.exp")
    occt(check, igs, {(102, 0): 2, (402, 7): 3, (110, 0): 11, (100, 0): 1, (116, 0): 1}, work)
    dxf = run(exe, work, ["-dxf12out"], "areas.dxf", source="areas.exp")
    dxf_check(dxf, ["LINE"] * 11 + ["ARC", "POINT"])
    # The kit: from R14 on each area is a hatch whose loops are its contours'
    # curves (the boundary is not drawn again); curves of no contour are
    # chained into loops in path order, the reversed side turned. Before R14
    # each area's boundary is an anonymous block placed by a reference.
    seen = []
    dxf = run(exe, work, ["-dxfout", "-plus", "-acad2000"], "areas-kit.dxf", source="areas.exp", seen=seen)
    doc = dxf_check(dxf, ["HATCH"] * 3 + ["POINT"] + ["LINE"] * 2, version="AC1015")
    loops = sorted([(e.EDGE_TYPE, tuple(round(v) for v in (e.start if e.EDGE_TYPE == "LineEdge" else e.center)))
                    for e in p.edges] for h in doc.modelspace().query("HATCH") for p in h.paths)
    assert loops == [[("LineEdge", (0, 0)), ("LineEdge", (10, 0)), ("LineEdge", (10, 10)), ("LineEdge", (0, 10))],
                     [("LineEdge", (0, 20)), ("ArcEdge", (5, 20))],
                     [("LineEdge", (20, 0)), ("LineEdge", (30, 0)), ("LineEdge", (30, 10)), ("LineEdge", (20, 10))]], loops
    double = sorted(h.dxf.pattern_double for h in doc.modelspace().query("HATCH"))
    assert double == [0, 0, 1], double
    assert "Area without a boundary loop" not in seen[0], seen[0]
    dwg = run(exe, work, ["-dwgout", "-plus"], "areas-kit.dwg", source="areas.exp")
    assert os.path.getsize(dwg) > 0, dwg
    dxf = run(exe, work, ["-dxfout", "-plus", "-acad12"], "areas-kit12.dxf", source="areas.exp")
    doc = dxf_check(dxf, ["INSERT"] * 3 + ["LINE"] * 2)
    blocks = sorted(sorted(e.dxftype() for e in doc.blocks.get(i.dxf.name))
                    for i in doc.modelspace().query("INSERT"))
    assert blocks == [["ARC", "LINE", "POINT"], ["LINE"] * 4, ["LINE"] * 4], blocks

    # Conics, splines and copious data through the creators.
    assign = os.path.join(os.path.dirname(exe), "morvane", "assign", "dxf")
    gen_igs = os.path.join(work, "creators.igs")
    subprocess.run([gen, gen_igs, "iges", work, assign], check=True)
    occt(check, gen_igs, {(104, 1): 1, (124, 0): 1, (112, 0): 1, (106, 11): 1, (106, 63): 1, (110, 0): 1}, work)
    gen_dxf = os.path.join(work, "creators.dxf")
    subprocess.run([gen, gen_dxf, "dxf", work, assign], check=True)
    doc = dxf_check(gen_dxf, ["INSERT", "INSERT", "LINE"])
    sizes = sorted(len(doc.blocks.get(i.dxf.name)) for i in doc.modelspace().query("INSERT"))
    assert sizes == [2, 3], sizes  # every point of each path kept
    # The kit's drawings: ellipses and splines are entities of their own
    # from R13 on and curve-fit polylines before; texts one per line.
    lines = ["LINE"] * 14 + ["CIRCLE", "CIRCLE", "ARC", "ARC", "POINT", "POINT"] + ["TEXT"] * 4
    for option, version, curves in (("-acad12", "AC1009", ["POLYLINE"] * 3),
                                    ("-acad2000", "AC1015", ["ELLIPSE", "ELLIPSE", "SPLINE"]),
                                    ("-acad2013", "AC1027", ["ELLIPSE", "ELLIPSE", "SPLINE"])):
        out = run(exe, work, ["-dxfout", option], f"kit{option}.dxf")
        doc = dxf_check(out, lines + curves, ["EMPTY"], version)
        texts = sorted(t.dxf.text for t in doc.modelspace().query("TEXT"))
        assert texts == ["12.5", "Hello text", "first line", "second line"], texts
    # The release lowered by the configuration after the modes were set:
    # the kit converts what R12 lacks, one warning per converted kind.
    seen = []
    out = run(exe, work, ["-dxfout"], "kit-lowered.dxf", extra="DX_ACAD 12\n", seen=seen)
    dxf_check(out, lines + ["POLYLINE"] * 3, ["EMPTY"])
    warnings = [l for l in seen[0].splitlines() if l.startswith("Converted for the release")]
    assert sorted(warnings) == ["Converted for the release: 1 SPLINE written as POLYLINE for R12",
                                "Converted for the release: 2 ELLIPSE written as POLYLINE for R12"], warnings
    assert seen[0].count("Warning (1142) in module DwgOut::saveFile") == 2, seen[0]
    # DWG of R13 to 2013 is written through the kit's own codec; a release
    # it does not write ends with error 980, exit 24 and no file.
    dwg = run(exe, work, ["-dwgout"], "kit.dwg")
    assert os.path.getsize(dwg) > 0, dwg
    dwg = run(exe, work, ["-dwgout", "-acad2013"], "kit2013.dwg")
    with open(dwg, "rb") as f:
        assert f.read(6) == b"AC1027", dwg
    dwg = run(exe, work, ["-dwgout", "-acad12"], "kit12.dwg", 24)
    assert not os.path.exists(dwg), dwg
    # A drawing of every kind through the kit builders, per release code:
    # substitutes where the release lacks the entity (curve-fit polylines,
    # a solid arrowhead, anonymous blocks of the areas' boundaries, block
    # references of the dimensions before R2.6).
    common = ["POINT", "LINE", "ARC", "CIRCLE", "TEXT"]
    for code in (9, 10, 11, 13, 16, 19, 21, 23, 25, 27, 29, 31):
        curves = ["POLYLINE"] * 2 if code < 19 else ["ELLIPSE", "SPLINE"]
        leader = ["SOLID"] if code < 19 else ["LEADER"]
        areas_ = ["INSERT"] * 2 if code < 21 else ["HATCH"] * 2
        dims = ["INSERT"] * 5 if code < 10 else ["DIMENSION"] * 5
        out = os.path.join(work, f"builders{code}.dxf")
        r = subprocess.run([kitgen, out, str(code)], capture_output=True, text=True)
        assert r.returncode == 0 and "Audit : ok." in r.stdout, (code, r.stdout, r.stderr)
        version = "AC1009" if code <= 16 else {19: "AC1015", 21: "AC1015", 23: "AC1015", 25: "AC1018",
                                               27: "AC1021", 29: "AC1024", 31: "AC1027"}[code]
        layers = ["GEOM", "AREAS", "DIMS"] if code >= 21 else ["GEOM", "NO_LAYER"]
        doc = dxf_check(out, common + curves + leader + areas_ + dims, layers, version)
        texts = sorted(d.dxf.text for d in doc.modelspace().query("DIMENSION"))
        if code >= 19:
            assert texts == ["%%c<>", "<>", "<>", "<>", "\\A1;<>\\H1.800000;%%p0.1"], texts
        if code >= 21:
            hatches = doc.modelspace().query("HATCH")
            assert [(h.dxf.pattern_name, [len(p.edges) for p in h.paths]) for h in hatches] == \
                [("SOLID", [4]), ("_U", [4, 1])], code
        if 10 <= code < 19:
            assert texts == ["%%c<>", "<>", "<>", "<>", "<>%%p0.1"], texts
    # Modes of R2000, saved as R12: every entity the release lacks is
    # converted, one warning per kind.
    out = os.path.join(work, "builders-lowered.dxf")
    r = subprocess.run([kitgen, out, "23", "16"], capture_output=True, text=True)
    assert r.returncode == 0 and "Audit : ok." in r.stdout, (r.stdout, r.stderr)
    dxf_check(out, common + ["DIMENSION"] * 5 + ["POLYLINE"] * 6, ["GEOM"])
    warnings = sorted(l.split(": ", 2)[2] for l in (r.stdout + r.stderr).splitlines()
                      if l.startswith("Warning: Converted for the release"))
    assert sorted(w.split()[1] for w in warnings) == ["ELLIPSE", "HATCH", "LEADER", "SPLINE"], warnings
    # Element files: lines and circles written, points counted, not
    # converted (G2, linked under G1, holds only a point and is not
    # written); G1 and the segment are groups of form 7.
    with open(os.path.join(work, "in.edx"), "w") as f:
        f.write(ELEMENTS)
    igs = run(exe, work, ["-igesout", "-edxin"], "edx.igs", source="in.edx")
    occt(check, igs, {(110, 0): 3, (100, 0): 4, (402, 7): 2}, work)
    dxf = run(exe, work, ["-dxf12out", "-edxin"], "edx.dxf", source="in.edx")
    doc = dxf_check(dxf, ["LINE"] * 3 + ["CIRCLE", "CIRCLE", "ARC", "ARC"])
    lim = doc.header["$LIMMAX"]
    assert (round(lim[0]), round(lim[1])) == (55, 34), lim
    lim = doc.header["$LIMMIN"]
    assert (round(lim[0]), round(lim[1])) == (-10, 0), lim
    arcs = sorted((round(a.dxf.start_angle), round(a.dxf.end_angle)) for a in doc.modelspace().query("ARC"))
    assert arcs == [(90, 270), (270, 90)], arcs
    letters(exe, work, check)
    print("export checks passed")


if __name__ == "__main__":
    main()
