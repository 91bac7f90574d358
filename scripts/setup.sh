# Shared by scripts/run, scripts/test and scripts/package: the Debian packages each needs,
# installing those that are missing, and an incremental build. Sourced, not run.

QUORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running Quorvane need, by Debian package name.
QUORVANE_RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n
  libprimesieve-dev libxcb1-dev
  fonts-dejavu-core fonts-liberation2
)

# What making the Debian package adds: dpkg-shlibdeps, and file, with which CPack finds the
# programs whose libraries it lists.
QUORVANE_PACKAGE_PACKAGES=(dpkg-dev file)

# What only the tests and the benchmarks add.
QUORVANE_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool xclip x11-utils x11-xserver-utils imagemagick librsvg2-bin
  dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi
  orca speech-dispatcher locales
  pandoc unrtf libreoffice-writer-nogui
  primesieve-bin
  bindfs e2fsprogs
  lintian desktop-file-utils appstream
  binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
)

quorvane_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# quorvane_missing PACKAGE...: prints those of the packages that are not installed.
quorvane_missing() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
  done
}

# quorvane_install_missing PACKAGE...
quorvane_install_missing() {
  local missing
  mapfile -t missing < <(quorvane_missing "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  quorvane_as_root apt-get update -qq
  quorvane_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# quorvane_build BUILD_DIR [cmake options of the first configuration...]
quorvane_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$QUORVANE_ROOT" -B "$dir" -G Ninja "$@" || return 1
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}

# The program alone, without the tests and benchmarks or what they need.
QUORVANE_PROGRAM_ONLY=(-DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF)
