#!/usr/bin/env bash
# Makes the pictures of the user guide (docs/images/*.png) with the screenshot program: the program's
# windows offscreen, with the shipped example designs. Run it after a change the pictures show.
#
#   tools/make_screenshots.sh [BUILD_FOLDER]     (default build/test, configured with the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
cmake --build "$build" --target screenshots -j2
QT_QPA_PLATFORM=offscreen "$build/tools/screenshots/screenshots" docs/images data
