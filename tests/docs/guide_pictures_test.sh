#!/usr/bin/env bash
# Every picture the user guide links is made by the screenshot program, and the copy kept beside the
# guide exists.
#
#   guide_pictures_test.sh SCREENSHOT_PROGRAM SOURCE_FOLDER
set -euo pipefail
program=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

QT_QPA_PLATFORM=offscreen "$program" "$work" "$source/data" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
links=$(grep -o '](images/[^)]*)' "$source/docs/guide.md" | sed 's/^](images\///; s/)$//' | sort -u)
[ -n "$links" ] || { echo "the guide links no pictures" >&2; exit 1; }
missing=0
for name in $links; do
  if [ ! -s "$work/$name" ]; then
    echo "the screenshot program does not make $name" >&2
    missing=1
  fi
  if [ ! -s "$source/docs/images/$name" ]; then
    echo "docs/images/$name is missing (run tools/make_screenshots.sh)" >&2
    missing=1
  fi
done
exit $missing
