#!/usr/bin/env bash
# The Debian package end to end: builds it with CPack, checks its contents and
# validates its desktop entry, metainfo and manual page, installs it with
# apt-get, lets an unprivileged user work with /usr/bin/pirolan on a virtual
# display (tests/package/installed.py), then removes it with apt-get and checks
# that nothing of it stays in /usr, also when a step before failed.
#   tests/package/run.sh [build dir]    (default build/package; as root)
# The build must be configured with -DCMAKE_INSTALL_PREFIX=/usr, where the
# program knows itself installed (test.sh hands over its native build, and
# CPack strips the program); a folder without a build gets a Release one.
set -euo pipefail
build=${1:-build/package}
cd "$(dirname "$0")/../.."
. tools/deps.sh
pirolan_install "${PIROLAN_BUILD_PACKAGES[@]}" "${PIROLAN_PACKAGE_PACKAGES[@]}"
pirolan_german_locale
[ "$(id -u)" -eq 0 ] || { echo "run as root: installs a package and adds a user"; exit 1; }
if dpkg-query -W -f='${Status}' pirolan 2>/dev/null | grep -q "ok installed"; then
  echo "pirolan is installed already; this test would remove it: apt-get remove pirolan first"
  exit 1
fi

user=pirolan-paket
work=$(mktemp -d /tmp/pirolan-package.XXXXXX)
chmod 755 "$work"
listing=$work/listing         # the package's paths
existing=$work/existing-paths  # those of them that were there before the install

fail() {
  echo "FAIL: $*"
  exit 1
}

drop_user() {
  id "$user" >/dev/null 2>&1 || return 0
  local pid
  # The run ends its own processes; these would be what a failure left behind.
  for pid in $(ps -u "$user" -o pid=); do kill -KILL "$pid" 2>/dev/null || true; done
  userdel --remove "$user" 2>/dev/null || true
}

# Whatever happened before: the package goes, and must take all its files.
finish() {
  local status=$? left=0 path
  set +e
  drop_user
  if dpkg-query -W -f='${Status}' pirolan 2>/dev/null | grep -q "ok installed"; then
    echo "apt-get remove pirolan"
    apt-get remove -y -qq pirolan >/dev/null
  fi
  if [ -s "$listing" ]; then
    while read -r path; do
      if [ -e "$path" ] || [ -L "$path" ]; then
        grep -qxF "$path" "$existing" || { echo "left in /usr after removal: $path"; left=1; }
      fi
    done <"$listing"
    [ $left -eq 0 ] && echo "ok   removed: nothing of the package is left in /usr"
  fi
  rm -rf "$work"
  [ $left -eq 0 ] || status=1
  exit $status
}
trap finish EXIT

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DPIROLAN_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX=/usr -DPIROLAN_TESTS=OFF >/dev/null
fi
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
[ "$prefix" = /usr ] || fail "$build installs to $prefix; the package needs -DCMAKE_INSTALL_PREFIX=/usr"
cmake --build "$build"
rm -f "$build"/pirolan_*.deb
(cd "$build" && cpack >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/pirolan_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb; made: $(ls "$build"/*.deb 2>/dev/null)"
dpkg-deb -I "$deb"
dpkg-deb -c "$deb"

# --- what the package holds -------------------------------------------------
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  [[ ", $depends" == *", $lib ("* ]] || fail "Depends lacks $lib: $depends"
done
dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | sed 's|/$||; /^$/d' >"$listing"
metainfo=/usr/share/metainfo/example.pirolan.pirolan.metainfo.xml
for path in /usr/bin/pirolan /usr/share/applications/pirolan.desktop "$metainfo" \
  /usr/share/man/man1/pirolan.1.gz; do
  grep -qxF "$path" "$listing" || fail "the package lacks $path"
done
for size in 16 24 32 48 64 72 96 128; do
  path=/usr/share/icons/hicolor/${size}x$size/apps/pirolan.png
  grep -qxF "$path" "$listing" || fail "the package lacks $path"
done
unexpected=$(grep -v -e '^/usr/bin' -e '^/usr/share/applications' -e '^/usr/share/icons' \
  -e '^/usr/share/metainfo' -e '^/usr/share/man' -e '^/usr/share$' -e '^/usr$' "$listing" || true)
[ -z "$unexpected" ] || fail "the package holds more: $unexpected"
echo "ok   contents, version $version, Depends from the binary"

# --- desktop entry, metainfo, manual page, as installed ---------------------
tree=$work/tree
dpkg-deb -x "$deb" "$tree"
# A build with debugging information gives a stripped program.
said=$(file -b "$tree/usr/bin/pirolan")
[[ "$said" == *", stripped"* ]] || fail "/usr/bin/pirolan is not stripped: $said"
said=$(desktop-file-validate "$tree/usr/share/applications/pirolan.desktop" 2>&1) ||
  fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate: $said"
# The id's domain is the reserved example domain until the project has one.
appstreamcli validate --no-net --strict --override=cid-maybe-not-rdns=pedantic \
  "$tree$metainfo" || fail "appstreamcli validate"
said=$(zcat "$tree/usr/share/man/man1/pirolan.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$said" ] || fail "the manual page: $said"
echo "ok   the program stripped; desktop entry, metainfo and manual page valid"

# --- installed, as a user would use it --------------------------------------
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
done <"$listing" >"$existing"
apt-get install -y -qq "./$deb" >/dev/null
[ -x /usr/bin/pirolan ] || fail "apt-get install left no /usr/bin/pirolan"

drop_user
useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
# The user cannot read the working tree (it may lie in root's home).
mkdir -p "$work/repo/tests/support" "$work/repo/res" "$work/run"
cp -r tests/e2e tests/package "$work/repo/tests/"
cp tests/support/local_site.py "$work/repo/tests/support/"
cp res/mainform.ui res/inputquery.ui "$work/repo/res/"
chmod -R a+rX "$work/repo"
chown "$user:" "$work/run"
# The user's own Xvfb puts its socket here; only root may make the folder as X wants it.
[ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
status=0
setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --init-groups --reset-env \
  env HOME="$work/run" LANG=de_DE.UTF-8 \
  dbus-run-session -- /usr/bin/python3 "$work/repo/tests/package/installed.py" \
  --home "$home" --work "$work/run" --shots "$work/run/shots" || status=$?
rm -rf "$build/screenshots"
cp -r "$work/run/shots" "$build/screenshots" 2>/dev/null &&
  echo "screenshots of the installed program in $build/screenshots/"
[ $status -eq 0 ] || fail "the installed program, run by $user"
for name in webseiten.txt prl.htm; do
  [ ! -e "/usr/bin/$name" ] || fail "/usr/bin/$name was written"
done
