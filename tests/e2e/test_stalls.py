"""What could hold brondel for good: a printer that stops taking bytes, a terminal that stops reading,
and a plugin that will not end when brondel is told to. A printer write that cannot finish within a second or so is a failed write
(a lost line when the probe fails, the run-time error when the line itself fails); SIGTERM and
SIGHUP end the program even while it waits for the terminal or for a plugin. Every test here would hang on a program
that waits without end: the harness's timeouts make that a failure."""

import fcntl
import os
import signal
import time

from brondel_e2e import Session, check, run_tests
from test_sweep import DAY, DONT_KNOW, answer_files, pdr, quiet_answers, say_line, settings, wait_prompt

F_SETPIPE_SZ = 1031  # fcntl.F_SETPIPE_SZ, which Python has only from 3.10
PAGE = 4096


class Printer:
    """lpt1 a named pipe of one page, read by the test, which can stop reading and fill it up."""

    def __init__(self, s):
        self.path = s.path("lpt1")
        os.mkfifo(self.path)
        self.reader = os.open(self.path, os.O_RDONLY | os.O_NONBLOCK)
        fcntl.fcntl(self.reader, F_SETPIPE_SZ, PAGE)
        self.writer = os.open(self.path, os.O_WRONLY | os.O_NONBLOCK)
        self.printed = b""

    def drain(self):
        """Reads what the pipe holds; it is empty afterwards."""
        while True:
            try:
                data = os.read(self.reader, 65536)
            except BlockingIOError:
                return
            if not data:
                return
            self.printed += data

    def fill(self, leave=0):
        """Drains the pipe, then fills its page so that only `leave` bytes of room are left (0: full)."""
        self.drain()
        if leave:
            os.write(self.writer, b"#" * (PAGE - leave))
            return
        while True:
            try:
                os.write(self.writer, b"#")
            except BlockingIOError:
                return

    def close(self):
        os.close(self.writer)
        os.close(self.reader)


def printing_visit(test):
    """A visit with printing and logging on, the header printed, then the test."""
    def run():
        s = Session("BRONDEL.BAT", files=quiet_answers(**{"brondel.cfg": settings(auto_print=1, logging=1)}),
                    faketime=DAY)
        printer = Printer(s)
        try:
            s.start()
            wait_prompt(s)
            s.settle(0.3)
            printer.drain()
            check(b"BRONDEL verzia 2.00" in printer.printed, "the header printed: %r" % printer.printed)
            test(s, printer)
        finally:
            _kill_left(s)
            s.close()
            printer.close()
    run.__name__ = test.__name__
    return run


@printing_visit
def test_a_printer_that_stops_inside_a_line_ends_the_visit_with_its_runtime_error(s, printer):
    """Room for the probe, not for the line: the line's write fails after a short wait."""
    printer.fill(leave=10)
    s.type("qqqq")
    s.key("enter")
    s.wait_for("Runtime error 160", timeout=20)
    check(s.wait_exit() == 160, "exit code %r" % s.exit_code)
    s.assert_terminal_restored()
    log = s.read("zaznamy/zaznamy.txt")
    check(b"> qqqq\r\n" in log, "the line typed is in the log: %r" % log[-200:])


@printing_visit
def test_a_printer_that_takes_nothing_loses_lines_and_the_visit_goes_on(s, printer):
    printer.fill()
    for typed in ("prvy riadok", "druhy riadok", "treti riadok"):
        say_line(s, typed)
    check(s.find(DONT_KNOW) is not None, "answered:\n" + s.dump())
    # the printer takes bytes again: printing is still on, and the next lines reach the paper
    printer.drain()
    printer.printed = b""
    say_line(s, "stvrty riadok")
    s.settle(0.3)
    printer.drain()
    check(b"stvrty riadok" in printer.printed and b"prvy" not in printer.printed,
          "only the lines after the stall printed: %r" % printer.printed)
    # stalled once more, and told to end while a line waits for it
    printer.fill()
    s.type("piaty riadok")
    s.key("enter")
    s.signal(signal.SIGTERM)
    check(s.wait_exit(timeout=15) == 128 + signal.SIGTERM, "exit code %r" % s.exit_code)
    s.assert_terminal_restored()


def test_sigterm_ends_brondel_while_its_terminal_takes_nothing():
    """The terminal stops reading what the program writes (a frozen window, a stalled connection)
    while the help screen is opened and closed again and again: the program waits in a write to it,
    and SIGTERM still ends it, without anyone reading the terminal."""
    s = Session("BRONDEL.BAT", files=quiet_answers(), faketime=DAY)
    try:
        s.start()
        wait_prompt(s)
        s.settle(0.3)
        # from here on nothing the program writes is read; F1 opens the help screen and ESC closes it
        # (an ESC right before another is the ESC key at once)
        for _ in range(20):
            s.send(b"\x1bOP\x1b\x1b" * 10)
        time.sleep(1)
        pids = s._program_pids()
        check(pids, "the program runs")
        s.signal(signal.SIGTERM)
        end = time.time() + 5
        while time.time() < end and _alive(pids[0]):
            time.sleep(0.02)
        check(not _alive(pids[0]), "the program still runs, its terminal unread")
        check(s.wait_exit() == 128 + signal.SIGTERM, "exit code %r" % s.exit_code)
        s.assert_terminal_restored()
    finally:
        _kill_left(s)
        s.close()


def _kill_left(s, *pids):
    """What a failed test leaves running: the program, and whatever it started."""
    for pid in list(pids) + s._program_pids():
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass


# Notes that it runs, then ignores the polite signals and sleeps for longer than any test waits:
# only SIGKILL ends it.
STUBBORN_PLUGIN = ("#!/bin/sh\n"
                   "echo $$ > \"$1plugin.pid\"\n"
                   "trap '' TERM HUP\n"
                   "exec sleep 3600\n")


def ended_while_a_plugin_runs(sig):
    def test():
        p = pdr()
        files = quiet_answers(**{"zasoba/slovicka.pdr": p.file("hrajme"),
                                 "zasoba/continue.pdr": p.file("pokracujeme"),
                                 "plugins/tvrdohlavy": STUBBORN_PLUGIN}, **answer_files("*tvrdohlavy"))
        s = Session("BRONDEL.BAT", files=files, faketime=DAY)
        plugin = []
        try:
            os.chmod(s.path("plugins/tvrdohlavy"), 0o755)
            s.start()
            wait_prompt(s)
            s.type("hrajme")
            s.key("enter")
            s.wait_for(lambda t: os.path.exists(t.path("plugin.pid")) and t.read("plugin.pid").strip())
            plugin.append(int(s.read("plugin.pid")))
            s.signal(sig)
            check(s.wait_exit(timeout=15) == 128 + sig, "exit code %r" % s.exit_code)
            s.assert_terminal_restored()
            check(not _alive(plugin[0]), "the plugin still runs")
        finally:
            _kill_left(s, *plugin)
            s.close()
    test.__name__ = "test_%s_ends_brondel_while_a_plugin_runs" % signal.Signals(sig).name
    return test


def _alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


if __name__ == "__main__":
    run_tests([
        test_a_printer_that_stops_inside_a_line_ends_the_visit_with_its_runtime_error,
        test_a_printer_that_takes_nothing_loses_lines_and_the_visit_goes_on,
        test_sigterm_ends_brondel_while_its_terminal_takes_nothing,
        ended_while_a_plugin_runs(signal.SIGTERM),
        ended_while_a_plugin_runs(signal.SIGHUP),
    ])
