#!/usr/bin/env bash
# program_only_test.sh SOURCE_DIR
# The configuration that scripts/run builds asks for neither GoogleTest nor Google Benchmark, so
# a machine without them builds the program.
set -euo pipefail
root=$1
source "$root/scripts/setup.sh"
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
cmake -S "$root" -B "$build" -G Ninja "${QUORVANE_PROGRAM_ONLY[@]}" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
echo "configured with ${QUORVANE_PROGRAM_ONLY[*]}, GoogleTest and Google Benchmark out of reach"
