# Sourced by run.sh and test.sh: installs missing Debian packages, quietly.
pirolan_install() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What building the native program needs.
PIROLAN_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev pkg-config
  libxcb1-dev nlohmann-json3-dev libcurl4-openssl-dev ca-certificates fonts-liberation
  fonts-dejavu-core qt6-translations-l10n)

# What the tests need on top.
PIROLAN_TEST_PACKAGES=(libgtest-dev googletest libbenchmark-dev locales libc-l10n
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64 wine wine64
  xvfb xauth xdotool xclip x11-utils imagemagick firefox-esr chromium python3 openssl
  clang libclang-rt-14-dev clang-tidy clang-format cppcheck g++-multilib qemu-user)

# What building the Debian package and trying it as an installed program need
# (tests/package/run.sh).
PIROLAN_PACKAGE_PACKAGES=(dpkg-dev file desktop-file-utils appstream groff-base gzip passwd procps
  util-linux dbus-daemon at-spi2-core python3-pyatspi xvfb xauth xdotool x11-utils x11-xkb-utils
  imagemagick firefox-esr python3 locales fonts-liberation fonts-dejavu-core)

# The German locales, so the C library's error texts can be checked in German,
# in UTF-8 and in the 8-bit character set some users still run.
pirolan_german_locale() {
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' ||
    "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
  locale -a 2>/dev/null | grep -qi '^de_DE\.iso-\?8859-\?1$' ||
    "${sudo[@]}" localedef -i de_DE -f ISO-8859-1 de_DE.ISO-8859-1
}
