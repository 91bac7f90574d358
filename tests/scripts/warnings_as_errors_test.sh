#!/usr/bin/env bash
# warnings_as_errors_test.sh SOURCE_DIR
# Warnings stop development builds, but not a release that a user or a packager builds, unless
# asked to: each configuration's compile lines hold -Werror or not.
set -euo pipefail
root=$1
source "$root/scripts/setup.sh"
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
status=0

# configuration options | whether warnings are errors
cases=(
  "|yes"
  "-DCMAKE_BUILD_TYPE=Debug|yes"
  "-DCMAKE_BUILD_TYPE=Release|no"
  "-DCMAKE_BUILD_TYPE=MinSizeRel|no"
  "-DCMAKE_BUILD_TYPE=Release -DQUORVANE_WARNINGS_AS_ERRORS=ON|yes"
  "-DCMAKE_BUILD_TYPE=Debug -DQUORVANE_WARNINGS_AS_ERRORS=OFF|no"
)
for case in "${cases[@]}"; do
  IFS='|' read -r options expected <<<"$case"
  rm -rf "${build:?}"/*
  # shellcheck disable=SC2086 # the options are words
  env -u CXXFLAGS cmake -S "$root" -B "$build" -G Ninja "${QUORVANE_PROGRAM_ONLY[@]}" $options >/dev/null
  if grep -qE -- '-Werror( |$)' "$build/build.ninja"; then actual=yes; else actual=no; fi
  echo "${options:-default}: warnings as errors: $actual"
  if [ "$actual" != "$expected" ]; then
    echo "${options:-default}: expected warnings as errors: $expected" >&2
    status=1
  fi
done
exit $status
