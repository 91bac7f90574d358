#!/usr/bin/env bash
# windres_test.sh WINDRES MINGW_INCLUDE RESOURCE_SCRIPT VERSION
# Compiles the resource script, reads the compiled resources back as a script, and checks that
# they hold the 32 by 32, 16-colour icon and the French version information.
set -euo pipefail
windres=$1 include=$2 script=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$windres" --preprocessor=cpp --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED \
  --preprocessor-arg=-D_WIN32 -I "$include" "$script" -O res -o "$work/quorvane.res"
"$windres" -i "$work/quorvane.res" -O rc -o "$work/compiled.rc"

commas=${version//./, }
expected=(
  'LANGUAGE 12, 1'                                     # French (France), 1036
  '1 3 /* RT_ICON */'
  '0x28L      , 0x20L      , 0x40L      , 0x40001L'   # 32 by 32 pixels, 4 bits a pixel
  '"IDI_ICON1" 14 /* RT_GROUP_ICON */'
  "FILEVERSION $commas"
  "PRODUCTVERSION $commas"
  'BLOCK "040C04E4"'
  "VALUE \"CompanyName\", L\"L'\\351quipe Quorvane\""   # é read as UTF-8, not as two letters
  'VALUE "FileDescription", "trouver les nombres premiers"'
  "VALUE \"FileVersion\", \"$version\""
  "VALUE \"LegalCopyright\", L\"Copyright \\251 2026 l'\\351quipe Quorvane\""
  'VALUE "ProductName", "Quorvane"'
  "VALUE \"ProductVersion\", \"$version\""
  'VALUE "Translation", 0x40c, 1252'
)
status=0
for line in "${expected[@]}"; do
  if ! grep -qF -- "$line" "$work/compiled.rc"; then
    echo "missing from the compiled resources: $line" >&2
    status=1
  fi
done
if [ $status -ne 0 ]; then
  grep -v '^  0x' "$work/compiled.rc" >&2
fi
exit $status
