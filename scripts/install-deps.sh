#!/bin/sh
# Installs the Debian packages that are missing for what is asked: run (building the programs), test
# (and every test), deb (building the Debian package), lint (and checking the package), web (the browser
# edition: emscripten, the console fonts its glyphs come from, and its test in Chromium). Default: test.
set -e
run="cmake g++ make pkg-config libncurses-dev"
e2e="python3 python3-pexpect python3-pyte libfaketime"
test="$run libgtest-dev libgmock-dev libbenchmark-dev $e2e tmux valgrind"
case "${1:-test}" in
run) packages="$run" ;;
test) packages="$test" ;;
deb) packages="$run dpkg-dev file" ;;
lint) packages="$run dpkg-dev file lintian man-db $e2e" ;;
web) packages="$test emscripten nodejs console-setup-linux console-data chromium python3-websocket" ;;
*) echo "usage: sh scripts/install-deps.sh [run|test|deb|lint|web]" >&2; exit 2 ;;
esac
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
