"""Memory: what a program keeps of a response file is bounded by a line, not by the file, and memory
that runs out ends a program the way a run-time error does. Under an address-space limit far below
the file's size (ulimit -v in the launcher), a visit whose dictionary ends in a gigabyte answers its
turns and ends the ordinary way, and the data tool, which reads a source whole, says that it ran out
instead of crashing. Sanitized builds reserve more address space than any such limit allows, so
there the test is skipped."""

import os
import subprocess
import sys

from brondel_e2e import Session, check, run_tests
from test_sweep import DONT_KNOW, end_visit, pdr, quiet_answers, say_line, wait_prompt

LIMIT_KIB = 256 * 1024
GIGABYTE = 1 << 30


def sanitized():
    cache = os.path.join(os.environ.get("BRONDEL_BUILD", ""), "CMakeCache.txt")
    if not os.path.isfile(cache):
        return False
    with open(cache) as f:
        return any(line.startswith("BRONDEL_SANITIZE:") and line.strip().split("=", 1)[1] for line in f)


def limited(command):
    """A launcher that starts `command` under the address-space limit."""
    return "#!/bin/sh\nulimit -v %d || exit 99\nexec %s \"$@\"\n" % (LIMIT_KIB, command)


def a_gigabyte_dictionary_under_a_small_limit():
    """The dictionary's last line is a gigabyte of zero bytes (a sparse file), scanned to its end in a
    don't-know turn and in the turn the known word answers, both within the limit."""
    p = pdr()
    files = quiet_answers(**{"zasoba/slovicka.pdr": p.file("kolotoc")})
    files["LIMITED.BAT"] = limited("./BRONDEL.BAT")
    s = Session("LIMITED.BAT", files=files)
    # the launcher must be runnable, and the dictionary whole, before the session starts it
    os.chmod(s.path("LIMITED.BAT"), 0o755)
    dictionary = s.path("zasoba/slovicka.pdr")
    os.truncate(dictionary, os.path.getsize(dictionary) + GIGABYTE)
    with s:
        wait_prompt(s)
        say_line(s, "nieco celkom nezname")
        s.wait_for(DONT_KNOW)
        say_line(s, "kolotoc")
        s.wait_for("kolotoc sa toci")
        end_visit(s)
        s.key("enter")
        exit_code = s.wait_exit(timeout=60)
        check(exit_code == 0, "exit code %r:\n%s" % (exit_code, s.dump()))
        s.assert_terminal_restored()


def the_data_tool_runs_out_and_says_so():
    """pdr encodes a source it reads whole: a gigabyte of it under the limit is memory that runs out,
    which ends with its message and exit code 2, not an abort."""
    stage = os.environ["BRONDEL_STAGE"]
    with Session("BRONDEL.BAT") as s:  # only its fresh program directory is used
        source = s.path("big.txt")
        with open(source, "wb") as f:
            f.write(b"riadok\n")
        os.truncate(source, GIGABYTE)
        done = subprocess.run(["/bin/sh", "-c", limited(os.path.join(stage, "pdr")).split("\n", 1)[1],
                               "sh", "encode", source, s.path("big.pdr")],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)
        check(done.returncode == 2, "exit code %d: %s" % (done.returncode, done.stderr))
        check("not enough memory" in done.stderr, "message: %r" % done.stderr)
        check(not os.path.exists(s.path("big.pdr")), "a target was written")


if __name__ == "__main__":
    if sanitized():
        print("a sanitized build: skipped")
        sys.exit(77)
    run_tests([a_gigabyte_dictionary_under_a_small_limit, the_data_tool_runs_out_and_says_so])
