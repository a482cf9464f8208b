"""Faults in the middle of a visit with the log on: a SIGTERM (at the prompt and while an answer is being
drawn), a hang-up (the signal, and the terminal really closed), Ctrl-C, a run-time error, and a plugin
that wrecks the terminal modes and then crashes. After each the terminal modes are what they were
before the program started (`stty -g` in the pseudo-terminal), and the log holds every line said or
typed before the event, in order."""

import os
import signal
import time

from brondel_e2e import ROWS, Session, check, run_tests
from test_sweep import (CARET, CRLF, DAY, DONT_KNOW, GREETING, LONG_ANSWER, answer_files, end_visit, pdr,
                        quiet_answers, say_line, settings, wait_prompt)

BOTTOM = ROWS - 1
CONTINUE = "pokracujeme v rozhovore"


def data_set(plugin_script=None):
    """Known lines for everything a short visit says (the greeting, the don't-know answer, the continue
    line); "dlho" is answered with a long line and "hrajme" starts the plugin "padajuci"."""
    p = pdr()
    files = quiet_answers(**{"brondel.cfg": settings(logging=1),
                             "zasoba/continue.pdr": p.file(CONTINUE),
                             "zasoba/slovicka.pdr": p.file("hrajme", "dlho")},
                          **answer_files("*padajuci", LONG_ANSWER))
    if plugin_script is not None:
        files["plugins/padajuci"] = plugin_script
    return files


class Visit:
    """A visit with the log on, and the lines the log must hold so far."""

    def __init__(self, s):
        self.s = s
        self.said = []
        wait_prompt(s)
        self.said.append(GREETING.encode())

    def talk(self, typed, answer=DONT_KNOW):
        say_line(self.s, typed)
        self.said += [b"> " + typed.encode(), answer.encode()]

    def check_log(self):
        log = self.s.read("zaznamy/zaznamy.txt").split(CRLF)
        at = 0
        for line in self.said:
            check(line in log[at:], "%r is not in the log after line %d: %r" % (line, at, log))
            at = log.index(line, at) + 1


def faulted(event, code, plugin_script=None, speed=10):
    """A test: two turns of a visit, then the event; the program ends with `code`, gives the terminal
    back and leaves the log complete."""
    def test():
        with Session("BRONDEL.BAT", files=data_set(plugin_script), faketime=DAY, speed=speed) as s:
            if plugin_script is not None:
                os.chmod(s.path("plugins/padajuci"), 0o755)
            v = Visit(s)
            v.talk("nieco na zaciatok")
            v.talk("este nieco")
            event(s, v)
            exit_code = s.wait_exit()
            check(exit_code == code, "exit code %r, not %r:\n%s" % (exit_code, code, s.dump()))
            s.assert_terminal_restored()
            v.check_log()
    test.__name__ = event.__name__
    return test


def sigterm_at_the_prompt(s, v):
    s.signal(signal.SIGTERM)


def sigterm_while_an_answer_is_drawn(s, v):
    """The answer is in the log whole, although only its start stands on the screen."""
    s.type("dlho")
    s.key("enter")
    v.said += [b"> dlho", LONG_ANSWER.encode()]
    s.wait_for("dlha odpoved")
    s.signal(signal.SIGTERM)


def hang_up_signal(s, v):
    s.signal(signal.SIGHUP)


def ctrl_c_in_a_line(s, v):
    s.type("rozpisany riadok")
    s.wait_for("> rozpisany riadok" + CARET, row=BOTTOM)
    s.key("ctrl-c")


def runtime_error_in_a_turn(s, v):
    """The answer's file went away: the line typed is logged, then the program stops."""
    os.remove(s.path("zasoba/dontknow.pdr"))
    s.type("treti riadok")
    s.key("enter")
    v.said.append(b"> treti riadok")
    where = s.wait_for("Runtime error 2")
    check("dontknow.pdr" in s.row(where[1]), "the file named: %r" % s.row(where[1]))


def plugin_wrecks_the_terminal_and_crashes(s, v):
    """The visit goes on after the plugin, with the continue line, and ends the ordinary way."""
    s.type("hrajme")
    s.key("enter")
    s.wait_for(lambda t: t.row(BOTTOM) == "> " + CARET and t.row(BOTTOM - 1) == CONTINUE)
    v.said += [b"> hrajme", b"<tolvek system message> Activating plugin padajuci...", CONTINUE.encode()]
    v.talk("po plugine")
    end_visit(s)


# raw modes, no echo, the alternate screen and no cursor, then a crash without cleaning up
WRECKING_PLUGIN = ("#!/bin/sh\n"
                   "stty raw -echo -icanon -isig -opost 2>/dev/null\n"
                   "printf '\\033[?1049h\\033[?25l'\n"
                   "kill -SEGV $$\n")


def terminal_closed():
    """The terminal goes away under the visit: the program ends of itself (it neither spins nor waits
    for a key that cannot come), and the log holds what was said."""
    with Session("BRONDEL.BAT", files=data_set(), faketime=DAY) as s:
        v = Visit(s)
        v.talk("nieco na zaciatok")
        v.talk("este nieco")
        pids = s._program_pids()
        check(pids, "the program runs")
        s.child.close(force=True)  # the terminal's side of the pseudo-terminal, and the shell, go away
        end = time.time() + 10
        while time.time() < end and any(os.path.exists("/proc/%d" % p) and not _zombie(p) for p in pids):
            time.sleep(0.05)
        check(not any(os.path.exists("/proc/%d" % p) and not _zombie(p) for p in pids),
              "the program still runs after its terminal closed")
        v.check_log()


def _zombie(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return False


if __name__ == "__main__":
    run_tests([
        faulted(sigterm_at_the_prompt, 128 + signal.SIGTERM),
        faulted(sigterm_while_an_answer_is_drawn, 128 + signal.SIGTERM, speed=2),
        faulted(hang_up_signal, 128 + signal.SIGHUP),
        terminal_closed,
        faulted(ctrl_c_in_a_line, 255),
        faulted(runtime_error_in_a_turn, 2),
        faulted(plugin_wrecks_the_terminal_and_crashes, 0, plugin_script=WRECKING_PLUGIN),
    ])
