#!/bin/sh
# Installs the Debian packages the build and the tests need, when any is missing. With "web": also those
# of the browser edition (emscripten, the console fonts its glyphs come from) and of its browser test.
set -e
packages="cmake g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev
python3 python3-pexpect python3-pyte libfaketime tmux"
if [ "$1" = "web" ]; then
    packages="$packages emscripten nodejs console-setup-linux console-data chromium python3-websocket"
fi
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
