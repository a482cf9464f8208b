"""The instructions of one turn under valgrind's callgrind, against their budget.

    turn_instructions.py PROGRAM BUDGET

PROGRAM is bench/turn_instructions; only its function measuredTurn is counted. A count is the same
from run to run on a noisy machine, where a time is not, so a change that adds work to a turn shows
here. A BUDGET of 0 prints the count without judging it. Exit code 77 (skipped) without valgrind.
"""

import os
import shutil
import subprocess
import sys
import tempfile


def count(program):
    with tempfile.TemporaryDirectory(prefix="brondel-callgrind-") as d:
        out = os.path.join(d, "callgrind.out")
        done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                               "--collect-atstart=no", "--toggle-collect=*measuredTurn*", program],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError("exit code %d: %s" % (done.returncode, done.stderr.strip()[-500:]))
        with open(out) as f:
            for line in f:
                if line.startswith(("totals:", "summary:")):
                    return int(line.split()[1])
    raise RuntimeError("no totals in callgrind's output")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: turn_instructions.py PROGRAM BUDGET")
    program, budget = sys.argv[1], int(sys.argv[2])
    if shutil.which("valgrind") is None:
        print("valgrind is not installed: not counted")
        return 77
    instructions = count(program)
    if instructions <= 0:
        print("no instructions counted: measuredTurn was not found")
        return 1
    if budget <= 0:
        print("one turn: %d instructions (no budget for this build)" % instructions)
        return 0
    print("one turn: %d instructions (budget %d)" % (instructions, budget))
    return 0 if instructions <= budget else 1


if __name__ == "__main__":
    sys.exit(main())
