#!/usr/bin/env bash
# run_packages_test.sh SOURCE_DIR
# What `scripts/run` would install on machines that lack packages: its own list and nothing of
# the tests', and nothing at all once that list is in. A stand-in dpkg-query plays each machine.
set -euo pipefail
root=$1
source "$root/scripts/setup.sh"
status=0

duplicates=$(printf '%s\n' "${QUORVANE_RUN_PACKAGES[@]}" "${QUORVANE_PACKAGE_PACKAGES[@]}" \
               "${QUORVANE_TEST_PACKAGES[@]}" | sort | uniq -d | xargs)
if [ -n "$duplicates" ]; then
  echo "in more than one list: $duplicates" >&2
  status=1
fi

fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
# Called as: dpkg-query -W -f='${Status}' PACKAGE
cat > "$fake/dpkg-query" <<'FAKE'
#!/bin/sh
for installed in $INSTALLED; do
  [ "$installed" = "$3" ] && { printf 'install ok installed'; exit 0; }
done
echo "dpkg-query: no packages found matching $3" >&2
exit 1
FAKE
chmod +x "$fake/dpkg-query"

all_but_last_run_package=("${QUORVANE_RUN_PACKAGES[@]:0:${#QUORVANE_RUN_PACKAGES[@]}-1}")
# machine | packages it has | what scripts/run would install
cases=(
  "bare machine||${QUORVANE_RUN_PACKAGES[*]}"
  "test packages only|${QUORVANE_TEST_PACKAGES[*]} ${QUORVANE_PACKAGE_PACKAGES[*]}|${QUORVANE_RUN_PACKAGES[*]}"
  "one run package missing|${all_but_last_run_package[*]}|${QUORVANE_RUN_PACKAGES[-1]}"
  "run packages in|${QUORVANE_RUN_PACKAGES[*]}|nothing"
)
for case in "${cases[@]}"; do
  IFS='|' read -r machine installed expected <<<"$case"
  # No display either: the dry run must not need one.
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$fake:$PATH" INSTALLED="$installed" \
             "$root/scripts/run" --dry-run)
  echo "$machine: $output" | head -1
  if ! grep -qxF "Would install: $expected" <<<"$output"; then
    echo "$machine: expected \"Would install: $expected\"" >&2
    status=1
  fi
  if ! grep -q 'with: -DQUORVANE_TESTS=OFF -DQUORVANE_BENCH=OFF$' <<<"$output"; then
    echo "$machine: the program is not built alone: $output" >&2
    status=1
  fi
done
exit $status
