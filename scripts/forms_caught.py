#!/usr/bin/env python3
"""How many real forms of the dictionary's inflecting words some entry of the same word catches.
Each non-Q entry brings the reference forms of its lemma (comparatives left out) from the morphology
check; every form is typed through `pdr why`. usage: forms_caught.py MORPH_DIR STAGE_DIR SLOVICKA_TXT [--list]"""
import collections, re, subprocess, sys
morph, stage, dic = sys.argv[1:4]
sys.path.insert(0, morph)
import forms
R = forms.Reference(morph + "/sk_forms.tsv.xz")
entries = []
for line in open(dic, encoding="utf-8"):
    line = line.rstrip("\n")
    w, _, c = line.partition("|")
    entries.append((w, c.upper()))
lemma_of = {}
targets = collections.defaultdict(set)   # lemma -> reference forms
for n, (w, c) in enumerate(entries, 1):
    if c not in forms.CLASSES or not w:
        continue
    r = forms.evaluate(R, w, c)
    if not r.lemma:
        continue
    lemma_of[n] = r.lemma
    if c != "Q":
        targets[r.lemma] |= (r.ref - r.deg)
allforms = sorted({f for fs in targets.values() for f in fs})
out = subprocess.run([stage + "/pdr", "why", stage], input="\n".join(allforms) + "\n",
                     capture_output=True, text=True).stdout
hit = {}
cur = None
for line in out.splitlines():
    if not line.startswith(" "):
        cur = line
    else:
        m = re.match(r"  keyword: \S+:(\d+) ", line)
        if m:
            hit[cur] = int(m.group(1))
def caught(lemma, f):
    n = hit.get(f)
    if not n:
        return False
    if lemma_of.get(n) == lemma:
        return True
    w, c = entries[n - 1]
    if c == "Q" and " " not in w and w in f and len(w) >= 4:
        return True
    # an entry of the same word under another lemma or stem (ps for pes, vetr for vietor,
    # nestastny for stastny): the entry's own forms make the form
    base = forms.strip_diacritics(lemma)
    if c in forms.CLASSES and c != "Q" and f in (forms.class_forms(w, c) | {w}):
        return w[:1] == base[:1] or base in w
    return False
tot = got = 0
missed = collections.defaultdict(list)
for lemma, fs in targets.items():
    for f in fs:
        tot += 1
        if caught(lemma, f):
            got += 1
        else:
            missed[lemma].append(f)
print("forms caught: %d of %d = %.1f %% (%d lemmas)" % (got, tot, 100.0 * got / tot, len(targets)))
if "--list" in sys.argv:
    for lemma, fs in sorted(missed.items(), key=lambda t: -len(t[1])):
        print("%-14s %3d/%3d missed: %s" % (lemma, len(fs), len(targets[lemma]), " ".join(sorted(fs))))
