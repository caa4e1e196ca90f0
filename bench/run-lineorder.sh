#!/usr/bin/env bash
# Benchmarks the line-order operations: through the engine (bench_lineorder), then through
# strandloom-batch on files of 100k and 1M lines beside GNU sort -f and tac.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target bench_lineorder strandloom-batch >/dev/null
echo "== engine =="
build/bench/bench_lineorder

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import random, sys
words = ["alpha", "Bravo", "charlie", "Delta", "echo", "foxtrot", "Golf", "hotel",
         "India", "juliet", "kilo", "\u00e9cole"]
rng = random.Random(42)
for n, name in ((100_000, "100k"), (1_000_000, "1M")):
    with open(f"{sys.argv[1]}/{name}.txt", "w", encoding="utf-8", newline="\n") as f:
        for i in range(n):
            line = ""
            while len(line) < 60:
                line += rng.choice(words) + (" " if rng.randrange(10) else "  ")
            f.write(("   " if i % 50 == 0 else line) + "\n")
PY

t() { # best of three, in milliseconds
    local best=""
    for _ in 1 2 3; do
        local s e
        s=$(date +%s%N); "$@" >/dev/null; e=$(date +%s%N)
        local ms=$(( (e - s) / 1000000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best"
}

echo "== strandloom-batch on files (ms, best of 3, includes reading and writing) =="
printf '%-22s %10s %10s %7s\n' command 100k 1M ratio
for op in sort reverse compact delete; do
    a=$(t build/src/batch/strandloom-batch --in "$work/100k.txt" "$op")
    b=$(t build/src/batch/strandloom-batch --in "$work/1M.txt" "$op")
    printf '%-22s %10s %10s %7s\n' "strandloom-batch $op" "$a" "$b" "$(awk "BEGIN{printf \"%.1f\", $b/($a>0?$a:1)}")"
done
for cmd in "sort -f" "tac"; do
    a=$(t $cmd "$work/100k.txt")
    b=$(t $cmd "$work/1M.txt")
    printf '%-22s %10s %10s %7s\n' "$cmd" "$a" "$b" "$(awk "BEGIN{printf \"%.1f\", $b/($a>0?$a:1)}")"
done
