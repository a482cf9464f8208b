"""tajnicka in a real pseudo-terminal, started by hand with the program directory as its argument: a
game lost by misses, a new game won by typing its phrase, and "N" to leave."""

import os

from brondel_e2e import Session, check, run_tests

# The puzzle file's plain text (clue, ":", phrase a line), from the data sources; the program reads the
# scrambled form the build made of it.
PUZZLE_SOURCE = os.path.join(os.environ.get("BRONDEL_SOURCE", ""), "data/plugins/data/tajnicka/tajnicka.txt")

PUZZLE_ROW = 7
HEALTH_ROW = 2
PROMPT_ROW = 18


def puzzles():
    with open(PUZZLE_SOURCE, encoding="utf-8") as f:
        lines = [l.rstrip("\r\n") for l in f]
    return [(l.split(":")[0], (l.split(":") + [""])[1]) for l in lines]


def mask_of(phrase):
    return "".join(c if c in " ,." else "_" for c in phrase)


def find_puzzle(s):
    """The (clue, phrase, column) of a new game on the screen, found by its clue and its mask; None
    while there is none."""
    row = s.screen.display[PUZZLE_ROW]
    for clue, phrase in puzzles():
        at = row.find(clue + ": " + mask_of(phrase))
        if at >= 0 and row[:at].strip() == "":
            return clue, phrase, at
    return None


def new_game(s):
    """Waits for a new game's screen to stand complete and returns its puzzle."""
    s.wait_for(lambda t: find_puzzle(t) is not None and t.row(PROMPT_ROW) == ""
               and t.screen.display[HEALTH_ROW][7:11] == "100%" and t.row(1) == "  Psychicke zdravie")
    s.settle(0.2)
    return find_puzzle(s)


def test_a_lost_game_then_a_won_game_then_n():
    with Session("plugins/tajnicka") as s:
        s.args = [s.dir + "/"]
        s.start()
        clue, phrase, at = new_game(s)
        check(at == 40 - (len(clue) + len(phrase) + 3) // 2, "puzzle column %d" % at)
        check(s.fg(1, 1) == 10 and s.fg(at, PUZZLE_ROW) == 10, "title and clue in the program's colour")
        check(s.fg(at + len(clue) + 2, PUZZLE_ROW) == 2, "the mask in the user's colour")
        check(s.screen.display[HEALTH_ROW][7:11] == "100%", "health: %r" % s.row(HEALTH_ROW))
        check(not s.cursor()[2], "the cursor is hidden")

        # ten keys that uncover nothing, one of them an arrow key
        miss = next(c for c in "~#@|" if c not in phrase)
        s.key("up")
        s.wait_for("90%", row=HEALTH_ROW)
        check(s.screen.display[HEALTH_ROW][8:11] == "90%", "health after a miss: %r" % s.row(HEALTH_ROW))
        s.type(miss * 9)
        s.wait_for("Smola, pacient moj! Hras este raz? (a/n)", row=PROMPT_ROW)
        check(s.screen.display[HEALTH_ROW][8:10] == "0%", "health at the end: %r" % s.row(HEALTH_ROW))
        check(s.screen.display[PUZZLE_ROW][at:at + len(clue) + 2 + len(phrase)] == clue + ": " + phrase,
              "the lost game shows its phrase: %r" % s.row(PUZZLE_ROW))
        check(s.fg(1, PROMPT_ROW) == 10, "the prompt in the program's colour")

        s.type("x")  # neither "a" nor "n"
        s.type("a")
        clue, phrase, at = new_game(s)
        letters = []
        for c in phrase:
            if c not in " ,." and c.upper() not in letters:
                letters.append(c.upper())
        s.type("".join(c.lower() if c.isascii() else c for c in letters))
        s.wait_for("Super! Zahras si este raz? (a/n)", row=PROMPT_ROW)
        check(s.screen.display[PUZZLE_ROW][at:at + len(clue) + 2 + len(phrase)] == clue + ": " + phrase,
              "the solved phrase: %r" % s.row(PUZZLE_ROW))
        check(s.fg(at + len(clue) + 2, PUZZLE_ROW) == 2, "uncovered letters in the user's colour")
        check(s.screen.display[HEALTH_ROW][7:11] == "100%", "no letter of the phrase cost health")

        s.type("N")
        code = s.wait_exit()
        check(code == 0, "exit code %r" % code)
        s.assert_terminal_restored()


def test_without_a_parameter_it_ends_at_once():
    with Session("plugins/tajnicka") as s:
        code = s.wait_exit()
        check(code == 0, "exit code %r" % code)
        check(s.output == b"", "it wrote %r" % s.output)


if __name__ == "__main__":
    run_tests([test_a_lost_game_then_a_won_game_then_n, test_without_a_parameter_it_ends_at_once])
