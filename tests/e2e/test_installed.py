"""The installed edition as a user meets it: installed into a temporary root (the build's install rules,
or the Debian package's files when BRONDEL_DEB names one), the commands started from an unrelated empty
folder with a fresh HOME, in a pseudo-terminal. The per-user program directory appears on the first
start, keeps the user's settings and log, and follows an upgrade of the installed data at once."""

import os
import shutil
import subprocess
import tempfile

from brondel_e2e import DEFAULT_PLUGIN_SETTINGS, DEFAULT_SETTINGS, ROWS, Session, check, run_tests

BOTTOM = ROWS - 1
CARET = "\u2190"
ORDINARY_DAY = "2026-12-22 10:00:00"
LOGGING_ROW = 11  # "TVORBA ZAZNAMOV", line 6 of setup's menu
NEW_GOODBYE = "Dovidenia z novej verzie!"


class Installation:
    """A root folder holding an installation under usr/, and a home folder of a user who never ran it."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="brondel-installed-")
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.home)
        self.install()

    def install(self):
        deb = os.environ.get("BRONDEL_DEB")
        if deb:
            subprocess.run(["dpkg-deb", "-x", deb, self.root], check=True)
        else:
            build = os.environ["BRONDEL_BUILD"]
            subprocess.run([os.environ.get("BRONDEL_CMAKE", "cmake"), "--install", build, "--prefix", "/usr"],
                           check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, DESTDIR=self.root))

    def first_of(self, *relatives):
        for r in relatives:
            p = os.path.join(self.root, "usr", r)
            if os.path.exists(p):
                return p
        raise AssertionError("not installed: %s" % (relatives,))

    def command(self, name):
        return self.first_of("games/" + name, "bin/" + name)

    def data(self):
        return self.first_of("share/games/brondel", "share/brondel")

    def user_dir(self, relative=""):
        return os.path.join(self.home, ".local", "share", "brondel", relative)

    def read(self, relative):
        with open(self.user_dir(relative), "rb") as f:
            return f.read()

    def session(self, name, args=(), faketime=ORDINARY_DAY):
        env = {"HOME": self.home, "XDG_DATA_HOME": "", "BRONDEL_HOME": ""}
        return Session(self.command(name), args=args, stage=False, env=env, faketime=faketime)

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


def started_nowhere_else(s):
    check(os.listdir(s.dir) == [], "files in the folder the command was started from: %r" % os.listdir(s.dir))


def visit(inst, args, line="mam depresiu"):
    """A visit of one line; returns the screen of the closing lines."""
    with inst.session("brondel", args) as s:
        s.wait_for_prompt()
        s.type(line)
        s.key("enter")
        s.wait_for(lambda t: t.row(BOTTOM) == "> " + CARET and "> " + line in t.rows_text()[:BOTTOM - 1])
        s.key("enter")
        s.wait_for("Cena     - ")
        s.settle(quiet=0.3)
        screen = s.rows_text()
        s.type("x")
        check(s.wait_exit() == 0, "exit code %r:\n%s" % (s.exit_code, s.dump()))
        s.assert_terminal_restored()
        started_nowhere_else(s)
    return screen


def test_first_start_lays_out_the_directory_and_the_settings_and_log_stay_there():
    with Installation() as inst:
        # setup first: it makes the directory as brondel would; logging on, then save
        with inst.session("brondel-setup") as s:
            s.wait_for("KONIEC + ULOZENIE ZMIEN")
            for _ in range(5):
                s.key("down")
            s.key("enter")
            s.wait_for(lambda t: t.screen.display[LOGGING_ROW][56:59] == "hej")
            for _ in range(8):
                s.key("down")
            s.key("enter")
            check(s.wait_exit() == 0, "setup's exit code %r" % s.exit_code)
            s.assert_terminal_restored()
            started_nowhere_else(s)
        for name in ("zasoba", "keybs", "INFO", "plugins/data", "plugins/tajnicka"):
            check(os.path.islink(inst.user_dir(name)), "%s is not a link" % name)
            check(os.path.realpath(inst.user_dir(name)).startswith(os.path.realpath(inst.root)),
                  "%s leads out of the installation: %s" % (name, os.readlink(inst.user_dir(name))))
        check(os.path.isdir(inst.user_dir("zaznamy")) and not os.path.islink(inst.user_dir("zaznamy")),
              "no folder zaznamy")
        edited = bytearray(DEFAULT_SETTINGS)
        edited[4] = 1
        check(inst.read("brondel.cfg") == bytes(edited), "setup's settings: %r" % inst.read("brondel.cfg"))
        check(inst.read("plugins/0brondel.pfg") == DEFAULT_PLUGIN_SETTINGS, "plugin settings")

        visit(inst, ["--patient"], "mam depresiu")
        log = inst.read("zaznamy/zaznamy.txt")
        check(b"> mam depresiu\r\n" in log, "the visit is not in the user's log: %r" % log[-200:])

        # the second visit finds the edited settings, and logs again
        visit(inst, [], "bolia ma zuby")
        check(inst.read("brondel.cfg") == bytes(edited), "the settings changed: %r" % inst.read("brondel.cfg"))
        log = inst.read("zaznamy/zaznamy.txt")
        check(log.count(b"ZAZNAM Z ROZHOVORU") == 2 and b"> bolia ma zuby\r\n" in log, "the second visit's log")


def test_an_upgrade_of_the_data_is_seen_at_once_and_leaves_the_users_files():
    with Installation() as inst:
        screen = visit(inst, ["2"])
        check(NEW_GOODBYE not in screen, "the new goodbye before the upgrade")
        with open(inst.user_dir("lpt1"), "wb") as f:
            f.write(b"printed before\r\n")
        settings = inst.read("brondel.cfg")

        # the package again, and then a data file that differs, written beside and renamed in as dpkg does
        inst.install()
        goodbye = os.path.join(inst.data(), "zasoba", "goodbye.pdr")
        source = os.path.join(inst.root, "goodbye.txt")
        with open(source, "w") as f:
            f.write(NEW_GOODBYE + "\n")
        pdr = inst.command("pdr")
        subprocess.run([pdr, "encode", source, goodbye + ".dpkg-new"], check=True)
        os.rename(goodbye + ".dpkg-new", goodbye)

        screen = visit(inst, ["2"])
        check(NEW_GOODBYE in screen, "the upgraded goodbye is not said:\n" + "\n".join(screen))
        check(inst.read("brondel.cfg") == settings, "the settings were written over")
        check(inst.read("lpt1").startswith(b"printed before\r\n"), "the printer file was written over")


def test_psychiatrist_in_words_and_the_commands_answer_without_the_terminal():
    with Installation() as inst:
        cases = [
            ("brondel", ["--help"], 0, "usage: brondel"),
            ("brondel", ["--version"], 0, "brondel "),
            ("brondel", ["--doctor"], 2, "unknown option '--doctor'"),
            ("brondel", ["3"], 2, "unexpected argument '3'"),
            ("brondel-setup", ["--help"], 0, "usage: brondel-setup"),
            ("brondel-setup", ["--version"], 0, "brondel-setup "),
            ("brondel-setup", ["1"], 2, "usage: brondel-setup"),
            ("brondel-kredity", ["--help"], 0, "usage: brondel-kredity"),
            ("brondel-kredity", ["--version"], 0, "brondel-kredity "),
            ("brondel-kredity", ["-x"], 2, "usage: brondel-kredity"),
            ("pdr", ["--version"], 0, "pdr "),
        ]
        for name, args, code, text in cases:
            shown = " ".join([name] + args)
            with inst.session(name, args) as s:
                check(s.wait_exit() == code, "%s: exit code %r" % (shown, s.exit_code))
                out = s.output.decode("utf-8", "replace")
                check(text in out, "%s: %r" % (shown, out))
                check("\x1b" not in out, "%s drew on the terminal: %r" % (shown, out))
                s.assert_terminal_restored()
        check(not os.path.exists(inst.user_dir()), "asking for help made the program directory")

        with inst.session("brondel", ["--psychiatrist"]) as s:
            # patient mode: no prompt, the program's lines behind "> "
            s.wait_for(lambda t: t.row(BOTTOM) == CARET)
            check(s.row(BOTTOM - 1).startswith("> "), "greeting %r" % s.row(BOTTOM - 1))
            s.key("ctrl-c")
            check(s.wait_exit() == 255, "exit code after Ctrl-C %r" % s.exit_code)
            s.assert_terminal_restored()


def test_a_directory_that_cannot_be_made_is_told_plainly():
    with Installation() as inst:
        with open(os.path.join(inst.home, ".local"), "w") as f:
            f.write("a file where a folder belongs")
        with inst.session("brondel") as s:
            check(s.wait_exit() == 1, "exit code %r" % s.exit_code)
            out = s.output.decode("utf-8", "replace")
            check(out.startswith("brondel: cannot make ") and ".local" in out and "Traceback" not in out,
                  "the message: %r" % out)
            check("\x1b" not in out, "it drew on the terminal: %r" % out)
            s.assert_terminal_restored()


if __name__ == "__main__":
    run_tests([
        test_first_start_lays_out_the_directory_and_the_settings_and_log_stay_there,
        test_an_upgrade_of_the_data_is_seen_at_once_and_leaves_the_users_files,
        test_psychiatrist_in_words_and_the_commands_answer_without_the_terminal,
        test_a_directory_that_cannot_be_made_is_told_plainly,
    ])
