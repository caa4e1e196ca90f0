#!/usr/bin/env bash
# Builds a fuzzer with clang (libFuzzer, address and undefined-behaviour sanitizers) and runs it
# for the given number of seconds (default 60). Crashes land in fuzz/artifacts/.
#   fuzz/run.sh [SECONDS] [engine|linestore]
# engine: every operation of the catalogue; linestore: reading, writing and editing stored lines.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
target=${2:-engine}
out=build/fuzz
binary="$out/fuzz_$target"
mkdir -p "$out" fuzz/artifacts "fuzz/corpus-$target"
if [ ! -x "$binary" ] || [ -n "$(find src/support src/engine fuzz -newer "$binary" -name '*.cpp' -o -newer "$binary" -name '*.h' | head -1)" ]; then
    clang++ -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -Isrc $(pkg-config --cflags Qt6Core) \
        "fuzz/fuzz_$target.cpp" src/support/*.cpp src/engine/*.cpp \
        $(pkg-config --libs Qt6Core) -lpcre2-8 -o "$binary"
fi
QT_QPA_PLATFORM=offscreen "$binary" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -artifact_prefix=fuzz/artifacts/ "fuzz/corpus-$target"
