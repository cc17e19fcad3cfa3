#!/usr/bin/env bash
# Installs what the build and the tests need (Debian packages, when missing), configures,
# builds and runs every test. Usage: ./test.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts/packages.sh
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
cd "$build_dir"
ctest --output-on-failure -j "$(nproc)" "$@"
