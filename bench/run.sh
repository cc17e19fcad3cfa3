#!/usr/bin/env bash
# Builds and runs the benchmarks (never part of ./test.sh). Extra arguments go to the
# benchmark program, e.g. bench/run.sh --benchmark_filter=Keyed
set -euo pipefail
cd "$(dirname "$0")/.."
. ./scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOL_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)" --target zol-bench
exec build/zol-bench "$@"
