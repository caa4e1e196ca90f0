# Shared by the benchmark scripts: build the batch runner, a scratch folder, and timing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# BENCH_BATCH=PATH times another build of the runner (an older one, to compare, or one copied
# aside while build/ is rebuilt); ours is built first only when it is not given.
[ -n "${BENCH_BATCH:-}" ] || cmake --build build -j2 --target strandloom-batch >/dev/null
batch=${BENCH_BATCH:-build/src/batch/strandloom-batch}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The best of three runs of a command, in milliseconds.
best() {
    local b=""
    for _ in 1 2 3; do
        local s e
        s=$(date +%s%N); "$@" >/dev/null; e=$(date +%s%N)
        local ms=$(( (e - s) / 1000000 ))
        if [ -z "$b" ] || [ "$ms" -lt "$b" ]; then b=$ms; fi
    done
    echo "$b"
}
