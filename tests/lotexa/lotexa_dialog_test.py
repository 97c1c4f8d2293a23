#!/usr/bin/python3
"""Runs lotexa in a private Xvfb, drives it with real XTEST input (xdotool) and
checks the bytes of the transfer file.

usage: lotexa_dialog_test.py LOTEXA CASE

Every case that needs a display starts its own Xvfb (display number chosen
by the server through -displayfd, so cases may run in parallel) and always
stops it again. The
buttons and the text field are found from the window tree of the dialog:
shell -> panel -> (control -> (label, text), okbutton, cancelbutton).
"""

import ctypes
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

WAIT = 10.0  # upper bound for every wait, in seconds

C_LOCALE = "C"
UTF8_LOCALE = "C.UTF-8"


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)


def poll(what, probe, timeout=WAIT):
    """Calls probe until it returns something true; bounded by timeout."""
    deadline = time.monotonic() + timeout
    delay = 0.02
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(delay)
        delay = min(delay * 2, 0.2)


class XServer:
    """An Xvfb of its own for the duration of a with block."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        try:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
                 "-screen", "0", "1024x768x24"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                start_new_session=True)
        finally:
            os.close(write_end)
        try:
            number = b""
            deadline = time.monotonic() + WAIT
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(left, 0))
                if not ready:
                    raise Failure("Xvfb did not report its display number")
                chunk = os.read(read_end, 64)
                if not chunk:
                    raise Failure("Xvfb ended before reporting its display number")
                number += chunk
        except BaseException:
            self._stop()
            raise
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        return self

    def __exit__(self, *exc):
        self._stop()
        return False

    def _stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def tool(self, *args):
        """Runs an X client tool (xdotool, xwininfo) on this display."""
        try:
            return subprocess.run(list(args), env=self.env, capture_output=True,
                                  text=True, timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not end" % " ".join(args))


def _xlib():
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_int)]
    x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int)]
    x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


def _keysym(char):
    cp = ord(char)
    if cp < 0x100:
        return cp  # Latin-1 keysyms equal their code points
    return {0x20AC: 0x20AC}.get(cp, 0x1000000 | cp)  # EuroSign, else Unicode keysym


def map_keys(display, chars):
    """Binds every non-ASCII character of chars to a free keycode before the
    dialog starts. Without this xdotool binds a scratch keycode for each such
    character and unbinds it right after the key press, and a busy client may
    look the key up only after the unbinding."""
    wanted = sorted({_keysym(c) for c in chars if ord(c) >= 0x80})
    if not wanted:
        return
    x = _xlib()
    dpy = x.XOpenDisplay(display.encode())
    check(dpy, "cannot open display " + display)
    try:
        lo, hi, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        x.XDisplayKeycodes(dpy, lo, hi)
        count = hi.value - lo.value + 1
        table = x.XGetKeyboardMapping(dpy, lo.value, count, per)
        n = per.value
        free = [lo.value + i for i in range(count)
                if all(table[i * n + j] == 0 for j in range(n))]
        x.XFree(table)
        check(len(free) >= len(wanted), "not enough free keycodes")
        for keycode, sym in zip(free, wanted):
            row = (ctypes.c_ulong * n)(*([sym, sym] + [0] * (n - 2)))
            x.XChangeKeyboardMapping(dpy, keycode, n, row, 1)
        x.XSync(dpy, 0)
    finally:
        x.XCloseDisplay(dpy)


class Win:
    def __init__(self, wid, width, height, x, y):
        self.wid, self.width, self.height, self.x, self.y = wid, width, height, x, y
        self.children = []

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def key(self):
        return (self.y, self.x)


TREE_LINE = re.compile(
    r"^(\s*)(0x[0-9a-f]+) .*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+([+-]-?\d+)([+-]-?\d+)\s*$")


def parse_tree(text):
    """Window tree of `xwininfo -tree` as Win nodes (absolute positions)."""
    top = Win(None, 0, 0, 0, 0)
    stack = [(-1, top)]
    for line in text.splitlines():
        m = TREE_LINE.match(line)
        if not m:
            continue
        depth = len(m.group(1))
        win = Win(m.group(2), int(m.group(3)), int(m.group(4)),
                  int(m.group(5)), int(m.group(6)))
        while stack[-1][0] >= depth:
            stack.pop()
        stack[-1][1].children.append(win)
        stack.append((depth, win))
    return top.children


class Dialog:
    """One run of lotexa on a transfer file."""

    def __init__(self, x, lotexa, path, locale=C_LOCALE, options=(), env_changes=None):
        self.x = x
        env = {k: v for k, v in os.environ.items()
               if k != "DISPLAY" and not k.startswith("LC_") and k != "LANG"}
        env["LC_ALL"] = locale
        env.update(env_changes or {})
        # Standard error goes to a file: toolkit warnings never fill a pipe.
        self.err = tempfile.TemporaryFile()
        # The display comes as a toolkit option after the transfer file.
        self.proc = subprocess.Popen(
            [lotexa, path, "-display", x.display, *options], env=env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.err)
        try:
            self._find_widgets()
        except BaseException:
            self.stop()
            raise

    def _find_widgets(self):
        def probe():
            if self.proc.poll() is not None:
                raise Failure("lotexa ended early with status %d: %s" % (
                    self.proc.returncode, self.stderr_text()))
            found = self.x.tool("xdotool", "search", "--onlyvisible", "--class", "Lotexa")
            for wid in found.stdout.split():
                tree = self.x.tool("xwininfo", "-tree", "-id", wid)
                shell_children = parse_tree(tree.stdout)
                if len(shell_children) != 1:
                    continue
                panel = shell_children[0]
                controls = [c for c in panel.children if len(c.children) == 2]
                buttons = sorted((c for c in panel.children if not c.children), key=Win.key)
                if len(panel.children) == 3 and len(controls) == 1 and len(buttons) == 2:
                    return controls[0], buttons
            return None

        control, buttons = poll("the lotexa dialog", probe)
        self.label, self.text = sorted(control.children, key=Win.key)
        self.okbutton, self.cancelbutton = buttons

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def click(self, win):
        cx, cy = win.centre()
        # The server handles the motion before the button events of the same
        # client, so no --sync (which waits for ever when the pointer is
        # already there).
        r = self.x.tool("xdotool", "mousemove", str(cx), str(cy), "click", "1")
        check(r.returncode == 0, "xdotool click failed: " + r.stderr)

    def type_at_end(self, text):
        """Clicks into the text field and types text after what it holds."""
        self.click(self.text)
        r = self.x.tool("xdotool", "key", "End", "type", "--delay", "15", text)
        check(r.returncode == 0, "xdotool type failed: " + r.stderr)

    def finish(self):
        """Waits for lotexa to end; returns (exit status, standard error)."""
        try:
            self.proc.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.stop()
            raise Failure("lotexa did not end after the button press")
        return self.proc.returncode, self.stderr_text()

    def stderr_text(self):
        self.err.seek(0)
        return self.err.read().decode(errors="replace")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.err.close()


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def run_dialog(x, lotexa, path, button="ok", locale=C_LOCALE, typed=None, options=(), env_changes=None):
    """Runs the dialog, optionally types at the end of the field, presses a
    button; returns (exit status, standard error, the dialog's widgets)."""
    with Dialog(x, lotexa, path, locale, options, env_changes) as dialog:
        if typed is not None:
            dialog.type_at_end(typed)
        dialog.click(dialog.okbutton if button == "ok" else dialog.cancelbutton)
        status, err = dialog.finish()
    return status, err, dialog


def run_ok(x, lotexa, path, locale=C_LOCALE, typed=None, options=()):
    """Runs the dialog and presses OK; returns the transfer file's bytes."""
    status, err, _ = run_dialog(x, lotexa, path, "ok", locale, typed, options)
    check(status == 0, "OK ended with status %d: %s" % (status, err))
    return read_file(path)


def expect_bytes(got, want, what):
    check(got == want, "%s: transfer file holds %s, expected %s" % (what, got.hex(" "), want.hex(" ")))


# ---------------------------------------------------------------------------
# Cases

def case_initial_text(lotexa, tmp):
    """The initial text is shown as the file holds it (up to a NUL) and OK
    hands it back unchanged."""
    table = [
        ("hello", b"Hello", b"\x05Hello"),
        ("empty file", b"", b"\x00"),
        ("NUL in the middle", b"abc\x00def", b"\x03abc"),
        ("trailing newline", b"line\n", b"\x05line\n"),
    ]
    path = os.path.join(tmp, "transfer")
    with XServer() as x:
        for what, initial, want in table:
            write_file(path, initial)
            expect_bytes(run_ok(x, lotexa, path), want, what)
        # A transfer file that does not exist yet starts with an empty field.
        os.unlink(path)
        expect_bytes(run_ok(x, lotexa, path), b"\x00", "missing file")


def case_cancel(lotexa, tmp):
    """Cancel writes the single byte 0xFF whatever the field holds."""
    path = os.path.join(tmp, "transfer")
    with XServer() as x:
        for initial, typed in [(b"Hello", "edited"), (b"", None)]:
            write_file(path, initial)
            status, err, _ = run_dialog(x, lotexa, path, "cancel", typed=typed)
            check(status == 0, "Cancel ended with status %d: %s" % (status, err))
            expect_bytes(read_file(path), b"\xff", "cancel after %r" % initial)


def case_typing(lotexa, tmp):
    """Typed text ends up in the file, in the locale's multibyte encoding."""
    path = os.path.join(tmp, "transfer")
    table = [
        (C_LOCALE, "Hello".encode(), ", world"),
        (UTF8_LOCALE, "Grüße".encode(), " €ñ"),
        (UTF8_LOCALE, b"", "Straße"),
    ]
    with XServer() as x:
        map_keys(x.display, "".join(typed for _, _, typed in table))
        for locale, initial, typed in table:
            write_file(path, initial)
            text = initial + typed.encode()
            want = bytes([len(text)]) + text
            expect_bytes(run_ok(x, lotexa, path, locale, typed), want,
                         "typing %r in %s" % (typed, locale))


def case_long_text(lotexa, tmp):
    """The length byte never reaches 0xFF: the text is cut to 254 bytes at a
    character boundary of the locale's encoding."""
    path = os.path.join(tmp, "transfer")
    table = [
        (C_LOCALE, b"a" * 254, b"a" * 254),
        (C_LOCALE, b"a" * 255, b"a" * 254),
        (C_LOCALE, b"b" * 300, b"b" * 254),
        (UTF8_LOCALE, "é".encode() * 100, "é".encode() * 100),   # 200 bytes, kept whole
        (UTF8_LOCALE, "€".encode() * 100, "€".encode() * 84),    # 300 bytes, cut to 252
        (UTF8_LOCALE, b"a" + "é".encode() * 127, b"a" + "é".encode() * 126),  # 255 -> 253
    ]
    with XServer() as x:
        for locale, initial, kept in table:
            write_file(path, initial)
            expect_bytes(run_ok(x, lotexa, path, locale), bytes([len(kept)]) + kept,
                         "%d bytes in %s" % (len(initial), locale))


def case_resources(lotexa, tmp):
    """Resources given with -xrm take effect: a longer label text widens the
    label; the dialog still works."""
    path = os.path.join(tmp, "transfer")
    with XServer() as x:
        widths = []
        for options in [(), ("-xrm", "*label.labelString: Please type the name of the new drawing here")]:
            write_file(path, b"Hi")
            status, err, dialog = run_dialog(x, lotexa, path, options=options)
            check(status == 0, "OK ended with status %d: %s" % (status, err))
            expect_bytes(read_file(path), b"\x02Hi", "with options %r" % (options,))
            widths.append(dialog.label.width)
        check(widths[1] > widths[0] + 100,
              "the -xrm label text did not widen the label (%d -> %d pixels)" % tuple(widths))


def case_app_defaults(lotexa, tmp):
    """The application-defaults file, found through XAPPLRESDIR, is in the
    resource database (appres) and gives the buttons their texts: the OK
    button is exactly as wide as one whose label "OK" is given on the
    command line, and narrower than one labelled "OKOK" or one without the
    file. The buttons are laid out in a row for the measurement, so that
    each keeps its own width."""
    folder = os.environ.get("XAPPLRESDIR", "")
    check(os.path.isfile(os.path.join(folder, "Lotexa")),
          "XAPPLRESDIR does not name the folder of the file Lotexa: %r" % folder)
    empty = os.path.join(tmp, "no-app-defaults")
    os.mkdir(empty)
    # Neither the user's folder nor the system's app-defaults: no file at all.
    without_file = {"XAPPLRESDIR": empty, "XFILESEARCHPATH": os.path.join(empty, "%N"),
                    "XUSERFILESEARCHPATH": os.path.join(empty, "%N"), "HOME": empty}
    path = os.path.join(tmp, "transfer")
    row = ("-xrm", "*panel.orientation: horizontal")
    with XServer() as x:
        r = x.tool("appres", "Lotexa")
        check(r.returncode == 0, "appres failed: " + r.stderr)
        for want in ("*okbutton.labelString:\tOK\n", "*cancelbutton.labelString:\tCancel\n",
                     "*label.labelString:\t"):
            check(want in r.stdout, "appres Lotexa lacks %r:\n%s" % (want, r.stdout))
        widths = {}
        for what, options, env in [
            ("file", row, None),
            ("file, OK given", row + ("-xrm", "*okbutton.labelString: OK"), None),
            ("file, OKOK given", row + ("-xrm", "*okbutton.labelString: OKOK"), None),
            ("no file", row, without_file),
        ]:
            write_file(path, b"Hi")
            status, err, dialog = run_dialog(x, lotexa, path, options=options, env_changes=env)
            check(status == 0, "%s: OK ended with status %d: %s" % (what, status, err))
            expect_bytes(read_file(path), b"\x02Hi", what)
            widths[what] = dialog.okbutton.width
        check(widths["file"] == widths["file, OK given"],
              "the OK button's label is not \"OK\": widths %r" % widths)
        check(widths["file"] < widths["file, OKOK given"] and widths["file"] < widths["no file"],
              "the width of the OK button does not follow its label: widths %r" % widths)


def case_unwritable(lotexa, tmp):
    """A transfer file that cannot be written at the end is reported and
    ends with status 1; one that cannot be read starts with an empty field."""
    directory = os.path.join(tmp, "a-directory")
    os.mkdir(directory)
    with XServer() as x:
        for path in [directory, "/dev/full"]:
            status, err, _ = run_dialog(x, lotexa, path)
            check(status == 1, "%s: OK ended with status %d, expected 1" % (path, status))
            check("cannot write" in err and path in err,
                  "%s: no report of the failed write: %r" % (path, err))


def case_command_line(lotexa, tmp):
    """Without a transfer file lotexa prints its usage and ends with status 2;
    without a display the toolkit ends it and the transfer file stays as it
    was."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    r = subprocess.run([lotexa], capture_output=True, text=True, timeout=WAIT, env=env)
    check(r.returncode == 2, "no arguments: status %d, expected 2" % r.returncode)
    check("usage:" in r.stderr and "transfer-file" in r.stderr, "no usage line: %r" % r.stderr)

    path = os.path.join(tmp, "transfer")
    write_file(path, b"Hello")
    r = subprocess.run([lotexa, path, "-display", ":2999"], capture_output=True, text=True,
                       timeout=WAIT, env=env)
    check(r.returncode != 0, "no display: status 0")
    expect_bytes(read_file(path), b"Hello", "no display")


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        sys.stderr.write("usage: %s LOTEXA {%s}\n" % (sys.argv[0], ",".join(sorted(CASES))))
        return 2
    # A timeout of the test runner ends the script through the finally blocks,
    # which stop Xvfb and lotexa.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    lotexa = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="lotexa-test-") as tmp:
        try:
            CASES[sys.argv[2]](lotexa, tmp)
        except Failure as e:
            print("FAILED %s: %s" % (sys.argv[2], e))
            return 1
    print("passed %s" % sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
