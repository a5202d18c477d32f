#!/usr/bin/env bash
# Draws docs/example-3d.png: three nested regions of docs/example-3d.dat, rendered by headless Chromium.
# Usage: scripts/render-example.sh [path/to/zregion]
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build/zregion}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" -q -a 0.1,0.25,0.5 --svg "$work/example-3d.svg" -o "$work/example-3d.json" docs/example-3d.dat
chromium --headless --disable-gpu --no-sandbox --disable-background-networking --disable-component-update \
  --disable-sync --no-first-run --hide-scrollbars --user-data-dir="$work/profile" \
  --force-device-scale-factor=2 --window-size=720,600 \
  --screenshot="$PWD/docs/example-3d.png" "file://$work/example-3d.svg"
