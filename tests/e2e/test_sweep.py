"""The bad-input sweep: every program run on damaged data files, wrong settings, missing folders,
printers and plugins that do not work, odd program directories, small terminals and odd typing. Each
case is one row of the table at the end: what is done to a fresh program directory, how the program
is driven, and what the specified outcome is. brondel's file errors give "Runtime error N" with the
DOS number and exit code N; setup, tajnicka and kredity report nothing and go on; no program dies
of a signal or leaves a sanitizer report, and every one gives the terminal back as it found it."""

import os
import stat
import subprocess
import sys
import tempfile

from brondel_e2e import DEFAULT_PLUGIN_SETTINGS, DEFAULT_SETTINGS, ROWS, Session, check, run_tests, stage_dir

DAY = "2026-12-22 10:00:00"  # a Tuesday without a greeting of its own
BOTTOM = ROWS - 1
CARET = "\u2190"
CRLF = b"\r\n"

# --- the data files, made from plain text the way the build makes them

# The upper half of code page 895 and, from B0, code page 437: how a byte shows on the screen.
_UPPER = "ČüéďäĎŤčěĚĹÍľĺÄÁ" "ÉžŽôöÓůÚýÖÜŠĽÝŘť" "áíóúňŇŮÔšřŕŔ¼§«»"


def shown(byte):
    if 0x20 <= byte < 0x7F:
        return chr(byte)
    if 0x80 <= byte < 0xB0:
        return _UPPER[byte - 0x80]
    if byte >= 0xB0:
        return bytes([byte]).decode("cp437")
    return None


class Scrambler:
    """The scrambling of the response files, learnt from the stage's own pdr: a run of one letter,
    encoded, shows the byte that stands for it most often; the bytes sprinkled between are filler."""

    def __init__(self):
        with tempfile.TemporaryDirectory() as tmp:
            source = os.path.join(tmp, "letters.txt")
            with open(source, "w", encoding="utf-8") as f:
                f.write(("A" * 64 + "\n") * 16)
            target = os.path.join(tmp, "letters.pdr")
            subprocess.run([os.path.join(stage_dir(), "pdr"), "encode", source, target], check=True,
                           stdout=subprocess.DEVNULL)
            with open(target, "rb") as f:
                stored = f.read().replace(CRLF, b"")
        letter = max(set(stored), key=stored.count)
        self.offset = (letter - ord("A")) % 256
        self.filler = sorted(set(stored) - {letter})
        check(self.filler, "pdr sprinkles filler bytes")

    @staticmethod
    def plain(text):
        """Text as code page 895 bytes."""
        return bytes(ord(c) if ord(c) < 0x80 else 0x80 + _UPPER.index(c) for c in text)

    def line(self, text):
        """One stored line without its line end, no filler."""
        return bytes((b + self.offset) % 256 for b in self.plain(text))

    def file(self, *lines):
        """A response file: the lines (plain text, or stored bytes as they are), each with CR LF."""
        return b"".join((self.line(l) if isinstance(l, str) else l) + CRLF for l in lines)

    def shown_as(self, stored_byte):
        """How the character a stored byte decodes to shows on the screen."""
        return shown((stored_byte - self.offset) % 256)


_scrambler = []


def pdr():
    if not _scrambler:
        _scrambler.append(Scrambler())
    return _scrambler[0]


def settings(**fields):
    """brondel.cfg with the default values, some of them changed."""
    where = dict(dufo=0, patient=1, background=2, auto_print=3, logging=4, role=5, pauses=6, layout=10)
    s = bytearray(DEFAULT_SETTINGS)
    for name, value in fields.items():
        s[where[name]] = value
    return bytes(s)


GREETING = "Dobry den v ordinacii."
DONT_KNOW = "tomu nerozumiem"


def quiet_answers(**files):
    """A data set that says known lines: a greeting, an event line and a don't-know answer of the
    test's own, no phrase book, no numerals, and a one-line dictionary that nothing typed here
    matches."""
    p = pdr()
    base = {
        "zasoba/days.pdr": b"",
        "zasoba/pdays.pdr": b"",
        "zasoba/present.pdr": p.file(GREETING),
        "zasoba/ppresent.pdr": p.file(GREETING),
        "zasoba/cislovky.pdr": b"",
        "zasoba/standard.pdr": b"",
        "zasoba/pstndard.pdr": b"",
        "zasoba/dianie.pdr": p.file("nahodna udalost"),
        "zasoba/pdianie.pdr": p.file("nahodna udalost"),
        "zasoba/dontknow.pdr": p.file(DONT_KNOW),
        "zasoba/pdntknow.pdr": p.file(DONT_KNOW),
        "zasoba/slovicka.pdr": p.file("kolotoc"),
    }
    base.update(answer_files("kolotoc sa toci"))
    base.update(files)
    return base


def answer_files(*lines):
    """The three answer files of both roles, all holding these lines."""
    stored = pdr().file(*lines)
    return {"zasoba/%s00%d.pdr" % (name, n): stored for name in ("slova", "plova") for n in (1, 2, 3)}


def answering(word, answer, junk=()):
    """A dictionary whose last line is `word`, behind the given junk lines, and answer files in which
    the line of the same number is `answer`."""
    return quiet_answers(**{"zasoba/slovicka.pdr": pdr().file(*junk, word)},
                         **answer_files(*["riadok %d" % (i + 1) for i in range(len(junk))], answer))


def dontknow(data):
    """The quiet data set with a don't-know file of its own."""
    return quiet_answers(**{"zasoba/dontknow.pdr": data, "zasoba/pdntknow.pdr": data})


def filler_line(length=40):
    """A stored line of filler bytes only: it decodes to an empty line."""
    p = pdr()
    return bytes(p.filler[i % len(p.filler)] for i in range(length))


def long_line(letter, length=64 * 1024):
    return pdr().line(letter) * length


# --- driving the programs

def program_text(s):
    return "\n".join(s.rows_text())


def wait_prompt(s, timeout=30):
    """The line editor waits behind "> " at the end of the bottom row."""
    s.wait_for(lambda t: t.row(BOTTOM).endswith("> " + CARET), timeout=timeout)


def say_line(s, typed):
    """Types a line and Enter; waits until it has gone up and the editor waits again."""
    s.type(typed)
    s.key("enter")
    s.wait_for(lambda t: t.row(BOTTOM).endswith("> " + CARET)
               and any(row.endswith("> " + typed) for row in t.rows_text()[:BOTTOM]))


def count_on_screen(s, text):
    return sum(row.count(text) for row in s.rows_text())


def end_visit(s):
    """Enter on an empty line, the closing lines, the last key."""
    s.key("enter")
    s.wait_for("Cena     - ")
    s.settle(0.3)
    s.type("x")


def visit(*lines, expect=(), absent=(), after=None):
    """A visit: the prompt, the lines typed one by one, the texts that must (and must not) stand on
    the screen then, and the visit ended the ordinary way."""
    def drive(s):
        wait_prompt(s)
        for typed in lines:
            say_line(s, typed)
        s.settle(0.3)
        text = program_text(s)
        for wanted in expect:
            check(wanted in text, "%r is not on the screen:\n%s" % (wanted, s.dump()))
        for unwanted in absent:
            check(unwanted not in text, "%r is on the screen:\n%s" % (unwanted, s.dump()))
        if after:
            after(s)
        end_visit(s)
    return drive


def runtime_error(code, name, typed=None):
    """brondel stops with "Runtime error N" and the file's name: at start-up before anything of the
    visit is drawn, or in the turn of the line `typed`."""
    def drive(s):
        if typed is not None:
            wait_prompt(s)
            s.type(typed)
            s.key("enter")
        where = s.wait_for("Runtime error %d" % code)
        check(name in s.row(where[1]), "the file's name %r in %r" % (name, s.row(where[1])))
        if typed is None:
            check(s.find("> ") is None, "nothing of the visit drawn:\n" + s.dump())
    return drive


# --- what is done to the program directory before the start

def unprivileged(session):
    """Permissions hold for the program as for an ordinary user: root keeps its user id but loses the
    power to override them."""
    if os.geteuid() == 0:
        session.args = ["--bounding-set=-dac_override,-dac_read_search", "./" + session.program] + session.args
        session.program = "/usr/bin/setpriv"


def read_only(*relatives):
    def prepare(s):
        for r in relatives:
            mode = 0o555 if os.path.isdir(s.path(r)) else 0o444
            os.chmod(s.path(r), mode)
        unprivileged(s)
    return prepare


def moved_to(name):
    """The program directory under another name."""
    def prepare(s):
        new = os.path.join(s.root, name)
        os.rename(s.dir, new)
        s.dir = new
    return prepare


def lpt1(kind):
    def prepare(s):
        path = s.path("lpt1")
        if kind == "dangling link":
            os.symlink(os.path.join(s.root, "no", "printer"), path)
        elif kind == "read-only file":
            s.write("lpt1", b"")
            read_only("lpt1")(s)
        elif kind == "fifo":
            os.mkfifo(path)
        elif kind == "fifo with a reader":
            os.mkfifo(path)
            s.printer_reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        elif kind == "file":
            s.write("lpt1", b"")
    return prepare


def folder_in_place_of(relative):
    def prepare(s):
        s.remove(relative)
        os.mkdir(s.path(relative))
    return prepare


def fifo_in_place_of(relative, writer=False):
    """A named pipe where a data file should be; with `writer`, one held open by a writer that never
    writes, so that a read of it would wait for bytes."""
    def prepare(s):
        s.remove(relative)
        os.mkfifo(s.path(relative))
        if writer:
            s.fifo_writer = os.open(s.path(relative), os.O_RDWR | os.O_NONBLOCK)
    return prepare


def device_in_place_of(relative, device):
    def prepare(s):
        s.remove(relative)
        os.symlink(device, s.path(relative))
    return prepare


def linked_plugin_settings(s):
    """plugins/0brondel.pfg a relative link to a file outside the program directory."""
    os.makedirs(os.path.join(s.root, "shared"))
    os.rename(s.path("plugins/0brondel.pfg"), os.path.join(s.root, "shared", "0brondel.pfg"))
    os.symlink("../../shared/0brondel.pfg", s.path("plugins/0brondel.pfg"))


def each(*prepares):
    def prepare(s):
        for p in prepares:
            p(s)
    return prepare


def log_on(device):
    def prepare(s):
        os.symlink(device, s.path("zaznamy/zaznamy.txt"))
    return prepare


def executable(relative):
    def prepare(s):
        os.chmod(s.path(relative), 0o755)
    return prepare


# --- the drives and checks of the cases

def fast_typing_is_discarded(s):
    """Keys typed, Enter among them, while an answer is being drawn are lost with the flush that
    starts the next turn."""
    wait_prompt(s)
    s.type("qqqq")
    s.key("enter")
    s.wait_for("dlha odpoved")
    s.send(b"zzzz wwww\r" * 30)
    s.wait_for(lambda t: t.row(BOTTOM).endswith("> " + CARET) and "a koniec" in program_text(t), timeout=40)
    s.settle(0.5)
    check(s.row(BOTTOM) == "> " + CARET, "keys typed during the answer reached the editor: %r" % s.row(BOTTOM))
    check("zzzz" not in program_text(s), "keys typed during the answer were answered:\n" + s.dump())
    s.key("enter")
    s.wait_for("Cena     - 103 Sk")  # two lines typed: 69 + 2 x 17
    s.settle(0.3)
    s.type("x")


def resized_while_saying(s):
    """The window shrinks below 80 x 25 while an answer is drawn and is then made whole again: the
    answer is finished and the whole screen drawn."""
    wait_prompt(s)
    s.type("qqqq")
    s.key("enter")
    s.wait_for("dlha odpoved")
    s.resize(20, 60)
    s.wait_for("Okno terminalu je prilis male.")
    s.resize(ROWS, 80)
    s.wait_for(lambda t: t.row(BOTTOM).endswith("> " + CARET) and "a koniec" in program_text(t), timeout=40)
    # drawn from the bottom row, where the bottom-right cell scrolls first, it stands in rows of 79
    check("".join(r[:79] for r in s.screen.display).count(LONG_ANSWER) == 1,
          "the answer whole on the screen:\n" + s.dump())
    check(s.find("> qqqq") is not None, "the typed line still above it:\n" + s.dump())
    end_visit(s)


LONG_ANSWER = "dlha odpoved " + "bla " * 45 + "a koniec"


def small_window(s):
    s.wait_for("Okno terminalu je prilis male.")
    s.wait_for("Teraz ma 60 x 20.")
    s.resize(ROWS, 80)
    wait_prompt(s)
    check(s.row(BOTTOM - 1) == GREETING, "the greeting drawn after the resize:\n" + s.dump())
    end_visit(s)


def invalid_utf8(s):
    wait_prompt(s)
    s.send(b"ab\xff\xfe\xc3(cd\xed\xa0\x80\xe2\x82ef")
    s.wait_for(lambda t: t.row(BOTTOM) == "> ab(cdef" + CARET)
    s.key("enter")
    wait_prompt(s)
    end_visit(s)


CONTROL_LINE = b"a\tb\x01c\x1ad\x1ce\x1f"


def control_codes(s):
    """Tab, Ctrl-A, Ctrl-Z, Ctrl-\\ and Ctrl-_ are characters of the line like any other."""
    wait_prompt(s)
    s.send(CONTROL_LINE)
    s.key("enter")
    s.wait_for(lambda t: t.row(BOTTOM).endswith("> " + CARET) and DONT_KNOW in program_text(t))
    end_visit(s)


def log_holds(*lines):
    def checks(s):
        log = s.read("zaznamy/zaznamy.txt").split(CRLF)
        for line in lines:
            check(line in log, "%r is not a line of the log: %r" % (line, log))
    return checks


def printer_missing(s):
    wait_prompt(s)
    say_line(s, "zapni tlac")
    check(s.find("Nemas zapnutu tlaciaren!") is not None, "no printer reported:\n" + s.dump())
    end_visit(s)


def printer_goes_away(s):
    """A printer that went away loses the lines from then on without a word; the visit goes on."""
    wait_prompt(s)
    say_line(s, "qqqq")
    s.settle(0.3)
    printed = os.read(s.printer_reader, 65536)
    os.close(s.printer_reader)
    check(b"BRONDEL verzia 2.00" in printed and b"> \x1b4qqqq\r\n\x1b@" in printed,
          "the header and the line printed: %r" % printed)
    say_line(s, "wwww")
    check(s.find("wwww") is not None and "Runtime error" not in program_text(s), "the visit goes on:\n" + s.dump())
    end_visit(s)


def printer_file_takes_the_header(s):
    printed = s.read("lpt1")
    check(b"BRONDEL verzia 2.00" in printed, "the start-up header printed: %r" % printed[:200])


def plugin_error(s):
    wait_prompt(s)
    say_line(s, "spustplugin")
    check(s.find("Chyba pri spustani pluginu! (pozri INFO\\BRONDEL.TXT)") is not None, "no message:\n" + s.dump())
    check(s.find("> spustplugin") is not None, "the screen was cleared:\n" + s.dump())
    end_visit(s)


def plugin_crashes(s):
    wait_prompt(s)
    s.type("spustplugin")
    s.key("enter")
    s.wait_for(lambda t: t.row(BOTTOM) == "> " + CARET and t.row(BOTTOM - 1) == "pokracujeme v rozhovore")
    check(all(r == "" for r in s.rows_text()[:BOTTOM - 1]), "the screen cleared before the continue line:\n"
          + s.dump())
    end_visit(s)


def plugin_files(name, script=None):
    """A dictionary of one word whose answer starts the plugin `name`, and a known continue line."""
    p = pdr()
    files = quiet_answers(**{"zasoba/slovicka.pdr": p.file("spustplugin"),
                             "zasoba/continue.pdr": p.file("pokracujeme v rozhovore"),
                             "zasoba/pontinue.pdr": p.file("pokracujeme v rozhovore")},
                          **answer_files("*" + name))
    if script is not None:
        files["plugins/" + name] = script
    return files


def puzzle_in_odd_folder(s):
    """A visit in a folder whose name has blanks or letters beyond ASCII: the log is written there and
    the puzzle plugin, given the folder as its one argument, finds its data."""
    wait_prompt(s)
    s.type("hrajme")
    s.key("enter")
    s.wait_for(lambda t: t.row(1) == "  Psychicke zdravie" and "_" in t.row(7))
    s.settle(0.2)
    s.type("#" * 10)
    s.wait_for("Hras este raz? (a/n)")
    s.type("n")
    s.wait_for(lambda t: t.row(BOTTOM) == "> " + CARET and t.row(BOTTOM - 1) == "pokracujeme v rozhovore")
    end_visit(s)


def odd_folder_files():
    p = pdr()
    return quiet_answers(**{"zasoba/slovicka.pdr": p.file("hrajme"),
                            "zasoba/continue.pdr": p.file("pokracujeme v rozhovore"),
                            "brondel.cfg": settings(logging=1)}, **answer_files("*tajnicka"))


def setup_changes_a_colour_and_leaves(s):
    """Enter on the first line (a new colour for Dufo), then on the last: setup saves and ends."""
    s.wait_for(lambda t: t.row(19).endswith("KONIEC + ULOZENIE ZMIEN") and t.screen.display[6][19] == "\u25c4")
    s.key("enter")
    for _ in range(13):
        s.key("down")
    s.wait_for(lambda t: t.screen.display[19][19] == "\u25c4")
    s.key("enter")


def settings_unchanged(s):
    check(s.read("brondel.cfg") == settings(dufo=12), "brondel.cfg changed: %r" % s.read("brondel.cfg"))
    check(s.read("plugins/0brondel.pfg") == DEFAULT_PLUGIN_SETTINGS, "0brondel.pfg changed")
    check(not [n for n in os.listdir(s.dir) if n != "brondel.cfg" and n.startswith("brondel.cfg")],
          "a file left beside brondel.cfg")
    check(b"rror" not in s.output and b"Chyba" not in s.output, "something reported: %r" % s.output[-300:])


def read_only_settings_kept(s):
    """brondel.cfg is left as it is, mode and all; the plugin file gets the new colour."""
    check(s.read("brondel.cfg") == settings(dufo=12), "brondel.cfg changed: %r" % s.read("brondel.cfg"))
    mode = stat.S_IMODE(os.stat(s.path("brondel.cfg")).st_mode)
    check(mode == 0o444, "brondel.cfg of mode %o" % mode)
    check(s.read("plugins/0brondel.pfg") == bytes([13, 2, 0, 1, 1, 1]),
          "0brondel.pfg: %r" % s.read("plugins/0brondel.pfg"))
    check(sorted(n for n in os.listdir(s.dir) if n.startswith("brondel.cfg")) == ["brondel.cfg"],
          "a file left beside brondel.cfg")


def saved_through_the_link(s):
    check(os.path.islink(s.path("plugins/0brondel.pfg")), "0brondel.pfg is no longer a link")
    with open(os.path.join(s.root, "shared", "0brondel.pfg"), "rb") as f:
        target = f.read()
    check(target == bytes([13, 2, 0, 1, 1, 1]), "the link's target: %r" % target)
    check(s.read("brondel.cfg") == settings(dufo=13), "brondel.cfg: %r" % s.read("brondel.cfg"))
    check(os.listdir(s.path("plugins")).count("0brondel.pfg") == 1
          and not [n for n in os.listdir(os.path.join(s.root, "shared")) if n != "0brondel.pfg"],
          "a file left beside the plugin file or its target")


def pipe_left_plugin_file_written(s):
    """setup read nothing from the pipe (every field 0, the first stepped to 1), left the pipe alone,
    and still wrote the plugin file."""
    check(stat.S_ISFIFO(os.lstat(s.path("brondel.cfg")).st_mode), "brondel.cfg is no longer the pipe")
    check(s.read("plugins/0brondel.pfg") == bytes([1, 0, 0, 0, 0, 0]),
          "0brondel.pfg: %r" % s.read("plugins/0brondel.pfg"))


def short_settings_completed(s):
    # dufo 10 stepped to 11; the fields the file did not hold are 0
    check(s.read("brondel.cfg") == bytes([11, 2, 0]) + bytes(9), "brondel.cfg: %r" % s.read("brondel.cfg"))
    check(s.read("plugins/0brondel.pfg") == bytes([11, 2, 0, 0, 0, 0]), "0brondel.pfg: %r"
          % s.read("plugins/0brondel.pfg"))


def credits_end_with_a_key(expect=(), absent=(), black=False):
    """kredity shows what it can and waits for a key at the end."""
    def drive(s):
        s.settle(1.0)
        text = program_text(s)
        if black:
            check(text.strip() == "", "a black screen:\n" + s.dump())
        for wanted in expect:
            check(wanted in text, "%r is not on the screen:\n%s" % (wanted, s.dump()))
        for unwanted in absent:
            check(unwanted not in text, "%r is on the screen:\n%s" % (unwanted, s.dump()))
        check(b"Runtime error" not in s.output, "something reported")
        s.type("x")
    return drive


def damaged_credits():
    """Credits with NUL bytes, a 64 KiB line, a line of filler, and lines behind a byte 26."""
    p = pdr()
    return {"zasoba/kreditz.pdr": p.file("$zaciatok titulkov", long_line("y"), filler_line(), b"\0\0\0",
                                         "-koniec titulkov") + bytes([26]) + p.file("-za koncom suboru")}


def puzzle_solved_at_once(s):
    """A puzzle without a phrase is solved by the first key; the settings missing, the role is 0."""
    s.wait_for(lambda t: "Psychicke zdravie" in t.row(1))
    s.settle(0.2)
    s.type("q")
    s.wait_for("ste nejaky mudry, dufo! zahrali by ste si este raz? (a/n)")
    s.type("n")


def with_folder_argument(s):
    """tajnicka started the way brondel starts it: the program directory, "/" behind, its one word."""
    s.args = [s.dir + "/"]


# --- the runner

class Case:
    """One row of the sweep: the data set (files written, files removed), what is done to the folder
    before the start, the program and how it is driven, the exit code, and checks of what it left."""

    def __init__(self, name, drive, files=None, remove=(), prepare=None, program="BRONDEL.BAT", args=(),
                 code=0, rows=ROWS, columns=80, speed=10, checks=None):
        self.name, self.drive, self.files, self.remove = name, drive, files, remove
        self.prepare, self.program, self.args, self.code = prepare, program, list(args), code
        self.rows, self.columns, self.speed, self.checks = rows, columns, speed, checks


SANITIZER_MARKS = (b"AddressSanitizer", b"LeakSanitizer", b"UndefinedBehaviorSanitizer", b"runtime error:")


def run_case(case):
    files = case.files or {}
    s = Session(case.program, args=case.args, files=files, remove=case.remove, faketime=DAY, speed=case.speed,
                rows=case.rows, columns=case.columns)
    try:
        if case.prepare:
            case.prepare(s)
        s.start()
        case.drive(s)
        code = s.wait_exit()
        check(code == case.code, "exit code %r, not %r; the screen:\n%s" % (code, case.code, s.dump()))
        for mark in SANITIZER_MARKS:
            check(mark not in s.output, "a sanitizer report: %r" % s.output[s.output.find(mark) - 200:][:600])
        s.assert_terminal_restored()
        if case.checks:
            case.checks(s)
    finally:
        if getattr(s, "fifo_writer", None) is not None:
            os.close(s.fifo_writer)
        # writable again, so that the folder can be removed
        for folder, dirs, _ in os.walk(s.root):
            for d in dirs:
                path = os.path.join(folder, d)
                if not os.path.islink(path):
                    os.chmod(path, stat.S_IMODE(os.stat(path).st_mode) | stat.S_IRWXU)
        s.close()


def test_function(case):
    def test():
        run_case(case)
    test.__name__ = "sweep: " + case.name
    return test


# --- the cases

P = pdr()
CASES = [
    # damaged response files
    Case("dont-know file with NUL bytes",
         visit("qqqq", expect=["tomu " + P.shown_as(0) * 2 + " nerozumiem"]),
         files=dontknow(P.file(P.line("tomu ") + b"\0\0" + P.line(" nerozumiem")))),
    Case("dont-know file of one 64 KiB line",
         visit("qqqq", after=lambda s: check(count_on_screen(s, "x") == 255 and s.row(BOTTOM) == "> " + CARET,
                                             "255 characters said, the prompt on a row of its own:\n" + s.dump())),
         files=dontknow(P.file(long_line("x")))),
    Case("dont-know file of filler bytes only",
         visit("qqqq", after=lambda s: check(s.row(BOTTOM - 1) == "", "an empty answer:\n" + s.dump())),
         files=dontknow(P.file(filler_line()))),
    Case("dont-know file without any CR",
         visit("qqqq", expect=["prvy" + P.shown_as(10) + "druhy"]),
         files=dontknow(P.line("prvy") + b"\n" + P.line("druhy"))),
    Case("dont-know file with byte 26 in the middle",
         visit("qqqq", "wwww", "eeee", absent=["za znackou", "dalsi"],
               after=lambda s: check(count_on_screen(s, "pred znackou") == 3, "three answers:\n" + s.dump())),
         files=dontknow(P.line("pred znackou") + bytes([26]) + P.file("za znackou", "dalsi riadok"))),
    Case("dictionary with NUL bytes, a 64 KiB line and filler before the entry",
         visit("qqqq", expect=["odpoved na qqqq"]),
         files=answering("qqqq", "odpoved na qqqq", junk=(b"\0\0\0", long_line("x"), filler_line()))),
    Case("answer files shorter than the dictionary", visit("qqqq", after=lambda s: check(
         s.row(BOTTOM - 1) == "", "an empty answer:\n" + s.dump())),
         files=quiet_answers(**{"zasoba/slovicka.pdr": P.file("aaaa", "qqqq")}, **answer_files("riadok 1"))),
    Case("an answer redirecting to no dictionary line", visit("qqqq", "wwww"),
         files=answering("qqqq", "#nikde|Q")),
    Case("dont-know file that is a folder", runtime_error(5, "dontknow.pdr", typed="qqqq"),
         prepare=folder_in_place_of("zasoba/dontknow.pdr"),
         files=quiet_answers(), code=5),
    # data files that are no files: nothing waits on them, they cannot be read
    Case("dont-know file a named pipe", runtime_error(5, "dontknow.pdr", typed="qqqq"),
         prepare=fifo_in_place_of("zasoba/dontknow.pdr"), files=quiet_answers(), code=5),
    Case("dictionary a named pipe whose writer never writes", runtime_error(5, "slovicka.pdr", typed="qqqq"),
         prepare=fifo_in_place_of("zasoba/slovicka.pdr", writer=True), files=quiet_answers(), code=5),
    Case("greeting file a link to /dev/null", runtime_error(5, "present.pdr"),
         prepare=device_in_place_of("zasoba/present.pdr", "/dev/null"), files=quiet_answers(), code=5),
    Case("brondel.cfg a named pipe", runtime_error(5, "brondel.cfg"), prepare=fifo_in_place_of("brondel.cfg"),
         code=5),
    Case("layout file a named pipe", runtime_error(5, "ibm.key"), prepare=fifo_in_place_of("keybs/ibm.key"),
         code=5),
    Case("log a named pipe, logging on", runtime_error(101, "zaznamy.txt"),
         files={"brondel.cfg": settings(logging=1)}, prepare=fifo_in_place_of("zaznamy/zaznamy.txt"),
         code=101),
    Case("setup with brondel.cfg a named pipe", setup_changes_a_colour_and_leaves, program="SETUP.BAT",
         prepare=fifo_in_place_of("brondel.cfg"), checks=pipe_left_plugin_file_written),
    Case("kredity with its credits file a named pipe", credits_end_with_a_key(black=True), program="kredity",
         prepare=fifo_in_place_of("zasoba/kreditz.pdr", writer=True)),
    Case("tajnicka with its settings file a named pipe", puzzle_solved_at_once, program="plugins/tajnicka",
         prepare=each(fifo_in_place_of("plugins/0brondel.pfg"), with_folder_argument),
         files={"plugins/data/tajnicka/tajnicka.pdr": P.file(long_line("h"))}),
    # settings and layouts
    Case("brondel.cfg of 3 bytes", runtime_error(100, "brondel.cfg"), files={"brondel.cfg": bytes([10, 2, 0])},
         code=100),
    Case("brondel.cfg of 100 bytes", visit("qqqq"),
         files=quiet_answers(**{"brondel.cfg": DEFAULT_SETTINGS + b"\xff" * 88})),
    Case("keyboardLayout 9", runtime_error(2, "keybs"), files={"brondel.cfg": settings(layout=9)}, code=2),
    Case("layout file of 100 bytes", runtime_error(100, "ibm.key"), files={"keybs/ibm.key": bytes(100)}, code=100),
    # the log
    Case("zaznamy missing, logging on", runtime_error(3, "zaznamy"), files={"brondel.cfg": settings(logging=1)},
         remove=["zaznamy"], code=3),
    Case("log on a full disk, logging on", runtime_error(101, "zaznamy.txt"),
         files={"brondel.cfg": settings(logging=1)}, prepare=log_on("/dev/full"), code=101),
    Case("zaznamy read-only, logging on", runtime_error(5, "zaznamy"), files={"brondel.cfg": settings(logging=1)},
         prepare=read_only("zaznamy"), code=5),
    # the printer
    Case("lpt1 a link to nowhere", printer_missing, prepare=lpt1("dangling link"),
         files=quiet_answers(**{"brondel.cfg": settings(auto_print=1)})),
    Case("lpt1 a read-only file", printer_missing, prepare=lpt1("read-only file"),
         files=quiet_answers(**{"brondel.cfg": settings(auto_print=1)}),
         checks=lambda s: check(s.read("lpt1") == b"", "nothing printed")),
    Case("lpt1 a FIFO without a reader", printer_missing, prepare=lpt1("fifo"),
         files=quiet_answers(**{"brondel.cfg": settings(auto_print=1)})),
    Case("lpt1 a pipe whose reader goes away", printer_goes_away, prepare=lpt1("fifo with a reader"),
         files=quiet_answers(**{"brondel.cfg": settings(auto_print=1)})),
    Case("lpt1 a plain file (it prints)", visit("qqqq"), prepare=lpt1("file"),
         files=quiet_answers(**{"brondel.cfg": settings(auto_print=1)}), checks=printer_file_takes_the_header),
    # plugins
    Case("plugin missing", plugin_error, files=plugin_files("nieje")),
    Case("plugin not executable", plugin_error, files=plugin_files("neskusany", "#!/bin/sh\nexit 0\n")),
    Case("plugin line naming no program at all", plugin_error, files=plugin_files("")),
    Case("plugin that crashes", plugin_crashes, files=plugin_files("padajuci", "#!/bin/sh\nkill -SEGV $$\n"),
         prepare=executable("plugins/padajuci")),
    # setup
    Case("setup in a read-only program directory", setup_changes_a_colour_and_leaves, program="SETUP.BAT",
         files={"brondel.cfg": settings(dufo=12)}, prepare=read_only("plugins", "brondel.cfg", "."),
         checks=settings_unchanged),
    Case("setup with brondel.cfg of 3 bytes", setup_changes_a_colour_and_leaves, program="SETUP.BAT",
         files={"brondel.cfg": bytes([10, 2, 0])}, checks=short_settings_completed),
    Case("setup with a read-only brondel.cfg", setup_changes_a_colour_and_leaves, program="SETUP.BAT",
         files={"brondel.cfg": settings(dufo=12)}, prepare=read_only("brondel.cfg"),
         checks=read_only_settings_kept),
    Case("setup with 0brondel.pfg a link", setup_changes_a_colour_and_leaves, program="SETUP.BAT",
         files={"brondel.cfg": settings(dufo=12)}, prepare=linked_plugin_settings,
         checks=saved_through_the_link),
    # kredity and tajnicka
    Case("kredity without its credits file", credits_end_with_a_key(black=True), program="kredity",
         remove=["zasoba/kreditz.pdr"]),
    Case("kredity on a damaged credits file",
         credits_end_with_a_key(expect=["zaciatok titulkov", "koniec titulkov", "y" * 79], absent=["za koncom"]),
         program="kredity", files=damaged_credits()),
    Case("tajnicka without settings, a puzzle of 64 KiB", puzzle_solved_at_once, program="plugins/tajnicka",
         remove=["plugins/0brondel.pfg"], prepare=with_folder_argument,
         files={"plugins/data/tajnicka/tajnicka.pdr": P.file(long_line("h"))}),
    Case("tajnicka on puzzles of NUL bytes, filler and byte 26", puzzle_solved_at_once, program="plugins/tajnicka",
         remove=["plugins/0brondel.pfg"], prepare=with_folder_argument,
         files={"plugins/data/tajnicka/tajnicka.pdr": P.file(b"\0\0\0", filler_line()) + bytes([26])
                + P.file("hadanka:riesenie")}),
    # the program directory
    Case("program directory with blanks in its name", puzzle_in_odd_folder, files=odd_folder_files(),
         prepare=moved_to("program folder with blanks"), checks=log_holds(b"> hrajme")),
    Case("program directory with letters beyond ASCII", puzzle_in_odd_folder, files=odd_folder_files(),
         prepare=moved_to("Dufova ordin\u00e1cia \u010d\u00ed\u0161\u0165"), checks=log_holds(b"> hrajme")),
    # the terminal and the typing
    Case("terminal of 60 x 20", small_window, rows=20, columns=60, files=quiet_answers()),
    Case("terminal resized while an answer is drawn", resized_while_saying, speed=2,
         files=dontknow(P.file(LONG_ANSWER))),
    Case("input with invalid UTF-8", invalid_utf8, files=quiet_answers(**{"brondel.cfg": settings(logging=1)}),
         checks=log_holds(b"> ab(cdef")),
    Case("input with control codes", control_codes, files=quiet_answers(**{"brondel.cfg": settings(logging=1)}),
         checks=log_holds(b"> " + CONTROL_LINE)),
    Case("fast typing while an answer is drawn", fast_typing_is_discarded, speed=2,
         files=dontknow(P.file(LONG_ANSWER))),
]

def slug(name):
    """A case's name as a test name: its letters and digits, lower case, a "-" for everything between."""
    return "-".join("".join(c if c.isalnum() and c.isascii() else " " for c in name.lower()).split())


if __name__ == "__main__":
    # --list names the cases, one a line; --case NAME runs one of them (ctest runs each on its own, so
    # that they run side by side); no argument runs them all.
    if sys.argv[1:] == ["--list"]:
        names = [slug(c.name) for c in CASES]
        check(len(set(names)) == len(names), "two cases of one name")
        print("\n".join(names))
        sys.exit(0)
    if len(sys.argv) == 3 and sys.argv[1] == "--case":
        chosen = [c for c in CASES if slug(c.name) == sys.argv[2]]
        check(chosen, "no case is named %r" % sys.argv[2])
    else:
        chosen = CASES
    run_tests([test_function(c) for c in chosen])
