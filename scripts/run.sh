#!/bin/sh
# Builds TAXELIA-22 and starts it through its launcher on the office folder ./office/TAXEL22
# (created and laid out with the edition kit on first use). With --demo first, on the demo
# office ./demo/TAXEL22 instead, laid with twenty sample declarants on first use. Extra
# arguments go to the program.
set -e
cd "$(dirname "$0")/.."
office=office/TAXEL22
lay=install
if [ "$1" = "--demo" ]; then
  shift
  office=demo/TAXEL22
  lay=demo
fi
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target taxelia papelliq
if [ "$lay" = "demo" ] && [ ! -d "$office" ]; then
  # Laid aside and moved into place whole, so an interrupted laying is simply done again.
  build/taxelia demo "$office"
elif [ ! -e "$office/LIQTEXTO.DBF" ]; then
  build/taxelia install "$office"
fi
exec scripts/taxelia22 --data "$office" "$@"
