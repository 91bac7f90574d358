# Shared by scripts/run and scripts/test: installs the Debian packages that are missing,
# then configures and builds Quorvane in an incremental build folder. Sourced, not run.

QUORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What the build, the program and every test need, by Debian package name.
QUORVANE_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick
  dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi
  pandoc unrtf libreoffice-writer-nogui
  fonts-dejavu-core fonts-liberation2
)

quorvane_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

quorvane_install_missing() {
  local missing=() pkg
  for pkg in "${QUORVANE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  quorvane_as_root apt-get update -qq
  quorvane_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# quorvane_build BUILD_DIR [cmake options...]
quorvane_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$QUORVANE_ROOT" -B "$dir" -G Ninja "$@" || return 1
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}
