#!/bin/sh
# make bench: runs every benchmark of the build folder given (default: build) and prints each figure
# against its budget. The whole-program figures need Debian's python3 with pyte.
BUILD=${1:-build}
HERE=$(dirname "$0")
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
exec "$PYTHON" "$HERE/report.py" "$BUILD"
