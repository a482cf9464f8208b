"""setup in a real pseudo-terminal: started by SETUP.BAT, its menu as a terminal shows it, the marker
moved with the arrow keys, and the settings files written when it is left."""

import os

from brondel_e2e import DEFAULT_PLUGIN_SETTINGS, DEFAULT_SETTINGS, Session, check, run_tests

LABELS = [
    "FARBA TEXTU - DUFO.............",
    "FARBA TEXTU - PACIENT..........",
    "FARBA TEXTU - POZNAMKY.........",
    "FARBA POZADIA..................",
    "AUTOMATICKA TLAC...............",
    "TVORBA ZAZNAMOV................",
    "UPRATOVANIE ORDINACIE..........",
    "KTO CHCES BYT?.................",
    "ZVUKOVA KARTA..................",
    "GRAFICKA KARTA.................",
    "MEDZINARODNA JAZYKOVA PODPORA..",
    "KLAVESNICA.....................",
    "ORIGINALNE NASTAVENIE",
    "KONIEC + ULOZENIE ZMIEN",
]

# dufo 12, patient 9, background 3, printing on, logging off, role 0, pauses 1, sound 5,
# graphics 8, language 10, layout 4, notes 14
CUSTOM = bytes([12, 9, 3, 1, 0, 0, 1, 5, 8, 10, 4, 14])


def menu_shown(s):
    return s.row(19).endswith("KONIEC + ULOZENIE ZMIEN") and "\u25c4" in s.screen.display[6]


def test_menu_as_the_terminal_shows_it_then_the_defaults_written():
    with Session("SETUP.BAT", files={"brondel.cfg": CUSTOM}) as s:
        s.wait_for(menu_shown)
        s.settle(0.3)
        # the title, nine blanks and the rights notice fill the row
        check(s.row(0).startswith(" BRONDEL verzia 2.00 SETUP" + " " * 9 + "(c) ") and len(s.row(0)) == 80,
              "title row: %r" % s.row(0))
        check(all(s.fg(c, 0) == 10 for c in (1, 25, 79)), "the title is light green")
        for line, label in enumerate(LABELS, start=1):
            row = line + 5
            check(s.screen.display[row][24:24 + len(label)] == label, "label of line %d: %r" % (line, s.row(row)))
            check(s.fg(24, row) == 10 and s.bg(24, row) == 0, "label colour of line %d" % line)
        values = {
            6: ("\u2588\u2588\u2588", 12), 7: ("\u2588\u2588\u2588", 9), 8: ("\u2588\u2588\u2588", 14),
            9: ("\u2588\u2588\u2588   ", 3), 10: ("hej", 2), 11: ("nie", 2), 12: ("hej", 2),
            13: ("Dufo       ", 2), 14: ("Generalmajor MIDI  ", 2), 15: ("HZDS             ", 2),
            16: ("dufovcina    ", 2), 17: ("ceska QWERTY    ", 2),
        }
        for row, (text, colour) in values.items():
            check(s.screen.display[row][56:56 + len(text)] == text, "value on row %d: %r" % (row, s.row(row)))
            check(s.fg(56, row) == colour and s.bg(56, row) == 0,
                  "value colour on row %d: %r" % (row, (s.fg(56, row), s.bg(56, row))))
        check(s.screen.display[6][19:22] == "\u25c4N\u25ba", "marker on line 1: %r" % s.row(6))
        check(not s.cursor()[2], "the cursor is hidden")

        # down the menu the marker spells its word; up stops at the first line
        s.key("up")
        spelled = ""
        for line in range(1, 15):
            s.wait_for(lambda t, r=line + 5: t.screen.display[r][19] == "\u25c4")
            spelled += s.screen.display[line + 5][20]
            check(s.screen.display[line + 4][19:24].strip() == "", "marker erased above line %d" % line)
            if line < 14:
                s.key("down")
        check(spelled == "NEOPODSTATNENE", "marker letters: %r" % spelled)

        # Enter on line 13, then on line 14
        s.key("up")
        s.wait_for(lambda t: t.screen.display[18][19] == "\u25c4")
        s.key("enter")
        s.wait_for("pacient    ", row=13)
        check(s.screen.display[9][56:62] == "cierna", "the defaults are shown: %r" % s.row(9))
        s.key("down")
        s.wait_for(lambda t: t.screen.display[19][19] == "\u25c4")
        s.key("enter")
        code = s.wait_exit()
        check(code == 0, "exit code %r" % code)
        s.assert_terminal_restored()
        check(s.read("brondel.cfg") == DEFAULT_SETTINGS, "brondel.cfg: %r" % s.read("brondel.cfg"))
        check(s.read("plugins/0brondel.pfg") == DEFAULT_PLUGIN_SETTINGS,
              "0brondel.pfg: %r" % s.read("plugins/0brondel.pfg"))
        check(not [n for n in os.listdir(s.dir) if n.startswith("brondel.cfg.")], "no file left beside")


def test_without_a_settings_file_escape_and_letters_change_nothing_and_zeros_are_written():
    with Session("SETUP.BAT", remove=["brondel.cfg"], defaults=False) as s:
        s.wait_for(menu_shown)
        s.settle(0.3)
        check(s.screen.display[9][56:62] == "cierna", "background 0: %r" % s.row(9))
        check(s.screen.display[13][56:60] == "Dufo", "role 0: %r" % s.row(13))
        check(s.row(14) == " " * 24 + LABELS[8], "no sound card text: %r" % s.row(14))
        s.key("esc")
        s.type("aXn")
        s.key("f1")
        s.settle(0.3)
        check(s.screen.display[6][19:22] == "\u25c4N\u25ba", "still on line 1")
        for _ in range(13):
            s.key("down")
        s.wait_for(lambda t: t.screen.display[19][19] == "\u25c4")
        s.key("enter")
        code = s.wait_exit()
        check(code == 0, "exit code %r" % code)
        check(s.read("brondel.cfg") == bytes(12), "brondel.cfg: %r" % s.read("brondel.cfg"))
        check(s.read("plugins/0brondel.pfg") == bytes(6), "0brondel.pfg: %r" % s.read("plugins/0brondel.pfg"))


def test_without_its_token_setup_ends_at_once():
    with Session("setup", args=["nieco"], files={"brondel.cfg": CUSTOM}) as s:
        code = s.wait_exit()
        check(code == 0, "exit code %r" % code)
        check(s.output == b"", "it wrote %r" % s.output)
        check(s.read("brondel.cfg") == CUSTOM, "brondel.cfg changed")


if __name__ == "__main__":
    run_tests([
        test_menu_as_the_terminal_shows_it_then_the_defaults_written,
        test_without_a_settings_file_escape_and_letters_change_nothing_and_zeros_are_written,
        test_without_its_token_setup_ends_at_once,
    ])
