#!/usr/bin/env python3
"""The dictionary and its six answer files as one list of entries, for authors who move or insert them.

The dictionary (slovicka) and the answer files (slova001-003 for Dufo, plova001-003 for the patient) run
parallel: line n of each belongs to entry n. Moving an entry by hand means moving seven lines in seven
files; here an entry is one block, and blocks can be moved, inserted or deleted freely:

    = word|CLASS
    1 answer in slova001
    2 answer in slova002
    3 answer in slova003
    p1 answer in plova001
    p2 answer in plova002
    p3 answer in plova003

usage:
  entries.py dump ZASOBA [FROM [TO]]    the entries FROM..TO (1-based, inclusive) to standard output
  entries.py load BLOCKS ZASOBA         write the seven files of ZASOBA from BLOCKS (- for stdin)
ZASOBA is a folder holding the .txt sources (data/zasoba). Nothing is written unless every block is
whole; the files are replaced only after all seven are written aside."""
import os
import sys

FILES = ["slovicka", "slova001", "slova002", "slova003", "plova001", "plova002", "plova003"]
TAGS = ["=", "1", "2", "3", "p1", "p2", "p3"]


def read_lines(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [line[:-1] if line.endswith("\r") else line for line in lines]


def dump(zasoba, first, last):
    columns = [read_lines(os.path.join(zasoba, name + ".txt")) for name in FILES]
    count = len(columns[0])
    for name, column in zip(FILES, columns):
        if len(column) != count:
            sys.exit(f"{name}.txt has {len(column)} lines, slovicka.txt {count}: not parallel")
    out = sys.stdout
    for n in range(max(first, 1), min(last, count) + 1):
        for tag, column in zip(TAGS, columns):
            out.write(f"{tag} {column[n - 1]}\n")
        out.write("\n")


def parse(text):
    entries, current, problems = [], None, []
    for number, raw in enumerate(text.split("\n"), 1):
        line = raw[:-1] if raw.endswith("\r") else raw
        if line.strip() == "" and (current is None or len(current) == len(TAGS)):
            continue
        tag, _, rest = line.partition(" ")
        if tag == "=":
            if current is not None and len(current) != len(TAGS):
                problems.append(f"line {number}: the entry before is missing {TAGS[len(current)]}")
            current = [rest]
            entries.append(current)
        elif current is not None and len(current) < len(TAGS) and tag == TAGS[len(current)]:
            current.append(rest)
        else:
            want = TAGS[len(current)] if current is not None and len(current) < len(TAGS) else "="
            problems.append(f"line {number}: expected a line beginning with \"{want} \": {line[:60]}")
    if current is not None and len(current) != len(TAGS):
        problems.append(f"the last entry is missing {TAGS[len(current)]}")
    return entries, problems


def load(source, zasoba):
    text = sys.stdin.read() if source == "-" else open(source, encoding="utf-8").read()
    entries, problems = parse(text)
    if problems:
        sys.exit("\n".join(problems[:20]) + "\nnothing written")
    temporary = []
    for column, name in enumerate(FILES):
        path = os.path.join(zasoba, name + ".txt")
        aside = path + ".new"
        with open(aside, "w", encoding="utf-8", newline="") as f:
            f.write("".join(entry[column] + "\n" for entry in entries))
        temporary.append((aside, path))
    for aside, path in temporary:
        os.replace(aside, path)
    print(f"{len(entries)} entries written to {zasoba}", file=sys.stderr)


def main(argv):
    if len(argv) >= 2 and argv[0] == "dump":
        first = int(argv[2]) if len(argv) > 2 else 1
        last = int(argv[3]) if len(argv) > 3 else 10**9
        dump(argv[1], first, last)
    elif len(argv) == 3 and argv[0] == "load":
        load(argv[1], argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
