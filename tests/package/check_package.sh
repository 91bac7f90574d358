#!/usr/bin/env bash
# The Debian package as a user meets it: made by scripts/package, checked by lintian (no
# errors), desktop-file-validate and appstreamcli, installed with apt-get, started from /usr/bin
# in a private X session until its window shows, and removed again. Runs as root or with sudo.
# Whatever fails, the package is removed and the session's processes are stopped.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/setup.sh"

step() { echo "== $*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }
# Waits for another apt or dpkg run on this machine instead of failing on its lock.
apt_get() { quorvane_as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }
installed() { dpkg-query -W -f='${Status}' quorvane 2>/dev/null | grep -q 'install ok installed'; }

work=$(mktemp -d)
cleanup() {
  if installed; then apt_get purge -y -qq quorvane >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

step "building the package"
deb=$("$root/scripts/package" | tail -1)
[ -f "$deb" ] || fail "scripts/package made no package"
echo "$deb"
[[ $(basename "$deb") == "quorvane_${QUORVANE_TEST_VERSION:-1.0.0}_amd64.deb" ]] ||
  fail "unexpected package name $(basename "$deb")"

step "built again, the same bytes"
cp "$deb" "$work/first.deb"
sleep 1   # a time stamp left free would differ
"$root/scripts/package" >/dev/null
cmp "$work/first.deb" "$deb" || fail "two builds of one commit differ"

step "lintian"
lintian --fail-on error "$deb"

step "what the package holds"
dpkg-deb -x "$deb" "$work/tree"
desktop-file-validate "$work"/tree/usr/share/applications/*.desktop
appstreamcli validate --no-net "$work"/tree/usr/share/metainfo/*.metainfo.xml
for icon in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
  [ -s "$work/tree/usr/share/icons/hicolor/$icon/apps/quorvane.png" ] || fail "no $icon icon"
done
[ -s "$work/tree/usr/share/icons/hicolor/scalable/apps/quorvane.svg" ] || fail "no SVG icon"
for page in man/man1 man/fr/man1; do
  [ -s "$work/tree/usr/share/$page/quorvane.1.gz" ] || fail "no manual page in $page"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in fonts-liberation2 libqt6widgets6 libstdc++6; do
  grep -qw -- "$needed" <<<"$depends" || fail "the package does not depend on $needed"
done

step "installing"
apt_get install -y -qq "$deb" >/dev/null
installed || fail "apt-get did not install the package"
[ -x /usr/bin/quorvane ] || fail "no /usr/bin/quorvane"

step "starting /usr/bin/quorvane"
/usr/bin/python3 "$root/tests/package/window_shows.py" /usr/bin/quorvane

step "removing"
apt_get purge -y -qq quorvane >/dev/null
! installed || fail "the package is still installed"
[ ! -e /usr/bin/quorvane ] || fail "/usr/bin/quorvane is left behind"
echo "package check passed"
