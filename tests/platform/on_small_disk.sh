#!/usr/bin/env bash
# Runs a Windows test program under Wine with QUORVANE_SMALL_DISK naming a folder on a file
# system of 4 MiB of its own, as Wine names it (Z: is this machine's root). Only root can mount
# one; for anyone else the variable is left unset, and the test says why it skips.
# Usage: on_small_disk.sh COMMAND...
set -euo pipefail
folder=$(mktemp -d)
mounted=false
cleanup() {
  if $mounted; then umount "$folder"; fi
  rmdir "$folder"
}
trap cleanup EXIT
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=4m,nosuid,nodev tmpfs "$folder"; then
  mounted=true
  export QUORVANE_SMALL_DISK="Z:$folder"
fi
"$@"
