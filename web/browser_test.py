"""The browser edition end to end, in Debian's headless Chromium driven through its DevTools protocol.

    browser_test.py --source SOURCE --build BUILD

It builds the edition (web/build.sh: BUILD-web, assembled into BUILD/web) or finds it up to date, serves
it on 127.0.0.1 and plays it in one browser profile, so that what one page writes into IndexedDB the
next one finds: a visit with a Slovak line typed with diacritics (and one letter composed from a dead
key), the help and back, the closing with its price and the log found again after a reload; a game of
tajnicka started from a visit; the settings editor, the credits, the refusal without the launcher, a
run-time error, the keyboard layout of the settings, Ctrl-C and the role given by the address. The screen is read through the page's test hook (the cells with their
attributes), and one glyph is checked pixel by pixel on the canvas against the console font itself.

Without emscripten or Chromium it says so and exits with 77 (skipped), unless BRONDEL_WEB_REQUIRED is set,
as in CI, where that is a failure.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

SKIPPED = 77
ROWS, COLUMNS = 25, 80
# default settings: Dufo in light green (10), the patient in green (2), on black
DUFO, PATIENT = 0x0A, 0x02
CARET = 0x1B
TEXT_FONT = "/usr/share/consolefonts/Uni2-VGA16.psf.gz"
PC_FONT = "/usr/share/consolefonts/default8x16.psf.gz"


def missing_tools():
    if not shutil.which("emcmake") or not shutil.which("emcc"):
        return "emscripten (Debian's emscripten package) is not installed"
    import cdp
    if not cdp.find_chromium():
        return "Chromium (Debian's chromium package) is not installed"
    try:
        import websocket  # noqa: F401
    except ImportError:
        return "python3-websocket is not installed"
    for font, package in ((TEXT_FONT, "console-setup-linux"), (PC_FONT, "console-data")):
        if not os.path.exists(font):
            return "%s (Debian's %s) is not installed" % (font, package)
    return None


def build_edition(source, build):
    subprocess.run(["sh", os.path.join(source, "web", "build.sh"), build, build + "-web"], check=True,
                   stdout=subprocess.DEVNULL)


# --- the data set, read from its sources

class DataSet:
    def __init__(self, source):
        self.dir = os.path.join(source, "data", "zasoba")

    def lines(self, name):
        with open(os.path.join(self.dir, name + ".txt"), encoding="utf-8") as f:
            return f.read().split("\n")

    def answers(self, entry):
        """The lines a dictionary entry (1-based) can be answered with. A redirect draws its answer
        file anew and says the target's line as it stands, so it brings the target's line of all three
        files, and a redirect there is said as text."""
        dictionary = self.lines("slovicka")
        files = [self.lines("slova" + k) for k in ("001", "002", "003")]
        found = set()
        for answers in files:
            line = answers[entry - 1]
            if line.startswith("#") and line[1:] in dictionary:
                target = dictionary.index(line[1:])
                found.update(other[target] for other in files)
            else:
                found.add(line)
        return found


def keyword_entry(stage, line):
    """The dictionary entry pdr's `why` says the line matches."""
    out = subprocess.run([os.path.join(stage, "pdr"), "why", stage, "--", line], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    m = re.search(r"keyword: zasoba/slovicka\.pdr:(\d+)", out)
    if not m:
        raise AssertionError("pdr why does not match %r with a keyword: %s" % (line, out))
    return int(m.group(1))


# --- the page

class Edition:
    def __init__(self, page, url):
        self.page = page
        self.url = url

    def open(self, query="", screen=True):
        self.page.goto(self.url + "index.html" + query)
        self.page.wait_for("window.brondelTest && document.readyState === 'complete'", 20, "the page")
        if screen:
            self.page.wait_for("brondelTest.cursor !== null", 20, "the first screen")

    def cells(self):
        return self.page.evaluate("brondelTest.cells")

    def row(self, r, cells=None):
        cells = cells or self.cells()
        return bytes(cells[(r * COLUMNS + c) * 2] for c in range(COLUMNS))

    def text(self, r, cells=None):
        return self.row(r, cells).replace(b"\x00", b" ").decode("cp437").rstrip()

    def attr(self, column, r, cells=None):
        cells = cells or self.cells()
        return cells[(r * COLUMNS + column) * 2 + 1]

    def find_row(self, pattern, cells=None):
        cells = cells or self.cells()
        for r in range(ROWS):
            if re.search(pattern, self.text(r, cells)):
                return r
        return None

    def wait_row(self, pattern, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            r = self.find_row(pattern)
            if r is not None:
                return r
            if time.monotonic() > deadline:
                raise AssertionError("no row matches %r; the screen:\n%s" % (pattern, self.dump()))
            time.sleep(0.05)

    def dump(self):
        cells = self.cells()
        return "\n".join(self.text(r, cells) for r in range(ROWS))

    def wait_key_read(self, timeout=30):
        self.page.wait_for("window.brondelTest && brondelTest.waitingForKey", timeout, "the program to wait for a key")

    def wait_prompt(self, timeout=30):
        """The line editor waits on the bottom row after its "> "."""
        deadline = time.monotonic() + timeout
        while True:
            self.wait_key_read(timeout)
            if self.row(24).startswith(b"> "):
                return
            if time.monotonic() > deadline:
                raise AssertionError("no prompt; the screen:\n" + self.dump())
            time.sleep(0.05)

    def wait_end(self, timeout=30):
        return self.page.wait_for("brondelTest.ended !== null && String(brondelTest.ended)", timeout,
                                  "the program to end")

    def settled(self):
        self.page.wait_for("brondelTest.settled()", 10, "the files to reach IndexedDB")

    def type(self, text):
        self.page.type_text(text)

    def key(self, name):
        codes = {"Enter": 13, "Escape": 27, "F1": 112, "ArrowDown": 40, "ArrowUp": 38}
        self.page.key(name, name, codes[name], text="\r" if name == "Enter" else None)

    def ctrl(self, letter):
        self.page.key(letter, "Key" + letter.upper(), ord(letter.upper()), modifiers=2)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def cp895(text):
    """Slovak text as the screen's bytes (the letters used in these tests)."""
    letters = {"á": 0xA0, "ť": 0x9F, "ž": 0x91, "š": 0xA8, "é": 0x82, "č": 0x87}
    return bytes(letters.get(ch, ord(ch)) for ch in text)


# --- the tests

def glyph_on_canvas(ed, column, r):
    """The pixels of one cell as the canvas shows them: 16 rows of 9, each True where lit."""
    return ed.page.evaluate("""(() => {
        const c = document.getElementById('screen').getContext('2d');
        const d = c.getImageData(%d * 9, %d * 16, 9, 16).data;
        const rows = [];
        for (let y = 0; y < 16; ++y) {
          const row = [];
          for (let x = 0; x < 9; ++x) { const i = (y * 9 + x) * 4; row.push([d[i], d[i + 1], d[i + 2]]); }
          rows.push(row);
        }
        return rows;
    })()""" % (column, r))


def check_rendered_glyph(ed, fonts):
    """The greeting's first letter, drawn on the canvas in Dufo's light green on black, pixel for pixel
    as the console font has it."""
    cells = ed.cells()
    for r in range(ROWS):
        for c in range(COLUMNS):
            ch = cells[(r * COLUMNS + c) * 2]
            if chr(ch).isalpha() and ch < 0x80:
                pixels = glyph_on_canvas(ed, c, r)
                rows = fonts[ord(chr(ch))]
                lit = 0
                for y in range(16):
                    for x in range(9):
                        on = x < 8 and (rows[y] >> (7 - x)) & 1
                        want = [0x55, 0xFF, 0x55] if on else [0, 0, 0]
                        check(pixels[y][x] == want, "cell (%d, %d) %r: pixel (%d, %d) is %r, not %r"
                              % (c, r, chr(ch), x, y, pixels[y][x], want))
                        lit += bool(on)
                check(lit > 10, "the glyph of %r has only %d pixels" % (chr(ch), lit))
                return
    raise AssertionError("no letter on the screen")


def test_visit(ed, data, stage, fonts):
    ed.open("?role=2")
    ed.wait_prompt()
    check(ed.page.evaluate("brondelTest.missingGlyphs.length") == 0, "bytes without a glyph: %s"
          % ed.page.evaluate("brondelTest.missingGlyphs"))
    greeting = ed.find_row(r"\w")
    check(greeting is not None and greeting < 24, "no greeting above the prompt")
    check(ed.attr(0, greeting) == DUFO, "the greeting is not in dufoColour: %02x" % ed.attr(0, greeting))
    check_rendered_glyph(ed, fonts)

    # printing and logging on through the settings beside the screen, then a new start
    ed.page.evaluate("document.getElementById('setting-log').click()")
    cfg = ed.page.evaluate("brondelTest.file('brondel.cfg')")
    check(cfg[4] == 1 and cfg[3] == 0, "the log switch did not write brondel.cfg: %r" % cfg)
    ed.page.evaluate("document.getElementById('setting-print').click()")
    cfg = ed.page.evaluate("brondelTest.file('brondel.cfg')")
    check(cfg[3] == 1 and cfg[4] == 1, "the printing switch did not write brondel.cfg: %r" % cfg)
    ed.settled()
    ed.page.evaluate("document.getElementById('restart').click()")
    ed.page.wait_for("window.brondelTest && brondelTest.waitingForKey", 20, "the new start")
    ed.wait_prompt()

    # a Slovak line with diacritics, one letter of it composed from a dead key
    line = "Je mi ťažko na duši"
    ed.type(line[:3])
    ed.page.send("Input.imeSetComposition", text="´", selectionStart=1, selectionEnd=1)
    ed.page.send("Input.insertText", text="á")
    ed.type(line[3:])
    typed = "> " + line[:3] + "á" + line[3:]
    ed.page.wait_for("brondelTest.cells[(24 * 80 + %d) * 2] === %d" % (len(typed), CARET), 5, "the typed line")
    cells = ed.cells()
    check(ed.row(24, cells).startswith(cp895(typed)), "the typed line is %r" % ed.row(24, cells))
    check(ed.attr(5, 24, cells) == PATIENT, "the typed line is not in patientColour")

    # F1 shows the help; ESC brings the screen back as it was, the line being typed redrawn
    before = ed.cells()
    ed.key("F1")
    ed.wait_row(r"^BRONDEL 2: NAVRAT DO OVELA HLBSEJ KRIZY +POMOC$")
    ed.wait_row(r"Teraz mozete stlacit ESC\.")
    ed.wait_key_read()
    ed.key("Escape")
    ed.page.wait_for("brondelTest.waitingForKey && brondelTest.cells[(24 * 80 + %d) * 2] === %d"
                     % (len(typed), CARET), 10, "the line redrawn")
    check(ed.cells() == before, "the screen after the help differs from the one before it")

    # the answer is one of the lines of the entry pdr finds for the line
    spoken_before = len(ed.page.evaluate("brondelTest.spoken"))
    ed.key("Enter")
    ed.wait_prompt()
    answers = data.answers(keyword_entry(stage, typed[2:]))
    spoken = ed.page.evaluate("brondelTest.spoken")[spoken_before:]
    check(spoken and spoken[-1] in answers, "the answer %r is none of %r" % (spoken, answers))
    check(ed.text(23) == spoken[-1], "the answer is not on the screen above the prompt:\n" + ed.dump())
    region = ed.page.evaluate("document.getElementById('spoken').textContent")
    check(spoken[-1] in region, "the answer did not reach the live region")

    # an empty line: the closing with the price, then the last key ends the program
    ed.key("Enter")
    ed.wait_row(r"^Cena +- \d+ Sk$")
    ed.wait_key_read()
    ed.key("Enter")
    check(ed.wait_end() == "0", "the visit did not end with 0")
    check(ed.page.evaluate("!document.getElementById('ended').hidden"), "no way to start again")
    check(ed.find_row(r"^Cena +- \d+ Sk$") is not None, "the last screen is gone")
    ed.settled()

    # a new page finds the log of the visit in IndexedDB
    ed.open("?role=2")
    ed.wait_key_read()
    log = ed.page.evaluate("brondelTest.text('zaznamy/zaznamy.txt', false)")
    check(log and line[:3] + "á" + line[3:] in log, "the log lost the typed line: %r" % log)
    check(spoken[-1] in log, "the log lost the answer")
    check(re.search(r"Cena +- \d+ Sk", log), "the log lost the closing")
    printed = ed.page.evaluate("brondelTest.text('lpt1', true)")
    check(printed and line[:3] + "á" + line[3:] in printed and spoken[-1] in printed,
          "the printer output lost the visit: %r" % printed)
    check("\x1b" not in printed and "\b" not in printed, "the printer's commands are left in its text")
    raw = bytes(ed.page.evaluate("brondelTest.file('lpt1')"))
    check(b"\x1b" in raw, "the printer file holds no ESC/P commands at all")


# the title from column 1 of row 1, whose column 0 holds the blank of the filled screen
TAJNICKA_TITLE = "  Psychicke zdravie"


def test_tajnicka(ed, data, stage):
    ed.open("?role=2")
    ed.wait_prompt()
    # lines of entries that start the plugin from one or two of their three answer files
    for line in ["nuda", "tajnicka", "hra", "hadanka", "kviz", "zabava", "hracka", "nudny", "bavi", "hral",
                 "hraju", "chcem sa hrat", "zahrajme", "hrat"]:
        ed.type(line)
        ed.key("Enter")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            ed.wait_key_read()
            if ed.text(1) == TAJNICKA_TITLE or ed.row(24).startswith(b"> "):
                break
            time.sleep(0.05)
        if ed.text(1) == TAJNICKA_TITLE:
            break
    else:
        raise AssertionError("no line started tajnicka")
    check(ed.text(2) == "       100%", "the health display is %r" % ed.text(2))
    check(ed.find_row(r"^ *\S.*: [_ ,.]+$") == 7, "no puzzle on row 7:\n" + ed.dump())
    # ten keys that match nothing lose the game
    for _ in range(10):
        ed.wait_key_read()
        ed.type("9")
    ed.wait_row(r"^ Smola, pacient moj! Hras este raz\? \(a/n\)$")
    ed.wait_key_read()
    ed.type("n")
    ed.wait_prompt()
    continues = set(data.lines("continue"))
    said = ed.text(23)
    check(said in continues, "after the plugin %r is no continue line" % said)
    check(all(ed.text(r) == "" for r in range(23)), "the screen was not cleared after the plugin")
    # the tab closed in the middle of the visit (the log is on since the visit test): nothing said is lost
    ed.open("?role=2")
    log = ed.page.evaluate("brondelTest.text('zaznamy/zaznamy.txt', false)")
    check(log.rstrip().endswith(said) or said + "\n" in log, "the log lost what was said before the tab closed")
    check("Activating plugin tajnicka" in log, "the log has no announcement of the plugin")


def test_companions(ed):
    ed.open("?program=setup")
    ed.wait_row(r"^ BRONDEL verzia 2\.00 SETUP")
    ed.wait_row(r"KONIEC \+ ULOZENIE ZMIEN")
    for _ in range(13):
        ed.wait_key_read()
        ed.key("ArrowDown")
    ed.wait_key_read()
    ed.key("Enter")
    check(ed.wait_end() == "0", "setup did not end with 0")
    check(len(ed.page.evaluate("brondelTest.file('plugins/0brondel.pfg')")) == 6, "setup wrote no plugin file")

    ed.open("?program=kredity")
    ed.page.wait_for("brondelTest.cells.some((v, i) => i % 2 === 1 && (v === 10 || v === 2))", 20,
                     "the credits")
    for _ in range(40):
        if ed.page.evaluate("brondelTest.ended !== null"):
            break
        if ed.page.evaluate("brondelTest.waitingForKey"):
            ed.key("Enter")
        time.sleep(0.3)
    check(ed.wait_end(60) == "0", "kredity did not end with 0")

    ed.open("?program=brondel")
    check(ed.wait_end() == "0", "the refusal did not end with 0")
    check(ed.find_row(r"^Run BRONDEL\.BAT, please\.$") is not None, "no refusal:\n" + ed.dump())

    # a settings file naming no keyboard layout: the run-time error, below the screen, and its code
    cfg = ed.page.evaluate("brondelTest.file('brondel.cfg')")
    broken = cfg[:10] + [9] + cfg[11:]
    ed.page.evaluate("brondelTest.writeFile('brondel.cfg', %r)" % broken)
    ed.settled()
    ed.open("?role=2")
    check(ed.wait_end() == "2", "a missing layout did not stop brondel with run-time error 2")
    out = ed.page.evaluate("brondelTest.stdout.join()")
    check(out.startswith("Runtime error 2"), "no run-time error message: %r" % out)
    check(ed.page.evaluate("!document.getElementById('output').hidden"), "the message is not shown")
    ed.page.evaluate("brondelTest.writeFile('brondel.cfg', %r)" % cfg)
    ed.settled()

    ed.open("?program=nic", screen=False)
    check(ed.wait_end() == "1", "an unknown program did not fail")
    check("Bad command or file name" in ed.page.evaluate("brondelTest.stdout.join()"), "no DOS message")


def test_role_layout_and_ctrl_c(ed):
    # the Slovak QWERTY layout (2) of the settings applies on top of the browser's keys
    ed.open("?role=2")
    ed.wait_key_read()
    cfg = ed.page.evaluate("brondelTest.file('brondel.cfg')")
    ed.page.evaluate("brondelTest.writeFile('brondel.cfg', %r)" % (cfg[:10] + [2] + cfg[11:]))
    ed.settled()
    ed.open("?role=1")
    ed.wait_key_read()
    greeting = ed.find_row(r"^> ")
    check(greeting is not None, "patient mode says no \"> \" line")
    check(ed.attr(2, greeting) == PATIENT, "the patient's lines are not in the swapped colour")
    ed.type("2")
    ed.page.wait_for("brondelTest.cells[(24 * 80 + 1) * 2] === %d" % CARET, 5, "the typed key")
    check(ed.row(24)[0] == 0x8C, "the layout did not turn 2 into ľ: %r" % ed.row(24)[:2])
    ed.page.evaluate("brondelTest.writeFile('brondel.cfg', %r)" % cfg)
    ed.settled()
    ed.ctrl("c")
    check(ed.wait_end() == "255", "Ctrl-C did not end the program with 255")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--only", help="run only the test of this name")
    args = parser.parse_args()
    missing = missing_tools()
    if missing:
        print("browser test skipped: " + missing)
        sys.exit(1 if os.environ.get("BRONDEL_WEB_REQUIRED") else SKIPPED)
    build = os.path.abspath(args.build)
    build_edition(args.source, build)

    import cdp
    import make_font
    fonts = make_font.load_psf(TEXT_FONT)
    data = DataSet(args.source)
    stage = os.path.join(build, "stage")
    failures = 0
    with cdp.Server(os.path.join(build, "web")) as server, cdp.Browser() as browser:
        ed = Edition(browser.page(), server.url)
        for name, test in [("visit", lambda: test_visit(ed, data, stage, fonts)),
                           ("tajnicka", lambda: test_tajnicka(ed, data, stage)),
                           ("companions", lambda: test_companions(ed)),
                           ("role, layout and Ctrl-C", lambda: test_role_layout_and_ctrl_c(ed))]:
            if args.only and args.only != name:
                continue
            started = time.monotonic()
            try:
                test()
                print("ok   %s (%.1f s)" % (name, time.monotonic() - started))
            except Exception:
                failures += 1
                print("FAIL %s" % name)
                traceback.print_exc(file=sys.stdout)
            sys.stdout.flush()
    print("%d of 4 browser tests failed" % failures if failures else "all browser tests passed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
