#!/usr/bin/python3
"""Rows the drawing reader should make of a DXF file, counted by ezdxf.

Prints one line "TYPE/FORM COUNT" per row kind: paper space, then model
space, block references expanded (instance, definition and the block's
rows, each time), invisible entities left out. Only the kinds the reader
converts itself are counted: lines, arcs and circles, ellipses, splines,
texts, solids, 2-D polylines, cut lightweight polylines, leaders, block
references (tables as the reference of their block) and viewports. Exits 77
when ezdxf is missing.

With --annotations it prints the rows of the dimensions and hatches
instead: one dimension row per kind, and for the hatches the area,
contour and segment rows, or "hatch/ignored" for a hatch with a spline
boundary edge.
"""
import collections
import math
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(77)

EPS = 1e-6
rows = collections.Counter()
notes = collections.Counter()
# IGES type of the dimension kinds 0 to 6.
DIMENSION_TYPES = ["216/0", "216/0", "202/0", "206/0", "222/0", "202/0", "218/0"]


def hatch(e):
    paths = []
    for p in e.paths:
        if hasattr(p, "vertices"):
            n = len(p.vertices)
            if n >= 2:
                paths.append(n - 1 + (1 if p.is_closed else 0))
        elif p.edges:
            if any(edge.type.name == "SPLINE" for edge in p.edges):
                notes["hatch/ignored"] += 1
                return
            paths.append(len(p.edges))
    if not paths:
        notes["hatch/ignored"] += 1
        return
    notes["230/0"] += 1
    notes["102/0"] += len(paths)
    notes["segments"] += sum(paths)


def finite(*points):
    return all(math.isfinite(c) for p in points for c in p)


def lwpolyline(e):
    pts = list(e.get_points("xyb"))
    if len(pts) < 2:
        return
    segments = [pts[i][2] for i in range(len(pts) - 1)]
    if e.closed:
        segments.append(pts[-1][2])
    for bulge in segments:
        rows["100/0" if abs(4 * math.atan(bulge)) >= EPS else "110/0"] += 1


def walk(doc, entities, depth):
    for e in entities:
        if e.dxf.is_supported("invisible") and e.dxf.get("invisible", 0):
            continue
        t = e.dxftype()
        if t == "LINE":
            if finite(e.dxf.start, e.dxf.end):
                rows["110/0"] += 1
        elif t in ("ARC", "CIRCLE"):
            rows["100/0"] += 1
        elif t == "ELLIPSE":
            rows["104/1"] += 1
        elif t == "SPLINE":
            rows["126/0"] += 1
        elif t in ("TEXT", "MTEXT"):
            rows["212/any"] += 1
        elif t == "SOLID":
            rows["106/63"] += 1
        elif t == "POLYLINE" and e.is_2d_polyline:
            rows["106/11"] += 1
        elif t == "LWPOLYLINE":
            lwpolyline(e)
        elif t == "LEADER":
            rows["214/1"] += 1
        elif t == "VIEWPORT":
            rows["404/0" if e.dxf.get("id", 1) == 1 else "410/0"] += 1
        elif t == "DIMENSION":
            notes[DIMENSION_TYPES[e.dxf.dimtype & 7]] += 1
        elif t == "HATCH":
            hatch(e)
        elif t in ("INSERT", "ACAD_TABLE"):
            # A table is the reference of the block that draws it.
            name = e.dxf.name if t == "INSERT" else e._block_reference_tags().get_first_value(2, "*")
            rows["408/0"] += 1
            block = doc.blocks.get(name)
            if block is not None and depth < 64:
                rows["308/0"] += 1
                walk(doc, block, depth + 1)


def main():
    doc = ezdxf.readfile(sys.argv[1])
    for name in ("*Paper_Space", "*Model_Space"):
        block = doc.blocks.get(name)
        if block is not None:
            walk(doc, block, 0)
    counts = notes if "--annotations" in sys.argv[2:] else rows
    for kind in sorted(counts):
        print(kind, counts[kind])


main()
