"""The whole-program figures of brondel: the built program directory's BRONDEL.BAT run in a real
pseudo-terminal of 80 x 25 (TERM=xterm-256color), its output read through pyte, each measurement taken
several times and the median reported.

- start-up: from the exec of BRONDEL.BAT to the first character of the greeting on the terminal, with
  the default settings. The terminal is brought up to date at each typing pause, so the first greeting
  character arrives with the first pause of the greeting, after its first four characters. Its floor,
  measured by turns with it: a trivial C program (bench/first_output.c) that writes one character,
  started by a copy of the same BRONDEL.BAT in a folder of its own.
- the typing rhythm: a don't-know answer of 60 characters, with extraPauses 0, from the update that
  shows its first characters (the start of its first pause) to the update that shows the next prompt
  (the end of its last pause), against the sum of its 25 pauses.
- bytes per character: everything the terminal received from the update that shows the line's first
  characters to the one that completes it, over its 60 characters. The first of these updates carries
  the scroll of the line end before it, so each line pays for one scroll. The typed line is echoed
  before its Enter is sent, so that its echo is not counted with the answer.
- peak resident memory of a whole visit: the greeting, four turns (phrase book, keyword, numeral,
  don't-know), the closing lines and the last key; ru_maxrss of the program as it ends, taken by
  /usr/bin/time. A process forked from this script would carry the script's own memory into its
  ru_maxrss, which Linux keeps across exec; /usr/bin/time is small, and so is what it forks. Once more
  with a dictionary that ends in a gigabyte of nothing (a sparse file), read to its end in the numeral
  and the don't-know turns: what the program keeps of a file must not grow with the file.

Every run works in a fresh copy of the program directory, whose settings and don't-know answers are
set for the measurement; the program is found in the build's stage folder.
"""

import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import tempfile
import termios
import time

import pyte

ROWS = 25
COLUMNS = 80
CARET = "\u2190"

# 25 pauses over 60 characters with extraPauses 0: pause(100) after every sixth, pause(10) after every
# fourth; pause(n) waits 65 536 + n microseconds.
KNOWN_LINE = "Tak to neviem, ale skusme to este raz, pomaly od zaciatku..."
SIX, FOUR = 65636, 65546
RHYTHM_DUE_US = (len(KNOWN_LINE) // 6) * SIX + (len(KNOWN_LINE) // 4) * FOUR
assert len(KNOWN_LINE) == 60 and RHYTHM_DUE_US == 1639550

# A line of Slovak shape around stems that no dictionary holds, so that only the don't-know file
# answers it (the turn benchmark checks it against the dictionary, the phrase book and the numerals).
DONT_KNOW_INPUT = "Ked frndolka zbrdlila trumbel, grzavy cmuchel ho hned potom prekvajdil."
# The rest of a visit: a phrase-book key, a keyword, a numeral.
OTHER_INPUTS = ["ahoj", "mam rad pivo", "mam 2 psov"]

TIME = "/usr/bin/time"

# The byte of brondel.cfg that holds extraPauses (the seventh of the twelve).
EXTRA_PAUSES_BYTE = 6

# A new update of the terminal begins after this much quiet; the typing pauses are 65 ms apart.
BURST_GAP = 0.015


class ProgramDir:
    """A fresh copy of the stage: default settings written by the build's own pdr, and, for a visit,
    extraPauses 0 and the known line as the only don't-know answer."""

    def __init__(self, stage, for_visit):
        self.root = tempfile.mkdtemp(prefix="brondel-bench-")
        self.path = os.path.join(self.root, "program")
        shutil.copytree(stage, self.path, symlinks=True)
        pdr = os.path.join(self.path, "pdr")
        subprocess.run([pdr, "defaults", self.path], check=True, stdout=subprocess.DEVNULL)
        if for_visit:
            cfg = os.path.join(self.path, "brondel.cfg")
            with open(cfg, "rb") as f:
                settings = bytearray(f.read())
            settings[EXTRA_PAUSES_BYTE] = 0
            with open(cfg, "wb") as f:
                f.write(settings)
            source = os.path.join(self.root, "dontknow.txt")
            with open(source, "w", encoding="utf-8") as f:
                f.write(KNOWN_LINE + "\n")
            for name in ("dontknow.pdr", "pdntknow.pdr"):
                subprocess.run([pdr, "encode", source, os.path.join(self.path, "zasoba", name)], check=True)

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


class PtyRun:
    """BRONDEL.BAT in a pseudo-terminal of its own. `started` is the moment of the exec (the parent
    learns it from a close-on-exec pipe). Every chunk read is kept with the time it arrived."""

    def __init__(self, program_dir, args=(), peak_memory_file=None):
        env = {k: v for k, v in os.environ.items() if k not in ("LINES", "COLUMNS", "LD_PRELOAD")}
        env.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        launcher = os.path.join(program_dir, "BRONDEL.BAT")
        argv = [launcher] + list(args)
        if peak_memory_file:
            argv = [TIME, "-f", "%M", "-o", peak_memory_file] + argv
        exec_read, exec_write = os.pipe()  # both close on exec
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
                os.chdir(program_dir)
                os.execve(argv[0], argv, env)
            finally:
                os.write(exec_write, b"!")
                os._exit(127)
        os.close(exec_write)
        failed = os.read(exec_read, 1)
        self.started = time.monotonic()
        os.close(exec_read)
        if failed:
            raise RuntimeError("could not start " + launcher)
        self.pid = pid
        self.fd = fd
        self.chunks = []  # (arrival time, bytes)
        self.screen = pyte.Screen(COLUMNS, ROWS)
        self.stream = pyte.ByteStream(self.screen)
        self.rusage = None
        self.ended = False

    def read(self, timeout):
        """One chunk, fed to the screen; None after `timeout` seconds of nothing; False at the end."""
        if self.ended:
            return False
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return None
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        now = time.monotonic()
        if not data:
            self.ended = True
            return False
        self.chunks.append((now, data))
        self.stream.feed(data)
        return data

    def wait_until(self, condition, timeout=30):
        end = time.monotonic() + timeout
        while not condition(self):
            left = end - time.monotonic()
            if left <= 0:
                raise RuntimeError("timed out; the screen:\n" + self.dump())
            if self.read(min(left, 0.1)) is False and not condition(self):
                raise RuntimeError("the program ended early; the screen:\n" + self.dump())

    def settle(self, quiet=0.3, timeout=30):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            got = self.read(quiet)
            if got is None or got is False:
                return

    def send(self, text):
        os.write(self.fd, text.encode("utf-8"))

    def row(self, r):
        return self.screen.display[r].rstrip()

    def dump(self):
        return "\n".join("%2d|%s" % (r, self.row(r)) for r in range(ROWS))

    def finish(self, timeout=10):
        """Reads to the end of the output and reaps the program; its resource usage is kept."""
        end = time.monotonic() + timeout
        while time.monotonic() < end and self.read(0.1) is not False:
            pass
        if not self.ended:
            os.kill(self.pid, signal.SIGKILL)
        _, status, self.rusage = os.wait4(self.pid, 0)
        os.close(self.fd)
        return status

    def stop(self):
        """Ends the program by its own process id and reaps it."""
        os.kill(self.pid, signal.SIGTERM)
        return self.finish()


def prompt_waiting(run):
    """The editor waits on the bottom row behind an empty prompt."""
    return run.row(ROWS - 1) == "> " + CARET


def first_output_once(program_dir):
    """From the exec of the program directory's BRONDEL.BAT to the first character on the screen."""
    run = PtyRun(program_dir)
    try:
        run.wait_until(lambda r: any(line.strip() for line in r.screen.display), timeout=10)
        return run.chunks[-1][0] - run.started
    finally:
        run.stop()


def startup_once(stage):
    with ProgramDir(stage, for_visit=False) as d:
        return first_output_once(d.path)


class TrivialLauncher:
    """A folder with a copy of the stage's BRONDEL.BAT that starts the trivial program in brondel's place."""

    def __init__(self, stage, trivial_program):
        if not os.access(trivial_program, os.X_OK):
            raise RuntimeError("no trivial program " + trivial_program)
        self.path = tempfile.mkdtemp(prefix="brondel-bench-trivial-")
        shutil.copy2(os.path.join(stage, "BRONDEL.BAT"), self.path)
        shutil.copy2(trivial_program, os.path.join(self.path, "brondel"))

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)


def bursts_of(chunks):
    """The chunks grouped into updates: [start time, bytes, index of the last chunk]."""
    bursts = []
    last = None
    for i, (t, data) in enumerate(chunks):
        if last is None or t - last > BURST_GAP:
            bursts.append([t, 0, i])
        bursts[-1][1] += len(data)
        bursts[-1][2] = i
        last = t
    return bursts


def known_line_shown(display, row=ROWS - 1):
    """How many characters of the known line begin the row: `say` draws it on the bottom row, and the
    line end scrolls it one row up."""
    line = display[row]
    n = 0
    while n < len(KNOWN_LINE) and line[n] == KNOWN_LINE[n]:
        n += 1
    return n if n >= 4 else 0


def known_line_answered(run):
    """The whole known line stands above the next prompt."""
    return known_line_shown(run.screen.display, ROWS - 2) == len(KNOWN_LINE) and prompt_waiting(run)


def answer_figures(run, first_chunk):
    """The rhythm (us) and the bytes of the known line, from the chunks read since `first_chunk`: each
    chunk is replayed on a screen of its own to see what it showed."""
    replay = pyte.Screen(COLUMNS, ROWS)
    stream = pyte.ByteStream(replay)
    for _, data in run.chunks[:first_chunk]:
        stream.feed(data)
    chunks = run.chunks[first_chunk:]
    shown = []
    for _, data in chunks:
        stream.feed(data)
        shown.append((known_line_shown(replay.display), replay.display[ROWS - 1].rstrip() == "> " + CARET))
    bursts = bursts_of(chunks)
    first = next(b for b in bursts if shown[b[2]][0] > 0)
    full = next(b for b in bursts if shown[b[2]][0] == len(KNOWN_LINE))
    prompt = next(b for b in bursts if b[0] > full[0] and shown[b[2]][1])
    drawn = sum(b[1] for b in bursts if first[0] <= b[0] <= full[0])
    return (prompt[0] - first[0]) * 1e6, drawn


def run_visit(run, on_known_line=None):
    """The turns of a visit, the closing lines and the last key; the program's exit status."""
    run.wait_until(prompt_waiting)
    for line in OTHER_INPUTS:
        run.send(line + "\r")
        run.wait_until(lambda r: not prompt_waiting(r), timeout=10)
        run.wait_until(prompt_waiting)
    # the line typed and its echo drawn before the Enter, so that the echo is not counted with the answer
    run.send(DONT_KNOW_INPUT)
    run.settle(quiet=0.1)
    first_chunk = len(run.chunks)
    run.send("\r")
    run.wait_until(known_line_answered)
    if on_known_line:
        on_known_line(first_chunk)
    run.send("\r")
    run.wait_until(lambda r: any("Cena     - " in line for line in r.screen.display))
    run.settle()
    run.send("x")
    status = run.finish(timeout=60)
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        raise RuntimeError("the visit did not end with exit code 0 (status %r)" % status)


def peak_of(peak_file):
    with open(peak_file) as f:
        return int(f.read().split()[-1])


def visit_once(stage):
    """One whole visit; returns (rhythm in us, bytes per character, peak memory in KiB). The known line
    comes in the last turn, when the lines above it make a scroll cost the most."""
    with ProgramDir(stage, for_visit=True) as d:
        if not os.access(TIME, os.X_OK):
            raise RuntimeError(TIME + " is not installed")
        peak_file = os.path.join(d.root, "peak")
        run = PtyRun(d.path, peak_memory_file=peak_file)
        figures = {}

        def known_line(first_chunk):
            figures["rhythm_us"], figures["drawn"] = answer_figures(run, first_chunk)

        try:
            run_visit(run, known_line)
            return figures["rhythm_us"], figures["drawn"] / len(KNOWN_LINE), peak_of(peak_file)
        finally:
            if run.rusage is None:
                run.stop()


BIG_FILE_TAIL = 1 << 30


def big_file_visit_once(stage):
    """The peak memory (KiB) of a visit whose dictionary ends in a gigabyte of zero bytes."""
    with ProgramDir(stage, for_visit=True) as d:
        if not os.access(TIME, os.X_OK):
            raise RuntimeError(TIME + " is not installed")
        dictionary = os.path.join(d.path, "zasoba", "slovicka.pdr")
        os.truncate(dictionary, os.path.getsize(dictionary) + BIG_FILE_TAIL)
        peak_file = os.path.join(d.root, "peak")
        run = PtyRun(d.path, peak_memory_file=peak_file)
        try:
            run_visit(run)
            return peak_of(peak_file)
        finally:
            if run.rusage is None:
                run.stop()


def measure(stage, trivial_program, startups=41, visits=5):
    """The medians: start-up and its floor (s), rhythm (us), bytes per character, peak memory (KiB),
    and the peak memory of a visit with a big dictionary (KiB)."""
    trivial = TrivialLauncher(stage, trivial_program)
    try:
        starts, floors = [], []
        for i in range(startups):
            # by turns, the order swapped every time
            if i % 2:
                floors.append(first_output_once(trivial.path))
                starts.append(startup_once(stage))
            else:
                starts.append(startup_once(stage))
                floors.append(first_output_once(trivial.path))
    finally:
        trivial.close()
    results = [visit_once(stage) for _ in range(visits)]
    return {
        "startup_s": statistics.median(starts),
        "startup_floor_s": statistics.median(floors),
        "rhythm_us": statistics.median(r[0] for r in results),
        "bytes_per_char": statistics.median(r[1] for r in results),
        "peak_kib": statistics.median(r[2] for r in results),
        "big_file_peak_kib": big_file_visit_once(stage),
        "runs": {"startups": starts, "floors": floors, "visits": results},
    }
