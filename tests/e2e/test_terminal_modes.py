"""The terminal's modes after a plugin and after the program: whatever a plugin (or anything else
that wrote to the terminal) left switched on, the alternate screen, a scroll region, insert and
origin mode, mouse reports, the application keypad and cursor keys, the line-drawing character set,
is switched off again before brondel draws, and once more when it ends, so the rest of the visit
stands where it belongs and the shell gets a plain terminal back. tmux keeps track of every one of
these modes and reports them, so the visit runs in a tmux of its own."""

import os
import subprocess
import time
import uuid

from brondel_e2e import ROWS, Session, check, faketime_library, run_tests
from test_sweep import DAY, DONT_KNOW, answer_files, pdr, quiet_answers

BOTTOM = ROWS - 1
CARET = "\u2190"
CONTINUE = "pokracujeme v rozhovore"

# Every mode that changes what the terminal shows or sends, switched on; then an ordinary end.
MESSY_PLUGIN = ("#!/bin/sh\n"
                "printf '\\033[?1049h\\033[5;10r\\033[4h\\033[?6h\\033[?1000h\\033[?1002h\\033[?1006h"
                "\\033[?1h\\033=\\033(0'\n"
                "exit 0\n")

# tmux's names of those modes, and what each is in a plain terminal (the scroll region: the window).
PLAIN = {"alternate_on": "0", "insert_flag": "0", "origin_flag": "0", "mouse_any_flag": "0",
         "mouse_button_flag": "0", "mouse_standard_flag": "0", "mouse_sgr_flag": "0", "keypad_flag": "0",
         "keypad_cursor_flag": "0", "scroll_region_upper": "0", "scroll_region_lower": str(BOTTOM)}


class Tmux:
    """The program directory of a Session, the program run in a detached tmux pane of 80 x 25 on a
    server of its own; the pane stays after the program ends, so its modes can still be asked."""

    def __init__(self, s, command):
        self.socket = "brondel-e2e-" + uuid.uuid4().hex[:12]
        lib = faketime_library()
        preload = ""
        if lib:
            # the program's clock only, not the server's; a sanitizer build wants its runtime first
            # among the preloaded libraries, and libfaketime replaces no allocator
            options = os.environ.get("ASAN_OPTIONS", "")
            preload = ("LD_PRELOAD=%s FAKETIME='@%s x10' FAKETIME_DONT_RESET=1 ASAN_OPTIONS='%s' "
                       % (lib, DAY, (options + ":" if options else "") + "verify_asan_link_order=0"))
        env = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "TMUX")}
        env.update(LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")
        self.env = env
        self.tmux("new-session", "-d", "-x", "80", "-y", str(ROWS), "-s", "v",
                  "cd '%s' && exec env %s%s" % (s.dir, preload, command))
        self.tmux("set-option", "-t", "v", "remain-on-exit", "on")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args), env=self.env,
                              capture_output=True, text=True, timeout=10).stdout

    def rows(self):
        return self.tmux("capture-pane", "-p", "-t", "v").split("\n")[:ROWS]

    def modes(self):
        names = list(PLAIN)
        values = self.tmux("display-message", "-p", "-t", "v", "|".join("#{%s}" % n for n in names)).strip()
        return dict(zip(names, values.split("|")))

    def dead(self):
        return self.tmux("display-message", "-p", "-t", "v", "#{pane_dead}").strip() == "1"

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "v", *keys)

    def wait_for(self, condition, what, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if condition(self):
                return
            time.sleep(0.05)
        raise AssertionError("timed out waiting for %s; the pane:\n%s" % (what, "\n".join(self.rows())))

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], env=self.env, capture_output=True, timeout=10)


def at_the_prompt(t):
    rows = t.rows()
    return len(rows) == ROWS and rows[BOTTOM].rstrip() == "> " + CARET


def check_plain(t, when):
    modes = t.modes()
    left = {name: value for name, value in modes.items() if PLAIN[name] != value}
    check(not left, "modes still on %s: %r" % (when, left))


def test_a_plugins_leftovers_are_switched_off_and_the_visit_drawn_where_it_belongs():
    p = pdr()
    files = quiet_answers(**{"zasoba/slovicka.pdr": p.file("hrajme"), "zasoba/continue.pdr": p.file(CONTINUE),
                             "plugins/neporiadny": MESSY_PLUGIN}, **answer_files("*neporiadny"))
    s = Session("BRONDEL.BAT", files=files)
    t = None
    try:
        os.chmod(s.path("plugins/neporiadny"), 0o755)
        t = Tmux(s, "./BRONDEL.BAT")
        t.wait_for(at_the_prompt, "the prompt")
        t.keys("hrajme", "Enter")
        t.wait_for(lambda x: at_the_prompt(x) and x.rows()[BOTTOM - 1].rstrip() == CONTINUE,
                   "the continue line above the prompt")
        check_plain(t, "after the plugin")
        check(all(r.strip() == "" for r in t.rows()[:BOTTOM - 1]), "a clean screen above:\n" + "\n".join(t.rows()))

        t.keys("qqqq", "Enter")
        t.wait_for(lambda x: at_the_prompt(x) and x.rows()[BOTTOM - 1].rstrip() == DONT_KNOW, "the answer")
        rows = [r.rstrip() for r in t.rows()]
        # a random event may come between the line and its answer
        said = [r for r in rows[:BOTTOM] if r != "< nahodna udalost >"]
        check(said[-3:] == [CONTINUE, "> qqqq", DONT_KNOW],
              "the visit scrolls on the whole screen:\n" + "\n".join(rows))

        # something switches modes on behind the program's back: the end switches them off as well
        with open(t.tmux("display-message", "-p", "-t", "v", "#{pane_tty}").strip(), "wb") as tty:
            tty.write(b"\x1b[?1000h\x1b[?1h\x1b=\x1b[4h")
        t.keys("Enter")
        t.wait_for(lambda x: any("Cena     - " in r for r in x.rows()), "the closing lines")
        time.sleep(0.3)
        t.keys("x")
        t.wait_for(Tmux.dead, "the end of the program")
        check_plain(t, "after the program")
    finally:
        if t is not None:
            t.close()
        s.close()


if __name__ == "__main__":
    run_tests([
        test_a_plugins_leftovers_are_switched_off_and_the_visit_drawn_where_it_belongs,
    ])
