"""Lines typed the way people type today, seen in a real terminal: with the diacritics of a Slovak
keyboard and without them, a line is answered from the same dictionary entry or phrase-book record, in
both roles; the screen and the log keep what was typed; typographic quotes, dashes and the ellipsis are
typed as their plain characters. pdr why agrees with the program on those lines, and on every sample
line of tests/data written in both spellings."""

import os
import subprocess
import tempfile
import unicodedata

from brondel_e2e import DEFAULT_SETTINGS, ROWS, Session, check, run_tests, stage_dir

BOTTOM = ROWS - 1
CARET = "\u2190"
ORDINARY_DAY = "2026-12-22 10:00:00"  # a Tuesday, no greeting of its own

# The upper half of code page 895, for reading the log.
_CP895_UPPER = "ČüéďäĎŤčěĚĹÍľĺÄÁ" "ÉžŽôöÓůÚýÖÜŠĽÝŘť" "áíóúňŇŮÔšřŕŔ¼§«»"


def cp895(data):
    return "".join(chr(b) if b < 0x80 else _CP895_UPPER[b - 0x80] if b < 0xB0 else bytes([b]).decode("cp437")
                   for b in data)


def pdr(*args, stdin=None):
    done = subprocess.run([os.path.join(stage_dir(), "pdr")] + list(args), input=stdin, capture_output=True,
                          text=True, encoding="utf-8")
    check(done.returncode == 0, "pdr %s: exit code %d: %s" % (" ".join(args), done.returncode, done.stderr))
    return done.stdout


def encoded(lines):
    """A response file of the given lines, made by the stage's pdr as the build makes the data set."""
    with tempfile.TemporaryDirectory() as tmp:
        source, target = os.path.join(tmp, "a.txt"), os.path.join(tmp, "a.pdr")
        with open(source, "w", encoding="utf-8") as f:
            f.write("".join(line + "\n" for line in lines))
        pdr("encode", source, target)
        with open(target, "rb") as f:
            return f.read()


def record(key, answer):
    return [key] + [answer] * 5 + ["-"]


# Dictionary entries written with diacritics and without; every answer file gives entry n one answer,
# so what is said names the entry.
DICTIONARY = ["nic|S", "šťastný|PEKNY", "smutny|PEKNY", "ako sa mas|Q", "päť|S"]
NORMAL_ANSWERS = ["Nic.", "Stastie je vzacne.", "Smutok prejde.", "Mam sa dobre.", "Pat ciste."]
PATIENT_ANSWERS = ["Nic.", "Ja som stastny vzdy.", "Ja som stale smutny.", "Zle sa mam.", "Pat prstov."]


def data_set():
    files = {"zasoba/slovicka.pdr": encoded(DICTIONARY),
             "zasoba/standard.pdr": encoded(record("dakujem pan doktor", "Niet za co.")),
             "zasoba/pstndard.pdr": encoded(record("čo vás trápi", "Vsetko ma trapi.")),
             "zasoba/cislovky.pdr": encoded(["dvadsať"]),
             "zasoba/num.pdr": encoded(["Cisla nemam rad."]),
             "zasoba/pnum.pdr": encoded(["Cisla nemam rad."])}
    for k in (1, 2, 3):
        files["zasoba/slova00%d.pdr" % k] = encoded(NORMAL_ANSWERS)
        files["zasoba/plova00%d.pdr" % k] = encoded(PATIENT_ANSWERS)
    return files


def settings(role):
    s = bytearray(DEFAULT_SETTINGS)
    s[4] = 1  # logging
    s[5] = role
    return bytes(s)


def answer_to(s, shown, prompt):
    """Waits until the line `shown` has gone up with an answer below it and the editor waits again;
    returns the answer: the one row below the line that is no event remark."""
    def done(t):
        rows = t.rows_text()
        return t.row(BOTTOM) == prompt and shown in rows[:BOTTOM - 1]
    s.wait_for(done)
    s.settle(quiet=0.3)
    rows = s.rows_text()
    typed = max(r for r in range(BOTTOM) if rows[r] == shown)
    said = [row for row in rows[typed + 1:BOTTOM] if row and not row.startswith("< ")]
    check(len(said) == 1, "one answer expected below %r:\n%s" % (shown, s.dump()))
    return said[0]


VERDICT_KINDS = ("  phrase book: ", "  keyword: ", "  numeral: ", "  don't know", "  an empty line")


def verdicts_of(dir, lines, patient):
    """What pdr why names as the answer to each line, in order: for each line the responder with its
    file and line (every record, when several phrase-book records have the line as their key)."""
    args = ["why", dir] + (["--patient"] if patient else [])
    found = []
    for row in pdr(*args, stdin="".join(line + "\n" for line in lines)).splitlines():
        if not row.startswith("  "):
            found.append([])  # the line itself opens its part
        elif row.startswith(VERDICT_KINDS):
            found[-1].append(row.split(" (record")[0].split(" - ")[0].split(" stands")[0].strip())
    check(len(found) == len(lines) and all(found),
          "pdr why told %d verdicts of %d lines" % (len(found), len(lines)))
    return found


def verdict(dir, line, patient):
    return verdicts_of(dir, [line], patient)[0][0]


def visit(role, lines, prompt, closing):
    """A visit in the role typing each (typed, shown on the screen, answer) in turn; checks the answers,
    pdr why's verdicts on the session's data and the log; the answers are those of the lines typed."""
    patient = role == 0
    with Session("BRONDEL.BAT", files=dict(data_set(), **{"brondel.cfg": settings(role)}),
                 faketime=ORDINARY_DAY) as s:
        s.wait_for(lambda t: t.row(BOTTOM) == prompt)
        verdicts = {}
        for typed, shown, expected in lines:
            s.type(typed)
            s.key("enter")
            said = answer_to(s, (prompt[:-1] + shown), prompt)
            check(said == expected, "%r answered %r, not %r:\n%s" % (typed, said, expected, s.dump()))
            verdicts[typed] = verdict(s.dir, typed, patient)
        s.key("enter")
        s.wait_for(closing)
        s.settle(quiet=0.5)
        s.type("x")
        check(s.wait_exit() == 0, "exit code %r" % s.exit_code)
        log = cp895(s.read("zaznamy/zaznamy.txt"))
    for typed, shown, _ in lines:
        check(shown + "\r\n" in log, "the log lacks %r as typed:\n%s" % (shown, log))
    return verdicts


def test_both_spellings_answered_alike_as_the_patient():
    stastny = "keyword: zasoba/slovicka.pdr:2 \"šťastný|PEKNY\""
    smutny = "keyword: zasoba/slovicka.pdr:3 \"smutny|PEKNY\""
    thanks = "phrase book: zasoba/standard.pdr:1"
    lines = [
        ("Som šťastný!", "Som šťastný!", NORMAL_ANSWERS[1]),
        ("som stastny", "som stastny", NORMAL_ANSWERS[1]),
        ("Som veľmi nešťastná.", "Som veľmi nešťastná.", NORMAL_ANSWERS[1]),
        ("Som smutná", "Som smutná", NORMAL_ANSWERS[2]),
        ("Ďakujem, pán doktor.", "Ďakujem, pán doktor.", "Niet za co."),
        ("dakujem pan doktor", "dakujem pan doktor", "Niet za co."),
        # typographic quotes, a dash and an ellipsis: typed as their plain characters
        ("„Ďakujem“ – pán doktor…", "\"Ďakujem\" - pán doktor...", "Niet za co."),
        ("Ahoj, áko sa máš?", "Ahoj, áko sa máš?", NORMAL_ANSWERS[3]),
        ("mám dvadsat rokov", "mám dvadsat rokov", "Cisla nemam rad."),
        ("mam pat prstov", "mam pat prstov", NORMAL_ANSWERS[4]),
    ]
    verdicts = visit(1, lines, "> " + CARET, "Cena     - ")
    expected = [stastny, stastny, stastny, smutny, thanks, thanks, thanks,
                "keyword: zasoba/slovicka.pdr:4 \"ako sa mas|Q\"", "numeral: zasoba/cislovky.pdr:1 \"dvadsať\"",
                "keyword: zasoba/slovicka.pdr:5 \"päť|S\""]
    for (typed, _, _), want in zip(lines, expected):
        check(verdicts[typed] == want,
              "pdr why on %r: %r, the program answered from %r" % (typed, verdicts[typed], want))


def test_both_spellings_answered_alike_as_the_psychiatrist():
    lines = [
        ("Čo vás trápi?", "Čo vás trápi?", "> vsetko ma trapi."),
        ("co vas trapi", "co vas trapi", "> vsetko ma trapi."),
        ("Ste šťastný?", "Ste šťastný?", "> " + PATIENT_ANSWERS[1].lower()),
        ("ste stastny", "ste stastny", "> " + PATIENT_ANSWERS[1].lower()),
        ("Ste smutný…", "Ste smutný...", "> " + PATIENT_ANSWERS[2].lower()),
    ]
    verdicts = visit(0, lines, CARET, lambda t: t.row(BOTTOM) == "" and t.row(BOTTOM - 2).startswith("> "))
    check(verdicts["Čo vás trápi?"] == verdicts["co vas trapi"] == "phrase book: zasoba/pstndard.pdr:1",
          "pdr why: %r" % verdicts)
    check(verdicts["Ste šťastný?"] == verdicts["ste stastny"] ==
          "keyword: zasoba/slovicka.pdr:2 \"šťastný|PEKNY\"", "pdr why: %r" % verdicts)


def plain(text):
    return "".join(c for c in unicodedata.normalize("NFD", text) if not unicodedata.combining(c))


def test_pdr_why_answers_every_sample_line_alike_in_both_spellings():
    source = os.environ.get("BRONDEL_SOURCE", os.path.join(os.path.dirname(__file__), "..", ".."))
    for name, patient in (("doctor_lines", True), ("patient_lines", False)):
        with open(os.path.join(source, "tests", "data", name + ".txt"), encoding="utf-8") as f:
            ascii_lines = f.read().splitlines()
        with open(os.path.join(source, "tests", "data", name + "_diacritics.txt"), encoding="utf-8") as f:
            marked = f.read().splitlines()
        check(len(marked) == len(ascii_lines), "%s: %d lines with diacritics, %d without"
              % (name, len(marked), len(ascii_lines)))
        for i, (a, m) in enumerate(zip(ascii_lines, marked), 1):
            check(plain(a) == plain(m), "%s line %d: %r is no spelling of %r" % (name, i, m, a))
        plain_verdicts = verdicts_of(stage_dir(), [plain(m) for m in marked], patient)
        marked_verdicts = verdicts_of(stage_dir(), marked, patient)
        for i, (m, one, other) in enumerate(zip(marked, plain_verdicts, marked_verdicts), 1):
            check(one == other,
                  "%s line %d: %r gets %r, written without diacritics %r" % (name, i, m, other, one))
        summaries = [pdr("why", stage_dir(), *(["--patient"] if patient else []), "--summary",
                         stdin="".join(line + "\n" for line in lines)) for lines in (ascii_lines, marked)]
        check(summaries[0] == summaries[1], "%s: %s and %s" % (name, summaries[0], summaries[1]))


if __name__ == "__main__":
    run_tests([
        test_both_spellings_answered_alike_as_the_patient,
        test_both_spellings_answered_alike_as_the_psychiatrist,
        test_pdr_why_answers_every_sample_line_alike_in_both_spellings,
    ])
