"""End-to-end harness: a program of the program directory in a real pseudo-terminal of 80 x 25.

A Session copies the built program directory (BRONDEL_STAGE) into a fresh temporary folder (with
stage=False it starts in an empty one, for an installed command), lets the test put files there, starts
a program in a pty (TERM=xterm-256color) through a small shell that records `stty -g` of the pty before
and after the program, and reads the screen through pyte: the text of a row,
the PC colour of a cell, the cursor. Keys go in as bytes or by name.

    with Session("BRONDEL.BAT", files={"brondel.cfg": DEFAULT_SETTINGS}, faketime="2026-03-13 10:00:00") as s:
        s.wait_for_prompt()
        s.type("ahoj")
        assert s.fg(2, 24) == 2
        s.key("enter")
        code = s.wait_exit()
        s.assert_terminal_restored()

faketime (optional) preloads Debian's libfaketime with FAKETIME="@<date> x<speed>": the date is set and
the clock runs `speed` times faster, so the typing pauses cost the tests little. The ESC key is sent on
its own with a short rest after it, so that the program cannot take it for the start of a sequence.

Run a test file directly: it prints a closing line and exits non-zero when a check fails.
"""

import glob
import os
import shutil
import signal
import sys
import tempfile
import time
import traceback

import pexpect
import pyte
import pyte.graphics

ROWS = 25
COLUMNS = 80

# brondel.cfg and plugins/0brondel.pfg as setup's "ORIGINALNE NASTAVENIE" writes them.
DEFAULT_SETTINGS = bytes([0x0A, 0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x02, 0x01, 0x07])
DEFAULT_PLUGIN_SETTINGS = bytes([0x0A, 0x02, 0x00, 0x01, 0x01, 0x01])
# A keyboard layout that maps nothing.
PLAIN_LAYOUT = bytes(184)

KEYS = {
    "enter": b"\r",
    "esc": b"\x1b",
    "backspace": b"\x7f",
    "tab": b"\t",
    "ctrl-c": b"\x03",
    "f1": b"\x1bOP", "f2": b"\x1bOQ", "f3": b"\x1bOR", "f4": b"\x1bOS",
    "f5": b"\x1b[15~", "f6": b"\x1b[17~", "f7": b"\x1b[18~", "f8": b"\x1b[19~",
    "f9": b"\x1b[20~", "f10": b"\x1b[21~",
    "up": b"\x1b[A", "down": b"\x1b[B", "right": b"\x1b[C", "left": b"\x1b[D",
    "home": b"\x1b[H", "end": b"\x1b[F", "pgup": b"\x1b[5~", "pgdn": b"\x1b[6~",
    "ins": b"\x1b[2~", "del": b"\x1b[3~",
}

# ANSI colour names (pyte's) in ANSI order; the PC numbers blue 1 and red 4.
_ANSI_NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]
_PC_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


def stage_dir():
    stage = os.environ.get("BRONDEL_STAGE")
    if not stage or not os.path.isdir(stage):
        raise RuntimeError("BRONDEL_STAGE does not name the built program directory")
    return stage


def faketime_library():
    """The libfaketime to preload, or None when it is not installed."""
    patterns = [
        "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
        "/usr/lib/*/faketime/libfaketime.so.1",
        "/usr/lib/faketime/libfaketime.so.1",
        "/usr/local/lib/faketime/libfaketime.so.1",
        "/usr/lib64/faketime/libfaketime.so.1",
    ]
    for pattern in patterns:
        for path in sorted(glob.glob(pattern)):
            if os.path.isfile(path):
                return path
    return None


class _Screen(pyte.Screen):
    """pyte's screen, except that the bright colours (SGR 90-97, 100-107) stay colours 8-15 instead of
    turning into bold, which would stick to the normal colours drawn after them."""

    def select_graphic_rendition(self, *attrs, **kwargs):
        kwargs.pop("private", None)
        out = []
        i = 0
        while i < len(attrs):
            a = attrs[i]
            if a in (38, 48) and i + 1 < len(attrs):
                width = 3 if attrs[i + 1] == 5 else 5 if attrs[i + 1] == 2 else 1
                out.extend(attrs[i:i + width])
                i += width
                continue
            if 90 <= a <= 97:
                out.extend([38, 5, a - 90 + 8])
            elif 100 <= a <= 107:
                out.extend([48, 5, a - 100 + 8])
            else:
                out.append(a)
            i += 1
        super().select_graphic_rendition(*out)


def _pc_colour(name, bold):
    if name == "default":
        return None
    if name in _ANSI_NAMES:
        pc = _PC_OF_ANSI[_ANSI_NAMES.index(name)]
        return pc + 8 if bold else pc
    palette = [c.lower() for c in pyte.graphics.FG_BG_256]
    if name.lower() in palette:
        index = palette.index(name.lower())
        if index < 16:
            pc = _PC_OF_ANSI[index % 8] + (8 if index >= 8 else 0)
            return pc + 8 if bold and pc < 8 else pc
        return 100 + index  # not one of the 16
    return None


class Session:
    """One program run in a pseudo-terminal, in a fresh copy of the program directory."""

    def __init__(self, program="BRONDEL.BAT", args=(), files=None, remove=(), faketime=None, speed=10,
                 rows=ROWS, columns=COLUMNS, env=None, defaults=True, stage=True):
        self.root = tempfile.mkdtemp(prefix="brondel-e2e-")
        self.dir = os.path.join(self.root, "program")
        if not stage:
            # an empty folder to start an installed command from
            os.makedirs(self.dir)
            defaults = False
        else:
            shutil.copytree(stage_dir(), self.dir, symlinks=True)
        if defaults:
            # the default settings whatever a user of the stage chose with setup, and no log or
            # printer file of earlier visits
            self.write("brondel.cfg", DEFAULT_SETTINGS)
            self.write("plugins/0brondel.pfg", DEFAULT_PLUGIN_SETTINGS)
            for leftover in ("zaznamy/zaznamy.txt", "lpt1"):
                if os.path.lexists(os.path.join(self.dir, leftover)):
                    os.remove(os.path.join(self.dir, leftover))
            for name in ("ibm.key", "svkty.key", "svktz.key", "czety.key", "czetz.key", "czeam.key"):
                self._write_missing("keybs/" + name, PLAIN_LAYOUT)
            os.makedirs(os.path.join(self.dir, "zaznamy"), exist_ok=True)
        for relative, data in (files or {}).items():
            self.write(relative, data)
        for relative in remove:
            self.remove(relative)
        self.program = program
        self.args = list(args)
        self.rows = rows
        self.columns = columns
        self.screen = _Screen(columns, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.output = b""
        self.child = None
        self.exit_code = None
        self.env = self._environment(faketime, speed, env)

    # --- files of the program directory
    def path(self, relative):
        return os.path.join(self.dir, relative)

    def write(self, relative, data):
        p = self.path(relative)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as f:
            f.write(data.encode("utf-8") if isinstance(data, str) else data)

    def read(self, relative):
        with open(self.path(relative), "rb") as f:
            return f.read()

    def remove(self, relative):
        p = self.path(relative)
        if os.path.isdir(p) and not os.path.islink(p):
            shutil.rmtree(p)
        elif os.path.lexists(p):
            os.remove(p)

    def _write_missing(self, relative, data):
        if not os.path.lexists(self.path(relative)):
            self.write(relative, data)

    def _environment(self, faketime, speed, extra):
        env = {k: v for k, v in os.environ.items() if k not in ("LINES", "COLUMNS", "LD_PRELOAD")}
        env.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        if faketime:
            lib = faketime_library()
            if lib is None:
                raise RuntimeError("libfaketime is not installed")
            env["LD_PRELOAD"] = lib
            env["FAKETIME"] = "@%s x%s" % (faketime, speed) if speed else "@%s" % faketime
            env["FAKETIME_DONT_RESET"] = "1"
            # a sanitizer build wants its runtime first among the preloaded libraries; libfaketime
            # replaces no allocator, so the order does not matter
            options = env.get("ASAN_OPTIONS", "")
            env["ASAN_OPTIONS"] = (options + ":" if options else "") + "verify_asan_link_order=0"
        env.update(extra or {})
        return env

    # --- running
    def start(self):
        """Starts the program; `stty -g` of the pty is recorded right before and right after it."""
        script = 'stty -g > "$0.before"; "$@"; rc=$?; stty -g > "$0.after"; exit $rc'
        command = self.program if "/" in self.program else "./" + self.program
        self.child = pexpect.spawn("/bin/sh", ["-c", script, os.path.join(self.root, "stty"), command]
                                   + self.args, cwd=self.dir, env=self.env,
                                   dimensions=(self.rows, self.columns))
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        if self.child is not None and self.child.isalive():
            self.child.terminate(force=True)
        if self.child is not None:
            self.child.close(force=True)
        shutil.rmtree(self.root, ignore_errors=True)

    def pump(self, timeout=0.05):
        """Feeds what the program wrote into the screen; False once the program's output ended."""
        try:
            data = self.child.read_nonblocking(65536, timeout=timeout)
        except pexpect.TIMEOUT:
            return True
        except pexpect.EOF:
            return False
        self.output += data
        self.stream.feed(data)
        return True

    def settle(self, quiet=0.5, timeout=20):
        """Waits until the program has written nothing for `quiet` seconds."""
        end = time.time() + timeout
        mark = len(self.output)
        last_change = time.time()
        while time.time() < end:
            if not self.pump(0.05):
                return
            if len(self.output) != mark:
                mark = len(self.output)
                last_change = time.time()
            elif time.time() - last_change >= quiet:
                return

    # --- keys
    def send(self, data):
        self.child.send(data.encode("utf-8") if isinstance(data, str) else data)

    def type(self, text):
        """Types text (UTF-8) as the keyboard would."""
        self.send(text)

    def key(self, name, rest=0.15):
        self.send(KEYS[name])
        if name == "esc":
            # alone, so that it is the ESC key and not the start of a sequence
            self._rest(rest)

    def _rest(self, seconds):
        end = time.time() + seconds
        while time.time() < end:
            self.pump(0.02)

    def resize(self, rows, columns):
        self.rows, self.columns = rows, columns
        self.pump(0.05)
        self.screen.resize(rows, columns)
        self.child.setwinsize(rows, columns)

    def signal(self, sig):
        """Sends a signal to the program (the child of the shell that records the terminal modes)."""
        for pid in self._program_pids():
            os.kill(pid, sig)

    def _program_pids(self):
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                if int(fields[1]) == self.child.pid:
                    pids.append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
        return pids

    # --- the screen
    def row(self, r):
        return self.screen.display[r].rstrip()

    def rows_text(self):
        return [self.row(r) for r in range(self.rows)]

    def cell(self, column, row):
        return self.screen.buffer[row][column]

    def fg(self, column, row):
        """The PC colour (0-15) of the character in a cell; None for the terminal's own colour."""
        c = self.cell(column, row)
        return _pc_colour(c.fg, c.bold)

    def bg(self, column, row):
        c = self.cell(column, row)
        return _pc_colour(c.bg, False)

    def cursor(self):
        """(column, row, visible)"""
        return self.screen.cursor.x, self.screen.cursor.y, not self.screen.cursor.hidden

    def find(self, text):
        """The (column, row) where text stands on the screen, or None."""
        for r in range(self.rows):
            c = self.screen.display[r].find(text)
            if c >= 0:
                return c, r
        return None

    def wait_for(self, condition, timeout=15, row=None):
        """Waits until the text is on the screen (on `row`, when given) or the function of the session
        is true. Returns the (column, row) of the text."""
        end = time.time() + timeout
        while True:
            if callable(condition):
                if condition(self):
                    return True
            elif row is not None:
                c = self.screen.display[row].find(condition)
                if c >= 0:
                    return c, row
            else:
                where = self.find(condition)
                if where is not None:
                    return where
            if time.time() >= end:
                raise AssertionError("timed out waiting for %r; the screen:\n%s" % (condition, self.dump()))
            if not self.pump(0.05) and not callable(condition):
                where = self.find(condition) if row is None else None
                if where is not None:
                    return where
                raise AssertionError("the program ended before %r appeared; the screen:\n%s"
                                     % (condition, self.dump()))

    def wait_for_prompt(self, timeout=30):
        """Waits until the line editor waits on the bottom row after the prompt "> " (its caret shows)."""
        return self.wait_for(lambda s: s.row(ROWS - 1).startswith("> ") and s.row(ROWS - 1).endswith("\u2190"),
                             timeout=timeout)

    def dump(self):
        return "\n".join("%2d|%s" % (r, self.screen.display[r].rstrip()) for r in range(self.rows))

    # --- the end
    def wait_exit(self, timeout=30):
        """Waits for the program to end; returns its exit code (128 + n when signal n ended it)."""
        end = time.time() + timeout
        while self.pump(0.1):
            if time.time() >= end:
                raise AssertionError("the program did not end; the screen:\n%s" % self.dump())
        self.child.close()
        if self.child.exitstatus is not None:
            self.exit_code = self.child.exitstatus
        else:
            self.exit_code = 128 + (self.child.signalstatus or 0)
        return self.exit_code

    def stty(self):
        """`stty -g` of the pty before and after the program (after: None if it never got there)."""
        def read(name):
            try:
                with open(os.path.join(self.root, "stty." + name)) as f:
                    return f.read().strip()
            except OSError:
                return None
        return read("before"), read("after")

    def assert_terminal_restored(self):
        before, after = self.stty()
        check(before is not None and before == after,
              "terminal modes not restored: before %r, after %r" % (before, after))


# --- running a test file

def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run_tests(tests):
    """Runs the test functions in order; prints one line per test and a plain closing line; exits
    non-zero when one failed."""
    failed = 0
    for test in tests:
        name = test.__name__
        started = time.time()
        try:
            test()
            print("ok   %s (%.1f s)" % (name, time.time() - started))
        except Exception:  # a failing check, or the harness itself
            failed += 1
            print("FAIL %s" % name)
            traceback.print_exc(file=sys.stdout)
        sys.stdout.flush()
    print("%d of %d e2e tests passed" % (len(tests) - failed, len(tests)))
    sys.exit(1 if failed else 0)
