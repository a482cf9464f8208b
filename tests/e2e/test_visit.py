"""A visit of brondel from the greeting to the price line, seen in a real terminal: the screen and its
colours in each role, the greeting of a special day, and the log a visit leaves, also when it is
killed in the middle."""

import signal


from brondel_e2e import DEFAULT_SETTINGS, ROWS, Session, check, run_tests


BOTTOM = ROWS - 1
ORDINARY_DAY = "2026-12-22 10:00:00"  # a Tuesday, no day of its own
CARET = "\u2190"
# The default settings: Dufo in light green (10), the patient in green (2), on black.
DUFO, PATIENT = 10, 2

# The upper half of code page 895, for reading the log.
_CP895_UPPER = ("ČüéďäĎŤčěĚĹÍľĺÄÁ" "ÉžŽôöÓůÚýÖÜŠĽÝŘť" "áíóúňŇŮÔšřŕŔ¼§«»")


def cp895(data):
    out = []
    for b in data:
        if b < 0x80:
            out.append(chr(b))
        elif b < 0xB0:
            out.append(_CP895_UPPER[b - 0x80])
        else:
            out.append(bytes([b]).decode("cp437"))
    return "".join(out)


def logging_settings(role=1):
    s = bytearray(DEFAULT_SETTINGS)
    s[4] = 1  # logging
    s[5] = role
    return bytes(s)


def first_row(screen, prefix, start=0):
    return next(r for r in range(start, len(screen)) if screen[r].startswith(prefix))


def wait_for_answer(s, typed, prompt="> " + CARET):
    """After Enter: the typed line has gone up, the answer (and maybe an event) below it, and the editor
    waits again on the bottom row."""
    s.wait_for(lambda t: t.row(BOTTOM) == prompt and typed.rstrip() in t.rows_text()[:BOTTOM - 1])


def end_visit(s, closing):
    """Enter on an empty line, the closing lines, the last key; the program ends with exit code 0."""
    s.key("enter")
    s.wait_for(closing)
    s.settle(quiet=0.3)
    screen = s.rows_text()
    s.type("x")
    check(s.wait_exit() == 0, "exit code %r" % s.exit_code)
    s.assert_terminal_restored()
    return screen


def test_short_visit_in_normal_mode():
    with Session("BRONDEL.BAT", faketime=ORDINARY_DAY) as s:
        s.wait_for_prompt()
        greeting = s.row(BOTTOM - 1)
        check(greeting.strip() != "", "no greeting above the prompt:\n" + s.dump())
        check(s.fg(0, BOTTOM - 1) == DUFO, "greeting in colour %r" % s.fg(0, BOTTOM - 1))
        check(s.row(BOTTOM) == "> " + CARET, "prompt row %r" % s.row(BOTTOM))
        s.type("ahoj")
        s.wait_for("> ahoj" + CARET, row=BOTTOM)
        check(s.fg(2, BOTTOM) == PATIENT, "typed in colour %r" % s.fg(2, BOTTOM))
        s.key("enter")
        wait_for_answer(s, "> ahoj")
        screen = end_visit(s, "Cena     - 103 Sk")
        # the closing: the empty line typed, the goodbye, a one-space line, diagnosis, treatment, price
        price = screen.index("Cena     - 103 Sk")
        typed = max(r for r in range(price) if screen[r] == ">")
        diagnosis = first_row(screen, "Diagnoza - ", typed)
        treatment = first_row(screen, "Liecba   - ", typed)
        check(typed + 2 < diagnosis < treatment < price, "closing out of order:\n" + "\n".join(screen))
        check(screen[typed + 1] != "" and screen[diagnosis - 1] == "",
              "no goodbye or no one-space line:\n" + "\n".join(screen))
        check(screen[price + 1] == "", "no one-space line after the price")
        for row in (typed + 1, diagnosis, treatment, price):
            check(s.fg(0, row) == DUFO, "row %d in colour %r" % (row, s.fg(0, row)))


def test_short_visit_in_patient_mode():
    with Session("BRONDEL.BAT", args=["1"], faketime=ORDINARY_DAY) as s:
        # no prompt: the editor's caret waits at the start of the bottom row
        s.wait_for(lambda t: t.row(BOTTOM) == CARET)
        check(s.row(BOTTOM - 1).startswith("> "), "greeting %r" % s.row(BOTTOM - 1))
        # the colours are exchanged: the patient speaks in the patient's colour
        check(s.fg(0, BOTTOM - 1) == PATIENT, "greeting in colour %r" % s.fg(0, BOTTOM - 1))
        s.type("Dobry den.")
        s.wait_for("Dobry den." + CARET, row=BOTTOM)
        check(s.fg(0, BOTTOM) == DUFO, "typed in colour %r" % s.fg(0, BOTTOM))
        s.key("enter")
        wait_for_answer(s, "Dobry den.", prompt=CARET)
        s.key("enter")
        # the typed empty line, the goodbye behind "> ", the one-space line
        s.wait_for(lambda t: t.row(BOTTOM - 3) == "" and t.row(BOTTOM - 2).startswith("> ") and
                   t.row(BOTTOM - 1) == "" and t.row(BOTTOM) == "")
        s.settle(quiet=0.5)
        screen = s.rows_text()
        check(not any(r.startswith("Cena") or r.startswith("Diagnoza") for r in screen),
              "a summary in patient mode:\n" + s.dump())
        s.type("x")
        check(s.wait_exit() == 0, "exit code %r" % s.exit_code)
        s.assert_terminal_restored()


def test_friday_the_13th_greeting():
    with Session("BRONDEL.BAT", faketime="2026-03-13 10:00:00") as s:
        s.wait_for_prompt()
        check(s.row(BOTTOM - 1) == "Vitaj! Dnes je piatok trinasteho! (moj stastny den)",
              "greeting %r" % s.row(BOTTOM - 1))
        end_visit(s, "Cena     - 86 Sk")


def test_visit_writes_the_log():
    with Session("BRONDEL.BAT", files={"brondel.cfg": logging_settings()}, faketime=ORDINARY_DAY) as s:
        s.wait_for_prompt()
        s.type("ahoj")
        s.key("enter")
        wait_for_answer(s, "> ahoj")
        end_visit(s, "Cena     - 103 Sk")
        log = s.read("zaznamy/zaznamy.txt")
    check(log.endswith(b"\r\n"), "log does not end with CR LF")
    lines = log[:-2].split(b"\r\n")
    check(b"\n" not in b"".join(lines), "a bare LF in the log")
    check(lines[0] == b"BRONDEL verzia 2.00" + b" " * 16 + b"NAVRAT DO OVELA HLBSEJ KRIZY", "title %r" % lines[0])
    check(lines[1].endswith(b" - ZAZNAM Z ROZHOVORU"), "notice %r" % lines[1])
    check(lines[2].startswith(b"DATUM: UTOROK   22.12.2026  CAS: 10:"), "date line %r" % lines[2])
    check(lines[3] == b"-" * 66, "rule %r" % lines[3])
    check(b"> ahoj" in lines and b"> " in lines, "the user's lines are missing: %r" % lines)
    check(lines[-2] == b"Cena     - 103 Sk" and lines[-1] == b" ", "closing %r" % lines[-2:])


def test_killed_visit_keeps_every_line_said():
    with Session("BRONDEL.BAT", files={"brondel.cfg": logging_settings()}, faketime=ORDINARY_DAY) as s:
        s.wait_for_prompt()
        for typed in ("ahoj", "som smutny"):
            s.type(typed)
            s.key("enter")
            wait_for_answer(s, "> " + typed)
        s.settle(quiet=0.3)
        screen = [r for r in s.rows_text()[:BOTTOM] if r.strip()]
        s.signal(signal.SIGKILL)
        s.wait_exit()
        log = cp895(s.read("zaznamy/zaznamy.txt"))
    check("> ahoj\r\n" in log and "> som smutny\r\n" in log, "the user's lines are missing:\n" + log)
    # every row the visit drew (a long line wraps into two rows) stands in the log
    for row in screen:
        check(row in log, "%r is on the screen but not in the log:\n%s" % (row, log))


if __name__ == "__main__":
    run_tests([
        test_short_visit_in_normal_mode,
        test_short_visit_in_patient_mode,
        test_friday_the_13th_greeting,
        test_visit_writes_the_log,
        test_killed_visit_keeps_every_line_said,
    ])
