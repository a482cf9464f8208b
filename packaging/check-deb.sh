#!/bin/sh
# Checks a built brondel .deb: what it installs where, what it depends on, what lintian says, and that
# its commands, unpacked into a temporary root, lay out a user's program directory and run a visit.
# usage: sh packaging/check-deb.sh build/brondel_VERSION_ARCH.deb
set -eu
deb=${1:?usage: sh packaging/check-deb.sh PACKAGE.deb}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "check-deb: $*" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/games/brondel ./usr/games/brondel-setup ./usr/games/brondel-kredity ./usr/games/pdr \
    ./usr/lib/games/brondel/brondel ./usr/lib/games/brondel/setup ./usr/lib/games/brondel/kredity \
    ./usr/lib/games/brondel/ticho ./usr/lib/games/brondel/plugins/tajnicka \
    ./usr/share/games/brondel/zasoba/slovicka.pdr ./usr/share/games/brondel/keybs/ibm.key \
    ./usr/share/games/brondel/plugins/data/tajnicka/tajnicka.pdr ./usr/share/games/brondel/INFO/BRONDEL.TXT \
    ./usr/share/man/man6/brondel.6.gz ./usr/share/man/man6/brondel-setup.6.gz \
    ./usr/share/man/man6/brondel-kredity.6.gz ./usr/share/man/man1/pdr.1.gz \
    ./usr/share/applications/brondel.desktop ./usr/share/icons/hicolor/scalable/apps/brondel.svg \
    ./usr/share/doc/brondel/copyright ./usr/share/doc/brondel/changelog.gz ./usr/share/doc/brondel/BRONDEL.TXT; do
  echo "$contents" | grep -qx "$path" || fail "$deb lacks $path"
done
# nothing of the settings, the log or the printer: those are the users' own
stray=$(echo "$contents" | grep -E 'brondel\.cfg|0brondel\.pfg|zaznamy|lpt1|_test|bench|fuzz' || true)
[ -z "$stray" ] || fail "$deb holds files that do not belong to it: $stray"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "$depends" | grep -q 'libc6' || fail "Depends lacks libc6"
echo "$depends" | grep -qE 'libtinfo6|libncursesw6' || fail "Depends lacks ncurses"
echo "$depends" | grep -qiE 'gtest|gmock|benchmark|python' && fail "Depends names a test tool: $depends"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section is not games"

lintian --fail-on error --tag-display-limit 0 "$deb"

python=/usr/bin/python3
[ -x "$python" ] || python=python3
BRONDEL_DEB=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb") PYTHONPATH="$here/../tests/e2e" \
  "$python" "$here/../tests/e2e/test_installed.py"
