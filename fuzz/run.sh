#!/usr/bin/env bash
# Builds the engine fuzzer with clang (libFuzzer, address and undefined-behaviour sanitizers)
# and runs it for the given number of seconds (default 60). Crashes land in fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz
mkdir -p "$out" fuzz/artifacts fuzz/corpus
if [ ! -x "$out/fuzz_engine" ] || [ -n "$(find src/support src/engine fuzz -newer "$out/fuzz_engine" -name '*.cpp' -o -newer "$out/fuzz_engine" -name '*.h' | head -1)" ]; then
    clang++ -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -Isrc $(pkg-config --cflags Qt6Core) \
        fuzz/fuzz_engine.cpp src/support/*.cpp src/engine/*.cpp \
        $(pkg-config --libs Qt6Core) -o "$out/fuzz_engine"
fi
QT_QPA_PLATFORM=offscreen "$out/fuzz_engine" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -artifact_prefix=fuzz/artifacts/ fuzz/corpus
