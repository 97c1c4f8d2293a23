#!/usr/bin/python3
"""Installs the build into a temporary prefix and checks the layout.

1. `cmake --install BUILD --prefix PREFIX` lays out bin/trelvin with
   bin/morvane/assign/ and bin/morvane/msc/ beside it, and (when lotexa is
   built) bin/lotexa and share/X11/app-defaults/Lotexa.
2. The installed trelvin translates the bundled sample from a working
   directory outside the prefix, started by its full path and through PATH:
   the exit code and the protocol are those of the build tree's trelvin,
   apart from dates, run times and the directories the run names.
Prints "N passed, N failed" and exits non-zero on a failure.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

passed = 0
failed = 0


def result(ok, what, detail=""):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print(f"FAIL {what}: {detail}")


def run_sample(command, source, work, env=None):
    """Runs a translation of the bundled sample in a fresh working directory;
    returns (exit code, protocol text with the varying parts replaced)."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.copy(os.path.join(source, "samples", "bracket.igs"), work)
    shutil.copy(os.path.join(source, "data", "sample.config"), work)
    r = subprocess.run([command, "-igesin", "bracket.igs", "bracket.qxl", "sample.config"], cwd=work,
                       env=env, capture_output=True, timeout=60, check=False)
    protocol = os.path.join(work, "igesin_bracket_0.pro")
    if not os.path.exists(protocol):
        return r.returncode, None
    with open(protocol, encoding="latin-1") as f:
        text = f.read()
    return r.returncode, text


def normalised(text, program_dir, work):
    text = text.replace(os.path.realpath(work) + "/", "<work>/").replace(work + "/", "<work>/")
    for d in (os.path.realpath(program_dir) + "/", program_dir):
        text = text.replace(d, "<program>/")
    text = re.sub(r"\d\d\.\d\d\.\d{4}( \d\d:\d\d:\d\d)?", "<date>", text)
    return re.sub(r"\d+ h +\d+ m +\d+ s", "<time>", text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cmake", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--trelvin", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--lotexa", choices=("yes", "no"), required=True)
    args = ap.parse_args()
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    prefix = os.path.join(work, "prefix")
    r = subprocess.run([args.cmake, "--install", args.build, "--prefix", prefix], capture_output=True,
                       text=True, timeout=60, check=False)
    result(r.returncode == 0, "cmake --install", r.stdout + r.stderr)

    files = ["bin/trelvin", "bin/morvane/assign/global.cfg", "bin/morvane/assign/iges",
             "bin/morvane/msc/dt_de.msg", "bin/morvane/msc/dt_en.msg", "bin/morvane/msc/entity_tab"]
    if args.lotexa == "yes":
        files += ["bin/lotexa", "share/X11/app-defaults/Lotexa"]
    for name in files:
        result(os.path.exists(os.path.join(prefix, name)), "installed " + name)
    installed = os.path.join(prefix, "bin", "trelvin")
    result(os.access(installed, os.X_OK), "installed trelvin is executable")
    if args.lotexa == "yes":
        with open(os.path.join(prefix, "share/X11/app-defaults/Lotexa"), encoding="latin-1") as f:
            defaults = f.read()
        for line in ("*okbutton.labelString:", "*cancelbutton.labelString:"):
            result(line in defaults, "app-defaults file holds " + line)

    build_dir = os.path.dirname(os.path.abspath(args.trelvin)) + "/"
    code, text = run_sample(os.path.abspath(args.trelvin), args.source, os.path.join(work, "run-build"))
    result(text is not None, "build tree run wrote its protocol")
    want = normalised(text or "", build_dir, os.path.join(work, "run-build"))
    result("<program>/morvane/assign/" in want, "build tree run reads its own morvane/", want)

    path_env = dict(os.environ, PATH=os.path.join(prefix, "bin") + os.pathsep + os.environ.get("PATH", ""))
    for what, command, env in [("full path", installed, None), ("through PATH", "trelvin", path_env)]:
        run_dir = os.path.join(work, "run-" + what.replace(" ", "-"))
        got_code, got_text = run_sample(command, args.source, run_dir, env)
        result(got_code == code, f"installed trelvin ({what}) exit code", f"{got_code} != {code}")
        got = normalised(got_text or "", os.path.join(prefix, "bin") + "/", run_dir)
        result(got == want, f"installed trelvin ({what}) protocol", f"\n--- build tree\n{want}\n--- installed\n{got}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
