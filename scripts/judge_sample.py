#!/usr/bin/env python3
"""Draw the judged sample: 60 lines of a set (seed 2026), with every candidate answer the data holds.
usage: judge_sample.py STAGE DATA_ZASOBA LINES normal|patient OUT.tsv
STAGE is a built program directory (build/stage), DATA_ZASOBA the sources it was built from (data/zasoba).
The lines of a set are never printed: a data author must not read a set before it is measured."""
import random, re, subprocess, sys
stage, z, linesfile, mode, outpath = sys.argv[1:6]
patient = mode == "patient"
lines = [l.rstrip("\n") for l in open(linesfile, encoding="utf-8")]
picked = sorted(random.Random(2026).sample(range(len(lines)), 60))
typed = [lines[i] for i in picked]
out = subprocess.run([stage + "/pdr", "why", stage] + (["--patient"] if patient else []),
                     input="".join(t + "\n" for t in typed), capture_output=True, text=True).stdout
verdicts = [l.strip() for l in out.split("\n")
            if re.match(r"  (phrase book|keyword|numeral|don't know)", l)]
assert len(verdicts) == len(typed), (len(verdicts), len(typed))   # never print the lines: they are blind
def txt(name):
    return open(f"{z}/{name}.txt", encoding="utf-8").read().split("\n")
dic = txt("slovicka")
ans = [txt(("plova00%d" if patient else "slova00%d") % k) for k in (1, 2, 3)]
book = txt("pstndard" if patient else "standard")
num = txt("pnum" if patient else "num")
rows = ["line\ttyped\tcandidate answer\tmark\treason"]
for n, (t, v) in enumerate(zip(typed, verdicts), 1):
    cands = []
    m = re.match(r"keyword: zasoba/slovicka.pdr:(\d+)", v)
    if m:
        e = int(m.group(1)) - 1
        for a in ans:
            x = a[e]
            if x.startswith("#") and x[1:] in dic:
                # a redirect draws its answer file anew: any of its target's three lines
                cands += [b[dic.index(x[1:])] for b in ans]
            elif x.startswith("*"):
                cands.append("(starts the puzzle game)")
            else:
                cands.append(x)
    elif v.startswith("phrase book"):
        r = int(re.search(r"record (\d+)", v).group(1))
        cands = book[7 * (r - 1) + 1:7 * (r - 1) + 6]
    elif v.startswith("numeral"):
        cands = ["(a random numeral answer, e.g.) " + num[0]]
    else:
        cands = ["(don't know)"]
    for c in dict.fromkeys(cands):   # each candidate once, in order
        rows.append(f"{n}\t{t}\t{c}\t\t")
open(outpath, "w", encoding="utf-8").write("\n".join(rows) + "\n")
print(f"{outpath}: {len(rows) - 1} candidates for 60 lines")
