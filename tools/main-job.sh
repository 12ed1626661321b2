#!/usr/bin/env bash
# Builds Kastrel and converts the bundled sample bank export to an MT940 statement in batch mode.
# The settings of this run live in build/main-job/, so a user's own settings are not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target kastrel

mkdir -p build/main-job
KASTREL_SETTINGS_DIR="$PWD/build/main-job/instellingen" build/app/kastrel \
    -e "sourcefile=$PWD/resources/samples/voorbeeld-ing.csv,targetfile=$PWD/build/main-job/voorbeeld.sta"
echo
cat build/main-job/voorbeeld.sta
