"""The foundation as a person sees it in a terminal: the refusal, the prompt and the colours of the line
editor, the help screen, and the terminal given back as it was on every way out."""

import glob
import os

from brondel_e2e import ROWS, Session, check, run_tests, stage_dir

FRIDAY = "2026-03-13 10:00:00"
HELP_TITLE = "BRONDEL 2: NAVRAT DO OVELA HLBSEJ KRIZY"


def test_refusal_without_launch_tokens():
    with Session("brondel") as s:
        s.wait_for("Run BRONDEL.BAT, please.")
        check(s.wait_exit() == 0, "exit code %r" % s.exit_code)
        rows = s.rows_text()
        where = s.find("Run BRONDEL.BAT, please.")
        check(where[0] == 0, "the last line starts at column 0")
        r = where[1]
        check(r == 5, "six lines from the top of the cleared screen:\n" + s.dump())
        check(rows[0].startswith("BRONDEL"), "banner first: %r" % rows[0])
        check(rows[2] == "" and rows[4] == "", "empty lines 3 and 5")
        check(rows[3] != "", "a web address line")
        for column, row in ((0, 0), (0, 5)):
            check(s.fg(column, row) == 7 and s.bg(column, row) == 0, "light grey on black at %d,%d" % (column, row))
        s.assert_terminal_restored()


def test_refusal_in_a_window_of_any_size():
    # 80 x 24 is the first size of many terminals; the refusal is plain output and ends at once
    for rows, columns in ((24, 80), (25, 79), (12, 40)):
        with Session("brondel", rows=rows, columns=columns) as s:
            code = s.wait_exit()
            where = "%d x %d" % (columns, rows)
            check(code == 0, "%s: exit code %r" % (where, code))
            check(s.find("Run BRONDEL.BAT, please.") is not None, "%s: the refusal shown:\n%s" % (where, s.dump()))
            check(b"prilis male" not in s.output, "%s: no notice that the window is too small" % where)
            s.assert_terminal_restored()


def test_refusal_to_a_file_leaves_the_terminal_alone():
    with Session("/bin/sh", args=["-c", "./brondel > refusal.txt"]) as s:
        check(s.wait_exit() == 0, "exit code %r" % s.exit_code)
        text = s.read("refusal.txt")
        check(text.endswith(b"\r\n\r\nRun BRONDEL.BAT, please.\r\n"), "the refusal's lines, DOS line ends: %r" % text)
        check(b"\x1b" not in s.output, "nothing drawn on the terminal: %r" % s.output[:200])
        s.assert_terminal_restored()


def test_line_editor_colours_help_and_exit():
    with Session("BRONDEL.BAT", faketime=FRIDAY) as s:
        s.wait_for_prompt()
        check(s.row(ROWS - 1) == "> \u2190", "the prompt and the caret alone: %r" % s.row(ROWS - 1))
        s.type("ahoj")
        s.wait_for("> ahoj\u2190", row=ROWS - 1)
        for column in range(0, 6):
            check(s.fg(column, ROWS - 1) == 2 and s.bg(column, ROWS - 1) == 0,
                  "the prompt and the typed text green on black (column %d: %r on %r)"
                  % (column, s.fg(column, ROWS - 1), s.bg(column, ROWS - 1)))
        screen_before = s.rows_text()

        s.key("f1")
        s.wait_for("Teraz mozete stlacit ESC.")
        s.settle(0.3)
        check(s.row(0).startswith(HELP_TITLE) and s.row(0).endswith("POMOC"), "title row: %r" % s.row(0))
        for column in (0, len(HELP_TITLE) - 1, 75):
            check(s.fg(column, 0) == 10, "the title highlighted in colour 10 (column %d: %r)" % (column, s.fg(column, 0)))
        column, row = s.find("psychiatrom")
        check(s.fg(column, row) == 10 and s.fg(column - 2, row) == 2, "a marked word 10 between text in 2")
        check(not s.cursor()[2], "no cursor on the help screen")

        s.key("esc")
        s.wait_for("> ahoj\u2190", row=ROWS - 1)
        s.settle(0.3)
        check(s.rows_text() == screen_before, "the screen as it was before the help:\n" + s.dump())
        check(s.fg(2, ROWS - 1) == 2, "the typed text still green")

        for _ in range(4):
            s.key("backspace")
        s.wait_for(lambda x: x.row(ROWS - 1) == "> \u2190")
        if not glob.glob(os.path.join(stage_dir(), "zasoba", "*.pdr")):
            # the closing lines of a visit are said from the response files
            print("     (the stage has no response files: the end of the visit is not tried)")
            return
        s.key("enter")
        s.settle(1.0)
        s.type("x")
        check(s.wait_exit() == 0, "exit code %r" % s.exit_code)
        s.assert_terminal_restored()


def test_ctrl_c_ends_with_255_and_restores_the_terminal():
    with Session("BRONDEL.BAT", faketime=FRIDAY) as s:
        s.wait_for_prompt()
        s.type("uz nie")
        s.key("ctrl-c")
        check(s.wait_exit() == 255, "exit code %r" % s.exit_code)
        s.assert_terminal_restored()


def test_runtime_error_without_settings():
    with Session("BRONDEL.BAT", remove=["brondel.cfg"]) as s:
        s.wait_for("Runtime error 2")
        check(s.wait_exit() == 2, "exit code %r" % s.exit_code)
        check("brondel.cfg" in s.row(s.find("Runtime error 2")[1]), "the file's name in the message")
        s.assert_terminal_restored()


if __name__ == "__main__":
    run_tests([
        test_refusal_without_launch_tokens,
        test_refusal_in_a_window_of_any_size,
        test_refusal_to_a_file_leaves_the_terminal_alone,
        test_line_editor_colours_help_and_exit,
        test_ctrl_c_ends_with_255_and_restores_the_terminal,
        test_runtime_error_without_settings,
    ])
