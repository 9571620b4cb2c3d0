#!/usr/bin/env bash
# Writes the example designs of data/examples/ with the program's own command line: each built-in
# example as its JSON form, then converted from that JSON into a design file; and the built-in yarn
# designs of data/examples/yarn/.
#   tools/make_examples.sh [path/to/warpcraft]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/src/app/warpcraft}
for name in locknit sharkskin laidin powernet imageyarn rainbowyarn; do
  "$bin" --example "$name" -o "data/examples/$name.json"
  "$bin" --convert "data/examples/$name.json" "data/examples/$name.trc"
done
mkdir -p data/examples/yarn
for name in plain melange rainbow dyed; do
  "$bin" --yarn-example "$name" -o "data/examples/yarn/$name.yan"
done
