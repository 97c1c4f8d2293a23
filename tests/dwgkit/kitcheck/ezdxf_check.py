#!/usr/bin/python3
"""Checks the drawing kit against ezdxf, an independent DXF reader.

1. The kit writes its demo drawing in every release; each file must load in
   ezdxf without audit errors and hold the same entities (per type, in model
   space, paper space and each block), layers, line types and blocks as the
   kit reads back from it. Binary DXF is checked the same way for 2000.
2. The kit writes a drawing with layer names, a TEXT and an MTEXT in
   scripts beyond Latin-1 as 2007, 2013 and 2018: ezdxf reads each with
   readfile, finds no audit error and shows the same names and texts. As
   2000, Latin-1 names stay plain and the rest carry escapes, which ezdxf's
   recover reads back as the same characters.
3. Every sample DXF (when the sample folder is there) is read by the kit and
   by ezdxf; the entity counts per type in model space must agree.
4. Every sample DWG of 2004 and later, converted by the kit to DXF 2000 and
   2018, loads in ezdxf with readfile, without audit errors and with the
   entities the kit reads back from it.
Prints "N passed, N failed" and exits non-zero on a failure.
"""
import argparse
import collections
import json
import os
import subprocess
import sys

try:
    import ezdxf
    import ezdxf.recover
except ImportError:
    print("ezdxf is not installed (Debian python3-ezdxf): checks skipped")
    sys.exit(77)

RELEASES = ["2.5", "2.6", "9", "10", "12", "13", "14", "2000", "2004", "2007", "2010", "2013", "2018"]

passed = 0
failed = 0


def result(ok, what, detail=""):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print(f"FAIL {what}: {detail}")


def counts(entities):
    # The kit reads the 3DLINE of releases before R10 as the LINE it is.
    return dict(collections.Counter("LINE" if e.dxftype() == "3DLINE" else e.dxftype() for e in entities))


def ezdxf_view(path):
    doc = ezdxf.readfile(path)
    blocks = {}
    for b in doc.blocks:
        if b.block_record.is_any_layout:
            continue
        blocks[b.name] = counts(b)
    view = {
        "modelspace": counts(doc.modelspace()),
        "paperspace": counts(doc.layouts.active_layout()),
        "blocks": blocks,
        "layers": sorted(l.dxf.name for l in doc.layers),
        "linetypes": sorted(l.dxf.name.upper() for l in doc.linetypes),
    }
    return doc, view


def kit_view(kitdump, path, extra=()):
    out = subprocess.run([kitdump, path, *extra], capture_output=True, text=True, check=False)
    if out.returncode != 0:
        raise RuntimeError(out.stderr.strip())
    data = json.loads(out.stdout)
    data["layers"] = sorted(data["layers"])
    data["linetypes"] = sorted(n.upper() for n in data["linetypes"])
    return data


def written_release_checks(kitdump, work):
    source = os.path.join(work, "demo_2018.dxf")
    subprocess.run([kitdump, "--demo", source, "--release", "2018"], check=True)
    cases = [(r, "dxf") for r in RELEASES] + [("2000", "dxfb"), ("12", "dxfb")]
    for rel, typ in cases:
        target = os.path.join(work, f"demo_{rel}.{typ}.dxf")
        what = f"release {rel} ({typ})"
        try:
            subprocess.run([kitdump, source, "--write", target, "--release", rel, "--type", typ],
                           check=True, capture_output=True)
            kit = kit_view(kitdump, target)
            doc, ez = ezdxf_view(target)
        except Exception as exc:  # noqa: BLE001 - any failure is a finding
            result(False, what, str(exc))
            continue
        auditor = doc.audit()
        result(not auditor.has_errors, what + " audit",
               "; ".join(str(e.message) for e in auditor.errors))
        # The layout blocks of R12 are not blocks of the drawing for either side.
        for key in ("modelspace", "paperspace", "blocks", "layers", "linetypes"):
            mine = kit[key]
            theirs = ez[key]
            if key == "linetypes":
                # ezdxf adds BYBLOCK and BYLAYER to drawings of R12.
                mine = sorted(set(mine) | {"BYBLOCK", "BYLAYER"})
                theirs = sorted(set(theirs) | {"BYBLOCK", "BYLAYER"})
            if key == "blocks":
                mine = {k.upper(): v for k, v in mine.items()}
                theirs = {k.upper(): v for k, v in theirs.items()}
                if rel in ("13", "14"):
                    # ezdxf upgrades R13 and R14 drawings to 2000 and adds
                    # the arrowhead blocks of that release ("_OPEN30", ...).
                    theirs = {k: v for k, v in theirs.items() if not k.startswith("_") or k in mine}
            result(mine == theirs, f"{what} {key}", f"kit {mine} != ezdxf {theirs}")


def ezdxf_written_checks(kitdump, work):
    """Files that ezdxf writes (ASCII and binary) read the same in the kit."""
    for rel in ("12", "2000", "2018"):
        source = os.path.join(work, f"demo_{rel}.dxf.dxf")
        if not os.path.exists(source):
            continue
        doc = ezdxf.readfile(source)
        for fmt in ("asc", "bin"):
            target = os.path.join(work, f"ezdxf_{rel}_{fmt}.dxf")
            what = f"ezdxf-written {rel} {fmt}"
            try:
                doc.saveas(target, fmt=fmt)
                kit = kit_view(kitdump, target)
                _, ez = ezdxf_view(target)
            except Exception as exc:  # noqa: BLE001
                result(False, what, str(exc))
                continue
            for key in ("modelspace", "paperspace"):
                result(kit[key] == ez[key], f"{what} {key}", f"kit {kit[key]} != ezdxf {ez[key]}")


def texts_of(doc):
    out = []
    for e in doc.modelspace():
        if e.dxftype() == "TEXT":
            out.append(e.dxf.text)
        elif e.dxftype() == "MTEXT":
            out.append(e.text)
    return out


def script_checks(kitdump, work):
    """Names and texts beyond Latin-1 in the releases of UTF-8 and before."""
    for rel in ("2007", "2013", "2018", "2000"):
        target = os.path.join(work, f"scripts_{rel}.dxf")
        what = f"scripts {rel}"
        try:
            subprocess.run([kitdump, "--script-demo", target, "--release", rel], check=True, capture_output=True)
            kit = kit_view(kitdump, target)
            if rel == "2000":
                doc, auditor = ezdxf.recover.readfile(target)
            else:
                doc = ezdxf.readfile(target)
                auditor = doc.audit()
        except Exception as exc:  # noqa: BLE001 - any failure is a finding
            result(False, what, str(exc))
            continue
        result(not auditor.has_errors, what + " audit", "; ".join(str(e.message) for e in auditor.errors))
        layers = sorted(l.dxf.name for l in doc.layers)
        result(layers == kit["layers"], what + " layers", f"kit {kit['layers']} != ezdxf {layers}")
        texts = texts_of(doc)
        result(texts == kit["texts"], what + " texts", f"kit {kit['texts']} != ezdxf {texts}")
        result(any(ord(c) > 0x2000 for name in layers for c in name), what + " decoded",
               f"no character beyond Latin-1 in {layers}")
        with open(target, "rb") as f:
            raw = f.read()
        if rel == "2000":
            # Latin-1 and code page characters plain, the rest as escapes.
            plain = "Maße_ÄÖÜ".encode("cp1252") in raw and "Preis_€".encode("cp1252") in raw
            result(plain, what + " plain code page names", "Maße_ÄÖÜ or Preis_€ not in code page 1252")
            result(b"\\U+6D01\\U+5177" in raw and "洁".encode() not in raw, what + " escapes",
                   "Chinese layer name not escaped")
        else:
            result("洁具".encode() in raw and b"\\U+" not in raw, what + " UTF-8", "escapes left in the file")


def sample_checks(kitdump, samples, work):
    if not os.path.isdir(samples):
        print(f"sample folder absent: {samples} (sample checks skipped)")
        return
    for sub in sorted(os.listdir(samples)):
        folder = os.path.join(samples, sub)
        for name in sorted(os.listdir(folder)):
            if not name.lower().endswith(".dxf"):
                continue
            path = os.path.join(folder, name)
            try:
                kit = kit_view(kitdump, path)
                _, ez = ezdxf_view(path)
            except Exception as exc:  # noqa: BLE001
                result(False, name, str(exc))
                continue
            result(kit["modelspace"] == ez["modelspace"], f"{name} modelspace",
                   f"kit {kit['modelspace']} != ezdxf {ez['modelspace']}")
            # The sample converted by the kit loads in ezdxf without audit
            # errors and with the entities the kit reads back from it.
            for rel in ("12", "2018"):
                target = os.path.join(work, f"sample_{rel}_{name}")
                what = f"{name} written as {rel}"
                try:
                    subprocess.run([kitdump, path, "--write", target, "--release", rel],
                                   check=True, capture_output=True)
                    back = kit_view(kitdump, target)
                    doc, ez2 = ezdxf_view(target)
                except Exception as exc:  # noqa: BLE001
                    result(False, what, str(exc))
                    continue
                auditor = doc.audit()
                result(not auditor.has_errors, what + " audit",
                       "; ".join(str(e.message) for e in auditor.errors))
                result(back["modelspace"] == ez2["modelspace"], what + " modelspace",
                       f"kit {back['modelspace']} != ezdxf {ez2['modelspace']}")


def dwg_sample_checks(kitdump, samples, work):
    if not os.path.isdir(samples):
        print(f"sample folder absent: {samples} (DWG sample checks skipped)")
        return
    for sub in ("2004", "2007", "2010", "2013", "2018"):
        folder = os.path.join(samples, sub)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not name.lower().endswith(".dwg"):
                continue
            for rel in ("2000", "2018"):
                target = os.path.join(work, f"dwg_{sub}_{name}_{rel}.dxf")
                what = f"{sub}/{name} written as DXF {rel}"
                try:
                    subprocess.run([kitdump, os.path.join(folder, name), "--write", target, "--release", rel],
                                   check=True, capture_output=True)
                    back = kit_view(kitdump, target)
                    doc, ez = ezdxf_view(target)
                    auditor = doc.audit()
                except Exception as exc:  # noqa: BLE001 - any failure is a finding
                    result(False, what, f"{type(exc).__name__}: {exc}")
                    continue
                result(not auditor.has_errors, what + " audit",
                       "; ".join(str(e.message) for e in auditor.errors))
                result(back["modelspace"] == ez["modelspace"], what + " modelspace",
                       f"kit {back['modelspace']} != ezdxf {ez['modelspace']}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kitdump", required=True)
    ap.add_argument("--samples", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--dwg-samples", default="")
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    written_release_checks(args.kitdump, args.work)
    ezdxf_written_checks(args.kitdump, args.work)
    script_checks(args.kitdump, args.work)
    sample_checks(args.kitdump, args.samples, args.work)
    if args.dwg_samples:
        dwg_sample_checks(args.kitdump, args.dwg_samples, args.work)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
