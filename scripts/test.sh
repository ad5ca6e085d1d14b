#!/usr/bin/env bash
# Builds everything and runs every test and every benchmark once, then the library tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
# Every benchmark once at its smallest size (a few minutes): one that reports an error fails.
# The ones on X11 start an Xvfb of their own (the typing run: 24 contacts into the real program).
bash scripts/bench_once.sh build/quorva_bench build/quorva_bench_x11 build/quorva_bench_typing_x11

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVA_SANITIZE=ON -DQUORVA_GUI=OFF -DQUORVA_BENCH=OFF
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
echo "All tests passed."
