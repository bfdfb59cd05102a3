#!/usr/bin/env bash
# CI: builds the Debian package and starts the program from it as a user would after
# installing it, without installing anything on this machine. The package is unpacked with
# dpkg-deb -x into a temporary root that is then made read-only; the program is started from
# there headless (offscreen), as the unprivileged user nobody, whose HOME is a temporary folder.
#
# What the program shows is observed two ways:
#  - the packaged executable itself, started with TARVIK_EXIT_AFTER_START: it runs its whole
#    start-up, shows its window and ends. A message box is modal and nothing answers it
#    headless, so a box during start-up holds the program until the time-out: "started and
#    ended by itself" means no box appeared. What it wrote is read with sqlite3.
#  - test app/tst_layout (built with the tests) pointed at the unpacked root: the same layout
#    code in-process, where the vehicles page and the messages can be looked at.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package.sh
deb=$(ls build-deb/package/tarvik_*.deb)

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop
# the modules the program loads on first use, beside it
for module in network printing; do
  [ -f "$root/usr/lib/tarvik/$module.so" ] || { echo "check-package: $module.so is not beside the program" >&2; exit 1; }
done
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null
share=$root/usr/share/tarvik
(cd "$root" && find . -type f -print0 | sort -z | xargs -0 sha256sum) > "$work/root.sha256"
chmod -R a-w "$root"

fail() { echo "check-package: $*" >&2; exit 1; }
as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env env HOME="$home" "$@"; }
start() {
  local out
  out=$(as_user QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TARVIK_EXIT_AFTER_START=1 \
        timeout 120 "$root/usr/bin/tarvik" 2>"$work/stderr") \
    || { cat "$work/stderr" >&2; fail "the program did not start and end by itself (a message box?)"; }
  grep -q '^shown ' <<<"$out" || fail "the program never showed its window"
}
count() { sqlite3 -readonly "$1" "$2"; }

# the deadlines checked at every login, switched off by a user's entry of the same name
autostart=$root/etc/xdg/autostart/pl.tarvik.Tarvik-terminy.desktop
desktop-file-validate "$autostart"
grep -qx 'Exec=tarvik --check-deadlines' "$autostart" || fail "the autostart entry does not check the deadlines"
dpkg-deb -I "$deb" conffiles | grep -qx /etc/xdg/autostart/pl.tarvik.Tarvik-terminy.desktop \
  || fail "the autostart entry is not a configuration file of the package"

home=$work/home
mkdir "$home"
chown nobody:nogroup "$home"
data=$home/.local/share/tarvik/tarvik-2015-transport

as_user "$root/usr/bin/tarvik" --help | grep -q "Układ: zainstalowany" || fail "--help does not say the installed layout"
# the login check before the first start: nothing to read, nothing made
as_user timeout 60 "$root/usr/bin/tarvik" --check-deadlines || fail "--check-deadlines failed without a data folder"
[ ! -e "$data" ] || fail "--check-deadlines made the data folder"

# first start: the data folder is made and filled
start
[ -d "$data/Pobrane" ] || fail "no Pobrane in the data folder"
[ -z "$(ls -A "$data/Pobrane")" ] || fail "Pobrane is not empty"
for f in "$share"/*; do
  name=$(basename "$f")
  [ -f "$data/$name" ] || fail "$name missing from the data folder"
  [ "$(stat -c %U "$data/$name")" = nobody ] && as_user test -w "$data/$name" || fail "$name is not the user's to write"
done
[ "$(count "$data/ulvex.db" 'select count(*) from id')" = 1 ] || fail "the identifier counter was not seeded"
fleet=$(count "$share/auta.db" 'select count(*) from auta')
[ "$fleet" -gt 0 ] && [ "$(count "$data/auta.db" 'select count(*) from auta')" = "$fleet" ] || fail "no sample fleet"

# the user's changes, then a second start keeps them
as_user sqlite3 "$data/auta.db" "insert into auta (NRREJ, MARKA) values ('WX 12345', 'Jelcz')"
as_user touch "$data/Pobrane/umowa.pdf"
start
[ "$(count "$data/auta.db" "select count(*) from auta where NRREJ = 'WX 12345'")" = 1 ] || fail "the user's vehicle is gone"
[ "$(count "$data/auta.db" 'select count(*) from auta')" = $((fleet + 1)) ] || fail "the fleet changed"
[ -f "$data/Pobrane/umowa.pdf" ] || fail "the user's download is gone"

# nothing under the root changed
(cd "$root" && sha256sum --quiet -c "$work/root.sha256") || fail "files under the installation changed"
[ "$(cd "$root" && find . -type f | wc -l)" = "$(wc -l < "$work/root.sha256")" ] || fail "files appeared under the installation"

# in-process: the vehicles page shows the sample fleet, no message box
test_bin=build-asan/tests/test_app_tst_layout
if [ ! -x "$test_bin" ]; then
  cmake --build build-asan --target test_app_tst_layout >/dev/null
fi
home=$work/home2
mkdir "$home"
chown nobody:nogroup "$home"
as_user QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TARVIK_INSTALLED_ROOT="$root" ASAN_OPTIONS=detect_leaks=0 \
  "$PWD/$test_bin" firstInstalledStart laterStartKeepsUsersFiles >"$work/test.log" 2>&1 \
  || { cat "$work/test.log" >&2; fail "the in-process check against the package failed"; }

echo "check-package: $(basename "$deb") passed"
