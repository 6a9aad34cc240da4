#!/usr/bin/env bash
# Rebuilds the chart generator and regenerates the five chart documents in data/,
# the solver table that the chart reading test compares against, and the previews
# in docs/charts/. The same sources give the same documents, byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build/charts/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVISCO_BENCH=OFF -DTARVISCO_TESTS=OFF >/dev/null
cmake --build "$build" --target tarvisco-chartgen
mkdir -p docs/charts
# One thread, low priority: the solve takes a couple of minutes.
export QT_QPA_PLATFORM=offscreen
nice -n 10 "$build/tools/chartgen/tarvisco-chartgen" \
  --data data --table tests/charts/chart-table.csv --previews docs/charts "$@"
