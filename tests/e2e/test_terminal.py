"""The terminal backend in a real pseudo-terminal: a window too small and then resized, keys as a
terminal sends them, the last screen left in the shell, and the terminal given back on a signal, a
hang-up and a crash."""

import signal

from brondel_e2e import ROWS, Session, check, run_tests

FRIDAY = "2026-03-13 10:00:00"


def test_small_window_shows_a_message_until_resized():
    with Session("BRONDEL.BAT", faketime=FRIDAY, rows=20, columns=60) as s:
        s.wait_for("Okno terminalu je prilis male.")
        s.wait_for("BRONDEL potrebuje aspon 80 x 25 znakov.")
        s.wait_for("Teraz ma 60 x 20.")
        s.settle(0.5)
        s.resize(ROWS, 80)
        s.wait_for_prompt()
        check(s.find("prilis male") is None, "the message is gone:\n" + s.dump())
        s.type("ahoj")
        s.wait_for("> ahoj\u2190", row=ROWS - 1)
        s.resize(22, 80)
        s.wait_for("Teraz ma 80 x 22.")
        s.resize(ROWS, 80)
        s.wait_for("> ahoj\u2190", row=ROWS - 1)
        s.key("ctrl-c")
        check(s.wait_exit() == 255, "exit code %r" % s.exit_code)
        s.assert_terminal_restored()


def test_keys_typed_while_the_window_is_too_small_are_dropped():
    with Session("BRONDEL.BAT", faketime=FRIDAY) as s:
        s.wait_for_prompt()
        s.type("ahoj")
        s.wait_for("> ahoj\u2190", row=ROWS - 1)
        s.settle(0.3)
        seen = s.rows_text()
        s.resize(ROWS - 1, 80)
        s.wait_for("Teraz ma 80 x 24.")
        # a whole visit's worth of keys: a line, the empty line that ends the visit, the last key
        s.type(" a dost\r\r\rx")
        s.key("f1")
        s.key("esc")
        s.settle(1.0)
        s.resize(ROWS, 80)
        s.wait_for_prompt()
        s.settle(0.3)
        check(s.rows_text() == seen, "the screen as it was:\n" + s.dump())
        # the visit goes on from there
        s.type(" dufo")
        s.wait_for("> ahoj dufo\u2190", row=ROWS - 1)
        s.resize(ROWS - 1, 80)
        s.wait_for("Teraz ma 80 x 24.")
        s.key("ctrl-c")
        check(s.wait_exit() == 255, "Ctrl-C while the notice stands: exit code %r" % s.exit_code)
        s.assert_terminal_restored()


def test_keys_as_the_terminal_sends_them():
    with Session("BRONDEL.BAT", faketime=FRIDAY) as s:
        s.wait_for_prompt()
        s.type("\u010d\u0161\u017e\u00fd\u00e1 \u013d\u0160\u010c\u0164\u017d")  # UTF-8 letters with diacritics
        s.wait_for("> \u010d\u0161\u017e\u00fd\u00e1 \u013d\u0160\u010c\u0164\u017d\u2190", row=ROWS - 1)
        for _ in range(6):
            s.send(b"\x7f")  # ^?
        s.send(b"\x08" * 5)  # ^H
        s.wait_for(lambda x: x.row(ROWS - 1) == "> \u2190")
        s.type("a")
        # cursor and function keys, Alt-x (ESC x in one go) and a lone ESC type nothing
        for name in ("up", "down", "left", "right", "home", "end", "pgup", "pgdn", "ins", "del", "f2", "f10"):
            s.key(name)
        s.send(b"\x1b[1;5C\x1bx\x1b[200~")
        s.key("esc")
        s.type("\u0151\U0001F600b")  # characters the code page has not, nor a plain counterpart: ignored
        s.wait_for("> ab\u2190", row=ROWS - 1)
        s.settle(0.3)
        check(s.row(ROWS - 1) == "> ab\u2190", "only a and b typed: %r" % s.row(ROWS - 1))
        s.key("ctrl-c")
        check(s.wait_exit() == 255, "exit code %r" % s.exit_code)


def test_terminal_reports_are_not_typed():
    """A mouse click as X10 reports it, a colour reply (OSC) and a settings reply (DCS) arrive among the
    keys: only the keys are typed."""
    with Session("BRONDEL.BAT", faketime=FRIDAY) as s:
        s.wait_for_prompt()
        s.send(b"a\x1b[M !!\x1b[M#!!")
        s.send(b"\x1b]11;rgb:0000/0000/0000\x07b")
        s.send(b"\x1b]10;rgb:ffff/ffff/ffff\x1b\\\x1bP1$r0m\x1b\\c")
        s.wait_for("> abc\u2190", row=ROWS - 1)
        s.settle(0.3)
        check(s.row(ROWS - 1) == "> abc\u2190", "only a, b and c typed: %r" % s.row(ROWS - 1))
        s.key("ctrl-c")
        check(s.wait_exit() == 255, "exit code %r" % s.exit_code)


def test_last_screen_stays_in_the_shell():
    with Session("/bin/sh", args=["-c", "./BRONDEL.BAT; echo SHELL-AGAIN"], faketime=FRIDAY) as s:
        s.wait_for_prompt()
        s.type("posledny riadok")
        s.wait_for("> posledny riadok\u2190", row=ROWS - 1)
        s.key("ctrl-c")
        s.wait_exit()
        typed = s.find("> posledny riadok\u2190")
        shell = s.find("SHELL-AGAIN")
        check(typed is not None and shell is not None and shell[1] > typed[1],
              "the program's last screen above the shell's next line:\n" + s.dump())
        check(s.cursor()[2], "the cursor visible again")
        s.assert_terminal_restored()


def test_sigterm_ends_at_the_next_key_read_with_the_terminal_restored():
    with Session("BRONDEL.BAT", faketime=FRIDAY) as s:
        s.wait_for_prompt()
        s.signal(signal.SIGTERM)
        check(s.wait_exit() == 128 + signal.SIGTERM, "exit code %r" % s.exit_code)
        s.assert_terminal_restored()


def test_hang_up_writes_nothing_more():
    with Session("BRONDEL.BAT", faketime=FRIDAY) as s:
        s.wait_for_prompt()
        s.settle(0.3)
        before = len(s.output)
        s.signal(signal.SIGHUP)
        check(s.wait_exit() == 128 + signal.SIGHUP, "exit code %r" % s.exit_code)
        check(len(s.output) == before, "written after the hang-up: %r" % s.output[before:])
        s.assert_terminal_restored()


def test_crash_restores_the_terminal_and_still_dies_of_the_signal():
    with Session("BRONDEL.BAT", faketime=FRIDAY) as s:
        s.wait_for_prompt()
        s.signal(signal.SIGSEGV)
        code = s.wait_exit()
        # the previous handler gets the signal: the default one dies of it, a sanitizer's reports it
        check(code == 128 + signal.SIGSEGV or (code != 0 and b"Sanitizer" in s.output),
              "died of SIGSEGV: exit code %r" % code)
        s.assert_terminal_restored()


if __name__ == "__main__":
    run_tests([
        test_small_window_shows_a_message_until_resized,
        test_keys_typed_while_the_window_is_too_small_are_dropped,
        test_keys_as_the_terminal_sends_them,
        test_terminal_reports_are_not_typed,
        test_last_screen_stays_in_the_shell,
        test_sigterm_ends_at_the_next_key_read_with_the_terminal_restored,
        test_hang_up_writes_nothing_more,
        test_crash_restores_the_terminal_and_still_dies_of_the_signal,
    ])
