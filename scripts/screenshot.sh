#!/usr/bin/env bash
# Renders docs/window.png, the README's picture of the window, under the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target strandloom_screenshot >/dev/null
QT_QPA_PLATFORM=offscreen build/bench/strandloom_screenshot docs/window.png 2>/dev/null
echo "docs/window.png"
