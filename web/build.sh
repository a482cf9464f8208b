#!/bin/sh
# Builds the browser edition with Debian's emscripten: BUILD is the native build, whose program
# directory (BUILD/stage) gives the edition its data set; WEB_BUILD is the emscripten build folder. The
# edition is assembled in BUILD/web, a folder of static files.
set -e
BUILD=${1:-build}
WEB_BUILD=${2:-$BUILD-web}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$BUILD"
BUILD=$(cd "$BUILD" && pwd)
if [ ! -x "$BUILD/stage/pdr" ]; then
    echo "no program directory in $BUILD/stage: build the native programs first (make build)" >&2
    exit 1
fi
# emscripten's optimizer runs on Node and needs Debian's node modules, also under a Node of another origin
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ ! -f "$WEB_BUILD/CMakeCache.txt" ]; then
    emcmake cmake -S "$SOURCE" -B "$WEB_BUILD" -DCMAKE_BUILD_TYPE=Release -DBRONDEL_TESTS=OFF \
        -DBRONDEL_BENCH=OFF -DBRONDEL_CHECK_DATA=OFF -DBRONDEL_WEB_STAGE="$BUILD/stage" \
        -DBRONDEL_WEB_OUT="$BUILD/web"
fi
cmake --build "$WEB_BUILD" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"
