#!/usr/bin/env python3
"""Figures of judged files: shares of F, L, M over the candidates, lines answered don't-know, and the
chance that a line gets a fitting answer (mean over lines of the F share of its candidates).
usage: judged_figures.py FILE.tsv [FILE.tsv ...]"""
import collections, sys
for path in sys.argv[1:]:
    rows = [l.rstrip("\n").split("\t") for l in open(path, encoding="utf-8")][1:]
    rows = [r + [""] * (5 - len(r)) for r in rows if r and r[0]]
    marks = collections.Counter(r[3].strip().upper()[:1] for r in rows)
    cand = sum(marks[m] for m in "FLM")
    per = collections.defaultdict(list)
    for r in rows:
        per[r[0]].append(r[3].strip().upper()[:1])
    chance = sum(ms.count("F") / len(ms) for ms in per.values()) / len(per)
    dlines = sum(1 for ms in per.values() if ms == ["D"])
    print(f"{path}: {cand} candidates, F {100*marks['F']/cand:.1f} %, L {100*marks['L']/cand:.1f} %, "
          f"M {100*marks['M']/cand:.1f} %; lines D {100*dlines/len(per):.1f} %; chance of F {chance:.3f}"
          + (f"; unmarked {len(rows)-cand-marks['D']}" if len(rows) - cand - marks['D'] else ""))
