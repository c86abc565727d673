#!/bin/sh
# Builds TAXELIA-22 and starts it through its launcher on the office folder ./office/TAXEL22
# (created and laid out with the edition kit on first use). Extra arguments go to the program.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target taxelia papelliq
if [ ! -e office/TAXEL22/LIQTEXTO.DBF ]; then
  build/taxelia install office/TAXEL22
fi
exec scripts/taxelia22 --data office/TAXEL22 "$@"
