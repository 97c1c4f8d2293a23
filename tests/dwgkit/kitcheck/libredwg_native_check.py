#!/usr/bin/python3
"""Checks the DWG files the kit writes with LibreDWG's native programs.

Every shared sample DWG (and the kit's demo drawing) is written by the kit as
DWG R13, R14, 2000, 2004, 2007, 2010 and 2013. For each written file:
1. dwgread prints no kind of ERROR line that it does not print for the
   originating program's own files of that release (the sample folder of the
   release), and none at all about a LAYOUT or a vertex's tangent direction;
2. the DXF that dwg2dxf makes of it loads in ezdxf with readfile (no
   recover) and ezdxf's audit finds no error;
3. libdxfrw (the WebAssembly build the DWG oracle check installs, when it is
   there) reads each entity kind that it reads from the originating
   program's file of that release in the number the kit reads back.
dwgread and dwg2dxf are taken from the folder LIBREDWG_BIN names, else from
PATH; without them the check is skipped (exit 77). Prints "N passed,
N failed" and exits non-zero on a failure.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed (Debian python3-ezdxf): check skipped")
    sys.exit(77)

RELEASES = ["13", "14", "2000", "2004", "2007", "2010", "2013"]
# The sample folder of the originating program's files of a release.
SAMPLE_FOLDER = {"14": "r14", "2000": "2000", "2004": "2004", "2007": "2007", "2010": "2010", "2013": "2013"}
# ERROR lines about these are never allowed.
FORBIDDEN = re.compile(r"LAYOUT|tangent_dir", re.IGNORECASE)
TIMEOUT = 300


def find_programs():
    folder = os.environ.get("LIBREDWG_BIN")
    found = {}
    for name in ("dwgread", "dwg2dxf"):
        path = os.path.join(folder, name) if folder else shutil.which(name)
        if not path or not os.access(path, os.X_OK):
            return None
        found[name] = path
    return found


def error_kind(line):
    """An ERROR line with its numbers, handles and names taken out."""
    text = line[len("ERROR:"):].strip()
    text = re.sub(r"\b0x[0-9A-Fa-f]+\b", "#", text)
    text = re.sub(r"\(\s*\d+\.\d+\.[0-9A-Fa-f]+\s*\)", "(H)", text)
    text = re.sub(r"[-+]?\d+(\.\d+)?([eE][-+]?\d+)?", "#", text)
    text = re.sub(r'"[^"]*"', '""', text)
    return text


def dwgread_errors(programs, path):
    """The ERROR lines dwgread prints for a file, and its exit code."""
    run = subprocess.run([programs["dwgread"], path], capture_output=True, text=True, errors="replace",
                         timeout=TIMEOUT, check=False)
    lines = [l.strip() for l in (run.stderr + run.stdout).splitlines() if l.strip().startswith("ERROR:")]
    return lines, run.returncode


class Check:
    def __init__(self, args, programs):
        self.args = args
        self.programs = programs
        self.passed = 0
        self.failed = 0
        self.allowed = {}
        self.dxfrw_kinds = {}

    def result(self, ok, what, detail=""):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL {what}: {detail}", flush=True)

    def originals(self, release):
        folder = SAMPLE_FOLDER.get(release)
        if not folder:
            return []
        path = os.path.join(self.args.samples, "dwg", folder)
        if not os.path.isdir(path):
            return []
        return [os.path.join(path, n) for n in sorted(os.listdir(path)) if n.lower().endswith(".dwg")]

    def baseline(self):
        """What LibreDWG and libdxfrw make of the originating program's files."""
        for release in RELEASES:
            kinds = set()
            for path in self.originals(release):
                lines, _ = dwgread_errors(self.programs, path)
                kinds |= {error_kind(l) for l in lines}
            self.allowed[release] = kinds
            acs = [p for p in self.originals(release) if os.path.basename(p) == "acs_sample.dwg"]
            counts = self.dxfrw_counts(acs)
            self.dxfrw_kinds[release] = set(counts[acs[0]]["counts"]) if acs and counts else set()
            print(f"R{release}: {len(kinds)} kinds of ERROR line on the originating program's files; "
                  f"libdxfrw reads {sorted(self.dxfrw_kinds[release]) or 'no entity'} there", flush=True)

    def dxfrw_counts(self, files):
        modules = self.args.oracle_modules
        if not files or not modules or not os.path.isdir(os.path.join(modules, "node_modules/@mlightcad/libdxfrw-web")):
            return None
        if not shutil.which("node"):
            return None
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dxfrw_counts.mjs")
        out = {}
        # One process a file: the module is not to be trusted after a file
        # it gave up on.
        for f in files:
            run = subprocess.run(["node", script, modules, f], capture_output=True, text=True, errors="replace",
                                 timeout=TIMEOUT, check=False)
            line = [l for l in run.stdout.splitlines() if l.startswith("COUNTS ")]
            out.update(json.loads(line[-1][len("COUNTS "):]) if line else {f: {"ok": False, "counts": {}}})
        return out

    def kit_counts(self, path):
        run = subprocess.run([self.args.kitdump, path], capture_output=True, text=True, timeout=TIMEOUT, check=True)
        return json.loads(run.stdout)["modelspace"]

    def one(self, source, release):
        """Writes one source as one release and checks it; the findings as (ok, what, detail)."""
        found = []
        label = f"{os.path.relpath(source, self.args.samples) if source.startswith(self.args.samples) else os.path.basename(source)} as R{release}"
        stem = re.sub(r"[^A-Za-z0-9]+", "_", label)
        target = os.path.join(self.args.work, stem + ".dwg")
        write = subprocess.run([self.args.kitdump, source, "--write", target, "--release", release, "--type", "dwg"],
                               capture_output=True, text=True, timeout=TIMEOUT, check=False)
        if write.returncode != 0:
            return [(False, label, "the kit cannot write it: " + write.stderr.strip())]
        lines, code = dwgread_errors(self.programs, target)
        extra = sorted({error_kind(l) for l in lines} - self.allowed[release])
        forbidden = [l for l in lines if FORBIDDEN.search(l)]
        found.append((not extra and not forbidden and code == 0, label + " dwgread",
                      f"exit {code}; new kinds of ERROR line {extra[:5]}; about layouts or tangents {forbidden[:3]}"))
        dxf = os.path.join(self.args.work, stem + ".dxf")
        if os.path.exists(dxf):
            os.remove(dxf)
        conv = subprocess.run([self.programs["dwg2dxf"], "-y", "-o", dxf, target], capture_output=True, text=True,
                              errors="replace", timeout=TIMEOUT, check=False)
        try:
            if not os.path.exists(dxf):
                raise RuntimeError(f"dwg2dxf made no DXF (exit {conv.returncode})")
            doc = ezdxf.readfile(dxf)
            auditor = doc.audit()
            found.append((not auditor.has_errors, label + " ezdxf audit of LibreDWG's DXF",
                          "; ".join(str(e.message) for e in auditor.errors[:5])))
        except Exception as exc:  # noqa: BLE001 - any failure is a finding
            found.append((False, label + " ezdxf readfile of LibreDWG's DXF", str(exc)))
        kinds = self.dxfrw_kinds[release]
        if kinds:
            theirs = (self.dxfrw_counts([target]) or {}).get(target, {}).get("counts", {})
            ours = self.kit_counts(target)
            wrong = {k: (ours[k], theirs.get(k, 0)) for k in kinds if k in ours and theirs.get(k, 0) != ours[k]}
            found.append((not wrong, label + " libdxfrw", f"kind: (kit, libdxfrw) {wrong}"))
        return found

    def run(self):
        self.baseline()
        sources = []
        demo = os.path.join(self.args.work, "demo_2018.dxf")
        subprocess.run([self.args.kitdump, "--demo", demo, "--release", "2018"], check=True, capture_output=True)
        sources.append(demo)
        dwg = os.path.join(self.args.samples, "dwg")
        if os.path.isdir(dwg):
            for folder in sorted(os.listdir(dwg)):
                for name in sorted(os.listdir(os.path.join(dwg, folder))):
                    if name.lower().endswith(".dwg"):
                        sources.append(os.path.join(dwg, folder, name))
        else:
            print(f"sample folder absent: {dwg} (the demo drawing only)")
        with concurrent.futures.ThreadPoolExecutor(max_workers=self.args.jobs) as pool:
            jobs = [pool.submit(self.one, s, r) for s in sources for r in RELEASES]
            for job in jobs:
                for ok, what, detail in job.result():
                    self.result(ok, what, detail)
        print(f"{self.passed} passed, {self.failed} failed")
        return 1 if self.failed else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kitdump", required=True)
    ap.add_argument("--samples", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--oracle-modules", default="")
    ap.add_argument("--jobs", type=int, default=3)
    args = ap.parse_args()
    programs = find_programs()
    if not programs:
        print("LibreDWG's dwgread and dwg2dxf not found (set LIBREDWG_BIN to their folder or put them on PATH): "
              "check skipped")
        return 77
    os.makedirs(args.work, exist_ok=True)
    args.samples = os.path.abspath(args.samples)
    return Check(args, programs).run()


if __name__ == "__main__":
    sys.exit(main())
