"""The browser edition's figures: build/web served from this machine and played in Debian's headless
Chromium through its DevTools protocol (web/cdp.py), with the page's test hook reading the moments.

- transfer: every file of build/web compressed with gzip -9, as a web server or CDN sends it.
- start-up: from the navigation to the first character of the greeting on the canvas, with a warm
  cache (the page once loaded before; the server asks for revalidation, as a static host should), the
  median of several reloads.
- the typing rhythm: with extraPauses 0, each answer of the turns below from the start of its first
  pause to the end of its last, against the sum of its pauses as the typing step takes them; the worst
  line of at least 24 characters (10 pauses; the timers' lateness weighs more on a short line than on
  one of 60).
- a turn's compute: the turn benchmark (bench/turn_bench.cpp, BM_TurnShipped) built as wasm the way the
  edition is (build-web/bench) and run in the browser, against the same benchmark built natively.
- a turn in the page, for information: from the moment the program takes the Enter of a line to the
  first drawing of the answer (the start of its first pause, after its fourth character), the median
  of several turns of ten words that reach the don't-know answers (the turn benchmark's line, its
  words in other orders so that no turn repeats another); a single turn among typing pauses, with all
  that the page draws between turns. The page is served cross-origin isolated, which gives it a clock
  of 5 microseconds instead of 100. A turn whose first line is an event remark is left out.
"""

import gzip
import json
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "web"))

import cdp  # noqa: E402

SIX, FOUR = 65636, 65546
WORDS = "Ked frndolka zbrdlila trumbel, grzavy cmuchel ho hned potom prekvajdil.".split()
WARM_STARTS = 7
TURNS = 7
EXTRA_PAUSES_BYTE = 6
# the don't-know answers are short; a line of 24 characters has 10 pauses
RHYTHM_SHORTEST = 24
NOTES_COLOUR_ATTR = 0x07  # event remarks come in notesColour (7 by default) on black


def transfer_bytes(web):
    total = 0
    for folder, _, files in os.walk(web):
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                total += len(gzip.compress(f.read(), 9))
    return total


def pauses_due_us(length):
    """The pauses of a line of `length` characters with extraPauses 0."""
    return (length // 6) * SIX + (length // 4) * FOUR


def pause_count(length):
    return length // 6 + length // 4


def turn_lines():
    """The don't-know line and the same words in other orders: the same work, and no repetition."""
    lines = [" ".join(WORDS)]
    for i in range(1, TURNS + 1):
        w = list(WORDS)
        w[i % len(w)], w[(i + 3) % len(w)] = w[(i + 3) % len(w)], w[i % len(w)]
        lines.append(" ".join(w))
    return lines


def dont_know(stage, lines):
    out = subprocess.run([os.path.join(stage, "pdr"), "why", stage, "--"] + lines, check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    verdicts = [l.strip() for l in out.splitlines() if l.startswith("  ") and "normalised" not in l]
    return [line for line, v in zip(lines, verdicts) if v.startswith("don't know")]


WASM_BENCH_PAGE = """<!DOCTYPE html><meta charset="utf-8"><script>
var benchOutput = [];
var Module = { arguments: ["--benchmark_filter=^BM_TurnShipped/"], print: function (t) { benchOutput.push(t); },
  onExit: function () { window.benchDone = true; } };
</script><script src="turn_bench.js"></script>
"""


def wasm_turn_us(page, build):
    folder = os.path.join(build + "-web", "bench")
    if not os.path.exists(os.path.join(folder, "turn_bench.wasm")):
        return None
    with open(os.path.join(folder, "run.html"), "w") as f:
        f.write(WASM_BENCH_PAGE)
    with cdp.Server(folder, isolated=True) as server:
        page.goto(server.url + "run.html")
        page.wait_for("window.benchDone", 300, "the wasm turn benchmark")
        for line in page.evaluate("benchOutput"):
            result = json.loads(line)
            if "median_us" in result:
                return result["median_us"]
            raise RuntimeError(result.get("error_message", line))
    return None


def native_turn_us(build):
    program = os.path.join(build, "bench", "turn_bench")
    if not os.access(program, os.X_OK):
        return None
    done = subprocess.run([program, "--benchmark_filter=^BM_TurnShipped/", "--benchmark_format=json",
                           "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for b in json.loads(done.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            return b["real_time"] * {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    return None


def wait_prompt(page):
    page.wait_for("window.brondelTest && brondelTest.waitingForKey && brondelTest.cells[24 * 160] === 62", 60,
                  "the prompt")


def start_ups(page, url):
    page.goto(url)
    page.wait_for("window.brondelTest && brondelTest.firstCharacterAt !== null", 30, "the greeting")
    times = []
    for _ in range(WARM_STARTS):
        page.reload()
        page.wait_for("window.brondelTest && document.readyState === 'complete'", 30, "the page")
        times.append(page.wait_for("brondelTest.firstCharacterAt", 30, "the greeting"))
    return statistics.median(times)


def turns(page, url, lines):
    # extraPauses 0, through the settings file, and a new visit
    page.goto(url)
    page.wait_for("window.brondelTest && brondelTest.waitingForKey", 30, "the first visit")
    cfg = page.evaluate("brondelTest.file('brondel.cfg')")
    cfg[EXTRA_PAUSES_BYTE] = 0
    page.evaluate("brondelTest.writeFile('brondel.cfg', %r)" % cfg)
    page.wait_for("brondelTest.settled()", 10, "the settings saved")
    page.reload()
    page.wait_for("window.brondelTest && document.readyState === 'complete'", 30, "the page")
    wait_prompt(page)
    if not page.evaluate("crossOriginIsolated"):
        raise RuntimeError("the page is not cross-origin isolated: its clock is too coarse")
    computes, rhythms = [], []
    for line in lines:
        page.evaluate("brondelTest.recording = true; brondelTest.presentedAt = []; brondelTest.sleeps = [];"
                      "brondelTest.keyTakenAt = []; brondelTest.spokenBefore = brondelTest.spoken.length")
        page.type_text(line)
        page.key("Enter", "Enter", 13, text="\r")
        page.wait_for("brondelTest.keyTakenAt.some(k => k[1] === 13)", 10, "the Enter taken")
        wait_prompt(page)
        hook = page.evaluate("({keys: brondelTest.keyTakenAt, presented: brondelTest.presentedAt,"
                             " sleeps: brondelTest.sleeps, said: brondelTest.spoken.slice(brondelTest.spokenBefore),"
                             " cells: brondelTest.cells})")
        page.evaluate("brondelTest.recording = false")
        enter = [t for t, k in hook["keys"] if k == 13][-1]
        said = hook["said"]
        # the lines said scroll up above the prompt: the first of them is on row 24 - len(said)
        first_row = 24 - len(said)
        first_attr = hook["cells"][(first_row * 80) * 2 + 1]
        if first_attr != NOTES_COLOUR_ATTR:
            after = [t for t in hook["presented"] if t > enter]
            if after:
                computes.append((after[0] - enter) * 1000.0)
        # each line's pauses, in the order the sleeps came
        sleeps = [s for s in hook["sleeps"] if s[1] >= enter]
        at = 0
        for text in said:
            n = pause_count(len(text))
            mine = sleeps[at:at + n]
            at += n
            if len(text) >= RHYTHM_SHORTEST and len(mine) == n:
                took_us = (mine[-1][2] - mine[0][1]) * 1000.0
                due = pauses_due_us(len(text))
                rhythms.append((len(text), took_us, due))
    return computes, rhythms


def measure(build):
    web = os.path.join(build, "web")
    stage = os.path.join(build, "stage")
    figures = {"transfer": transfer_bytes(web), "native_turn_us": native_turn_us(build)}
    lines = dont_know(stage, turn_lines())
    with cdp.Browser() as browser:
        page = browser.page()
        figures["wasm_turn_us"] = wasm_turn_us(page, build)
        with cdp.Server(web) as server:
            figures["startup_ms"] = start_ups(page, server.url + "index.html?role=2")
        with cdp.Server(web, isolated=True) as server:
            # another origin (another port): its own cache and IndexedDB
            computes, rhythms = turns(page, server.url + "index.html?role=2", lines)
    figures["page_turn_us"] = statistics.median(computes) if computes else None
    figures["turns"] = len(computes)
    worst = max(rhythms, key=lambda r: abs(r[1] - r[2]) / r[2]) if rhythms else None
    figures["rhythm"] = worst
    return figures


if __name__ == "__main__":
    print(json.dumps(measure(sys.argv[1] if len(sys.argv) > 1 else "build"), indent=2))
