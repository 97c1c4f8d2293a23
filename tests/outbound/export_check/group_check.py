"""Groups, layers, user symbols and a commented symbol of an export file
translated with -igesout (default level and -plus), -dxf12out, -dxfout and
-dwgout; Open CASCADE loads the IGES files with the expected counts, ezdxf
audits the DXF files, the kit reads the DWG file back. No user symbol is
lost at any level."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from export_check import HEADER, circle, dxf_check, line, occt, run  # noqa: E402


def groups(o=0, header=True):
    """The records; `o` is added to every element id (to join them with
    other records in one file)."""
    text = HEADER if header else ""
    # A group of a line and a circle; a group holding a nested group.
    text += f"@group {10 + o} PUMP\n#visible\n#{20 + o}\n#{21 + o}\n#end\n"
    text += f"@group {11 + o} OUTER\n#visible\n#{22 + o}\n#{12 + o}\n#end\n"
    text += f"@group {12 + o} INNER\n#visible\n#{23 + o}\n#end\n"
    text += line(20 + o, 0, 0, 10, 0) + circle(21 + o, 5, 5, 2) + line(22 + o, 0, 20, 10, 20) + line(23 + o, 0, 30, 10, 30)
    text += f"@layer {4 + o} L1\n#visible\n#3 0 255 0 green\n#Layer one\n#{24 + o}\n#end\n" + line(24 + o, 50, 0, 60, 0)
    # A user symbol of a line and a circle, placed twice (once turned).
    text += f"@userdef {8 + o}\n#valve\n#valve\n#x\n" + line(f"{8 + o}.1", 0, 0, 4, 0) + circle(f"{8 + o}.2", 2, 2, 1)
    text += f"@userref {30 + o}\n#visible\n#1 255 0 0 red\n#valve\n#x\n#70\n#10\n#0\n#1.5707963\n#1\n#none\n#0.0\n"
    text += f"@userref {31 + o}\n#visible\n#1 255 0 0 red\n#valve\n#x\n#80\n#10\n#0\n#0\n#1\n#none\n#0.0\n"
    # A comment: its note and its leader.
    text += (f"@symbol {5 + o}\n#w\n#1 255 0 0 red\n#comment\n#w\n#text {5 + o}.1\n#visible\n#1 255 0 0 red\n#40\n#40\n"
             "#2.5\n#0\n#0\n#20\n#0\n#0\n#mnone\n#1 Arial\n#1\n#0\n#single\n#4\n#Note\n#EOE\n"
             f"#symbol_pfeil {5 + o}.2\n#w\n#1 255 0 0 red\n#arrow\n#30\n#30\n#40\n#40\n#50\n#40\n")
    return text


def main():
    exe, work, check = sys.argv[1:4]
    kitdump = sys.argv[4] if len(sys.argv) > 4 else ""
    exe = os.path.abspath(exe)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(work, "groups.exp"), "w") as f:
        f.write(groups())

    # Default level: groups of form 7 (the nested one dissolved into its
    # outer group, each symbol instance a group of its definition's
    # elements, written once); the comment a general label.
    seen = []
    igs = run(exe, work, ["-igesout"], "groups.igs", source="groups.exp", seen=seen)
    occt(check, igs, {(110, 0): 5, (100, 0): 2, (402, 7): 4, (212, 0): 1, (214, 3): 1, (210, 0): 1}, work)
    # PLUS: each group leads with its name and point; the symbol is one
    # definition with two instances, the turned one placed by a matrix.
    plus = run(exe, work, ["-igesout", "-plus"], "groups_plus.igs", source="groups.exp", seen=seen)
    occt(check, plus, {(110, 0): 5, (100, 0): 2, (402, 7): 2, (406, 15): 2, (116, 0): 2, (308, 0): 1,
                       (408, 0): 2, (124, 0): 1, (212, 0): 1, (214, 3): 1, (210, 0): 1, (314, 0): 2,
                       (406, 6731): 1}, work)
    with open(plus) as f:
        text = f.read()
    assert "4HPUMP" in text and "5HOUTER" in text and "5Hvalve" in text, text
    # DXF release 12: the members, the symbol's elements once.
    for options in (["-dxf12out"], ["-dxf12out", "-plus"]):
        dxf = run(exe, work, options, "groups.dxf", source="groups.exp", seen=seen)
        dxf_check(dxf, ["LINE"] * 5 + ["CIRCLE"] * 2)
    if kitdump:
        kit_checks(exe, work, kitdump)
    print("group checks passed")


def blocks_of(doc):
    """Block name without its number: sorted entity types, for the blocks
    that model space references."""
    out = {}
    for i in doc.modelspace().query("INSERT"):
        name = i.dxf.name
        out[name.rsplit("_", 1)[0]] = sorted(e.dxftype() for e in doc.blocks.get(name))
    return out


def kit_checks(exe, work, kitdump):
    """-dxfout and -dwgout (always at PLUS): each group and the symbol's
    definition a block with its members, placed by references; the nested
    group's reference inside its outer group's block; the layer defined
    with its colour; the comment its note and leader."""
    import json
    import subprocess
    seen = []
    dxf = run(exe, work, ["-dxfout"], "groups_kit.dxf", source="groups.exp", seen=seen)
    doc = dxf_check(dxf, ["INSERT"] * 4 + ["LINE", "TEXT", "LEADER"], version="AC1015")
    inserts = sorted((i.dxf.name.rsplit("_", 1)[0], round(i.dxf.insert.x), round(i.dxf.insert.y),
                      round(i.dxf.rotation)) for i in doc.modelspace().query("INSERT"))
    assert inserts == [("OUTER", 0, 0, 0), ("PUMP", 0, 0, 0), ("VALVE", 70, 10, 90), ("VALVE", 80, 10, 0)], inserts
    # Both symbol instances reference one block.
    assert len({i.dxf.name for i in doc.modelspace().query("INSERT") if i.dxf.name.startswith("VALVE")}) == 1
    blocks = blocks_of(doc)
    assert blocks == {"OUTER": ["INSERT", "LINE"], "PUMP": ["CIRCLE", "LINE"], "VALVE": ["CIRCLE", "LINE"]}, blocks
    outer = [n for n in (b.name for b in doc.blocks) if n.startswith("OUTER")][0]
    inner = [e.dxf.name for e in doc.blocks.get(outer).query("INSERT")]
    assert len(inner) == 1 and inner[0].startswith("INNER") and \
        [e.dxftype() for e in doc.blocks.get(inner[0])] == ["LINE"], inner
    assert "7203" not in seen[0], seen[0]
    # The DWG: the same entities read back by the kit.
    dwg = run(exe, work, ["-dwgout"], "groups_kit.dwg", source="groups.exp")
    r = subprocess.run([kitdump, dwg], capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    dump = json.loads(r.stdout)
    assert dump["modelspace"] == {"INSERT": 4, "LEADER": 1, "LINE": 1, "TEXT": 1}, dump["modelspace"]
    named = {n.rsplit("_", 1)[0]: c for n, c in dump["blocks"].items() if not n.startswith("*")}
    assert named == {"OUTER": {"INSERT": 1, "LINE": 1}, "INNER": {"LINE": 1}, "PUMP": {"CIRCLE": 1, "LINE": 1},
                     "VALVE": {"CIRCLE": 1, "LINE": 1}}, named


if __name__ == "__main__":
    main()
