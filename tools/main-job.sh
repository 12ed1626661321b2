#!/usr/bin/env bash
# Builds Kastrel and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKASTREL_TESTS=OFF -DKASTREL_BENCH=OFF
cmake --build build -j "$(nproc)" --target kastrel
build/app/kastrel
