"""BRONDEL.BAT and SETUP.BAT as a user starts them: through a link from another folder (a chain of links,
a link in a linked folder, a link named like the program it starts), and without any other program on
the way, so that starting costs no more than the shell itself."""

import os

from brondel_e2e import Session, check, run_tests

FRIDAY = "2026-03-13 10:00:00"


def brondel_runs(s):
    s.wait_for_prompt(timeout=15)
    s.key("ctrl-c")
    check(s.wait_exit() == 255, "exit code %r" % s.exit_code)


def setup_runs(s):
    s.wait_for(lambda t: t.row(19).endswith("KONIEC + ULOZENIE ZMIEN"), timeout=15)
    s.key("ctrl-c")
    check(s.wait_exit() == 255, "exit code %r" % s.exit_code)


# (launcher, the links to make in the folder that holds the program directory: name -> target, where
# "@" stands for that folder's absolute path; the link to start; what must come up)
CASES = [
    ("BRONDEL.BAT", {"bin/hra": "../program/BRONDEL.BAT"}, "bin/hra", brondel_runs),
    # named like the program the launcher starts: it must not start itself again
    ("BRONDEL.BAT", {"bin/brondel": "../program/BRONDEL.BAT"}, "bin/brondel", brondel_runs),
    # a chain: relative, then absolute, then a link in a linked folder
    ("BRONDEL.BAT", {"bin/brondel": "../links/druhy", "links/druhy": "@/linked/BRONDEL.BAT", "linked": "program"},
     "bin/brondel", brondel_runs),
    ("SETUP.BAT", {"bin/setup": "../program/SETUP.BAT"}, "bin/setup", setup_runs),
    ("SETUP.BAT", {"bin/nastavenie": "../links/setup", "links/setup": "../program/SETUP.BAT"}, "bin/nastavenie",
     setup_runs),
]


def make_links(s, links):
    for name, target in links.items():
        path = os.path.join(s.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        os.symlink(target.replace("@", s.root), path)


def run_each(cases):
    """Runs every case, then reports all that failed."""
    failures = []
    for name, session, runs in cases:
        with session as s:
            try:
                runs(s)
            except AssertionError as e:
                failures.append("%s: %s" % (name, e))
    check(not failures, "\n\n".join(failures))


def test_a_link_to_a_launcher_works_like_the_launcher():
    def cases():
        for launcher, links, start, runs in CASES:
            # started from the folder above, so that neither the link's folder nor the program's is
            # current, and with a CDPATH that offers folders of the same names elsewhere
            s = Session("/bin/sh", args=["-c", 'cd .. && exec "$0"', start], faketime=FRIDAY,
                        env={"CDPATH": "decoy"})
            for name in ("bin", "links", "linked", "program"):
                os.makedirs(os.path.join(s.root, "decoy", name))
            make_links(s, links)
            yield "%s through %s" % (launcher, start), s, runs
    run_each(cases())


def test_launchers_start_no_other_program():
    # with no command to be found the launchers still find their folder: the shell alone does it
    def alone(runs):
        def check_alone(s):
            runs(s)
            check(b"not found" not in s.output, "%r" % s.output[:200])
        return check_alone

    def cases():
        for launcher, runs in (("BRONDEL.BAT", brondel_runs), ("SETUP.BAT", setup_runs)):
            for before, start in (("", "./" + launcher), ("cd .. && ", "program/" + launcher)):
                script = 'PATH=/nonexistent; export PATH; %sexec "$0"' % before
                yield "%s as %s" % (launcher, start), Session("/bin/sh", args=["-c", script, start],
                                                              faketime=FRIDAY), alone(runs)
    run_each(cases())


if __name__ == "__main__":
    run_tests([
        test_a_link_to_a_launcher_works_like_the_launcher,
        test_launchers_start_no_other_program,
    ])
