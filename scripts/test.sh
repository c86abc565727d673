#!/bin/sh
# Builds TAXELIA-22 and runs every test: once in a normal build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer. The benchmarks are built once, in the normal
# build: timing them under the sanitizers would say nothing.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
for variant in build:OFF:ON build-asan:ON:OFF; do
  dir=${variant%%:*}
  rest=${variant#*:}
  sanitize=${rest%%:*}
  benchmarks=${rest##*:}
  cmake -S . -B "$dir" -DTAXELIA_SANITIZE="$sanitize" -DTAXELIA_BENCHMARKS="$benchmarks" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
done
echo "all tests passed"
