#!/usr/bin/env bash
# svg_matches_png.sh RSVG_CONVERT COMPARE THEME_DIR SIZE...
# Renders the theme's SVG icon at each size and compares it with the PNG icon of that size:
# they may differ only where the rounded corners are smoothed.
set -euo pipefail
rsvg_convert=$1 compare=$2 theme=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for size in "$@"; do
  "$rsvg_convert" -w "$size" -h "$size" "$theme/scalable/apps/quorvane.svg" -o "$work/svg.png"
  # compare writes the difference as "76.4 (0.0012)", normalised in brackets, and ends with 1
  # when the images differ at all.
  measured=$("$compare" -metric RMSE "$work/svg.png" "$theme/${size}x${size}/apps/quorvane.png" \
             null: 2>&1 || true)
  difference=$(sed -n 's/.*(\(.*\)).*/\1/p' <<<"$measured")
  if awk -v d="$difference" 'BEGIN { exit !(d != "" && d < 0.005) }'; then
    echo "${size} px: SVG and PNG differ by $difference"
  else
    echo "${size} px: SVG and PNG differ by more than the smoothed corners: $measured" >&2
    status=1
  fi
done
exit $status
