"""`make bench`: every benchmark of a build, each figure against its floor or its budget, one line each.

    report.py BUILD

The in-process figures come from the Google Benchmark programs BUILD/bench/*_bench: each measures a
figure and its floor by turns in the same run (bench/paired.h) and states them as the counters
"figure_us", "floor_us", "ratio" and "budget_ratio", its figure and its floor as its label (split at
"|"); the line shows the median of five repetitions, and one without a budget is shown for information.
The whole-program figures come from program_figures.py, the browser edition's (when make web has built
it) from web_figures.py. The exit code is 1 when a figure misses its budget or cannot be taken.
"""

import glob
import json
import os
import subprocess
import sys

REPETITIONS = 5


def duration(us):
    if us >= 1e6:
        return "%.3f s" % (us / 1e6)
    if us >= 1e3:
        return "%.3g ms" % (us / 1e3)
    return "%.3g us" % us


def budget_text(us):
    return "%g ms" % (us / 1e3) if us >= 1e3 else "%g us" % us


class Report:
    def __init__(self):
        self.checked = 0
        self.missed = 0

    def line(self, text, within=None):
        if within is None:
            print(text)
        else:
            self.checked += 1
            if not within:
                self.missed += 1
            print("%s %s" % (text, "ok" if within else "MISSED"))
        sys.stdout.flush()

    def failure(self, what, why):
        self.checked += 1
        self.missed += 1
        print("%s: not measured (%s) MISSED" % (what, why))
        sys.stdout.flush()


def in_us(value, unit):
    return value * {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[unit]


def google_benchmarks(build, report):
    programs = sorted(p for p in glob.glob(os.path.join(build, "bench", "*_bench"))
                      if os.path.isfile(p) and os.access(p, os.X_OK))
    if not programs:
        report.failure("benchmarks", "none built in %s/bench (is Google Benchmark installed?)" % build)
    for program in programs:
        name = os.path.basename(program)
        done = subprocess.run([program, "--benchmark_format=json",
                               "--benchmark_repetitions=%d" % REPETITIONS,
                               "--benchmark_report_aggregates_only=true"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            results = json.loads(done.stdout)["benchmarks"]
        except (ValueError, KeyError):
            report.failure(name, "exit code %d: %s" % (done.returncode, done.stderr.strip()[-300:]))
            continue
        reported = set()
        for b in results:
            what, _, floor = (b.get("label") or b["run_name"]).partition("|")
            if b.get("error_occurred"):
                if what not in reported:
                    reported.add(what)
                    report.failure(what, b.get("error_message", "error"))
                continue
            if b.get("aggregate_name") != "median":
                continue
            reported.add(what)
            if "ratio" not in b:
                report.line("%s: %s (no floor)" % (what, duration(in_us(b["real_time"], b["time_unit"]))))
                continue
            ratio, budget = b["ratio"], b.get("budget_ratio", 0)
            text = "%s: %s, floor %s (%s), ratio %.2f" % (what, duration(b["figure_us"]), duration(b["floor_us"]),
                                                         floor, ratio)
            if budget:
                report.line("%s (budget %g)" % (text, budget), ratio <= budget)
            else:
                report.line("%s (no budget)" % text)


def whole_program(build, report):
    stage = os.path.join(build, "stage")
    if not os.path.isfile(os.path.join(stage, "brondel")):
        report.failure("whole program", "no %s/brondel" % stage)
        return
    try:
        import program_figures  # needs pyte
    except ImportError as e:
        report.failure("whole program", "%s (run it with Debian's /usr/bin/python3)" % e)
        return
    try:
        f = program_figures.measure(stage, os.path.join(build, "bench", "first_output"))
    except Exception as e:  # a run that went wrong is a figure not taken, not a crash of the report
        report.failure("whole program", str(e).splitlines()[0] if str(e) else type(e).__name__)
        print(str(e))
        return
    start, floor = f["startup_s"], f["startup_floor_s"]
    report.line("start-up through BRONDEL.BAT to the first greeting character: %s, floor %s (a trivial C "
                "program's first output through the same launcher), ratio %.2f, medians of %d (budget 2)"
                % (duration(start * 1e6), duration(floor * 1e6), start / floor, len(f["runs"]["startups"])),
                start <= 2 * floor)
    due = program_figures.RHYTHM_DUE_US
    ratio = f["rhythm_us"] / due
    report.line("typing rhythm, 60 characters, extraPauses 0: %s, floor %s (its 25 pauses), ratio %.4f "
                "(budget 1.01)" % (duration(f["rhythm_us"]), duration(due), ratio), abs(ratio - 1) <= 0.01)
    report.line("bytes to the terminal per character said: %.1f (budget 6)" % f["bytes_per_char"],
                f["bytes_per_char"] <= 6)
    report.line("peak resident memory of a visit: %.2f MiB (budget 4 MiB)" % (f["peak_kib"] / 1024.0),
                f["peak_kib"] <= 4 * 1024)
    report.line("peak resident memory of a visit with a 1 GiB dictionary: %.2f MiB (budget 4 MiB)"
                % (f["big_file_peak_kib"] / 1024.0), f["big_file_peak_kib"] <= 4 * 1024)


def web_edition(build, report):
    """The browser edition's figures, when it is built (make web) and Chromium is there."""
    if not os.path.isfile(os.path.join(build, "web", "index.html")):
        report.line("web edition: not built (make web), not measured")
        return
    try:
        import web_figures  # needs Debian's chromium and python3-websocket
        f = web_figures.measure(build)
    except Exception as e:  # a run that went wrong is a figure not taken, not a crash of the report
        report.failure("web edition", str(e).splitlines()[0] if str(e) else type(e).__name__)
        return
    mib = f["transfer"] / (1024.0 * 1024.0)
    report.line("web edition: everything transferred gzip-compressed: %.2f MiB (budget 2 MiB)" % mib, mib <= 2.0)
    report.line("web edition: navigation to the first greeting character, warm cache: %s, median of %d "
                "(budget 1 s)" % (duration(f["startup_ms"] * 1e3), web_figures.WARM_STARTS),
                f["startup_ms"] <= 1000)
    if f["rhythm"]:
        length, took, due = f["rhythm"]
        off = (took - due) / due * 100
        report.line("web edition: typing rhythm, worst answer (%d characters), extraPauses 0: %s against %s of "
                    "pauses, %+.2f %% (budget 2 %%)" % (length, duration(took), duration(due), off), abs(off) <= 2.0)
    else:
        report.failure("web edition: typing rhythm", "no answer long enough")
    wasm, native = f["wasm_turn_us"], f["native_turn_us"]
    if wasm and native:
        report.line("web edition: a turn's compute, wasm in Chromium: %s against %s native, %.1f x (budget 3 x)"
                    % (duration(wasm), duration(native), wasm / native), wasm <= 3 * native)
    else:
        report.failure("web edition: a turn's compute", "the wasm or the native turn benchmark is missing")
    if f["page_turn_us"]:
        report.line("web edition: a turn in the page, Enter to the first character drawn: %s, median of %d "
                    "(no budget)" % (duration(f["page_turn_us"]), f["turns"]))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: report.py BUILD")
    build = sys.argv[1]
    report = Report()
    google_benchmarks(build, report)
    whole_program(build, report)
    web_edition(build, report)
    print("%d of %d figures within budget" % (report.checked - report.missed, report.checked))
    sys.exit(1 if report.missed else 0)


if __name__ == "__main__":
    main()
