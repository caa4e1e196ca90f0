#!/usr/bin/env bash
# Times the inputs that once made the engine quadratic or let it run away (Align All, a
# backtracking regular expression, Batch Replace with many key lengths), and shows what the
# results too large to hold cost: time, peak memory and the message. One run each, in ms,
# reading and writing included: the wall-clock time and the processor time (user and system,
# over all threads), which other work on the machine disturbs less. Every run is held to 3 GB
# of address space and 300 s, so a runaway ends in a failure here instead of taking the machine.
# BATCH=path/to/strandloom-batch times another build (the one before a change, say).
source "$(dirname "$0")/lib.sh"
batch=${BATCH:-$batch}
python3 - "$work" <<'PY'
import random, sys
d = sys.argv[1]
rng = random.Random(11)
with open(f"{d}/commas.txt", "w") as f:
    f.write("," * 160000 + "\n")
    f.write("a,b\n" * 160000)
open(f"{d}/blanks.txt", "w").write(" " * 128000 + "\n")
open(f"{d}/regex.txt", "w").write(("a" * 20 + "!\n") * 20000)
# About 60 MB: 1M lines of words from a small alphabet, so that keys match in part often.
letters = "abcde"
with open(f"{d}/60M.txt", "w") as f:
    for _ in range(1000000):
        f.write(" ".join("".join(rng.choice(letters) for _ in range(rng.randrange(2, 9)))
                         for _ in range(10)) + "\n")
def key(n):
    return "".join(rng.choice(letters) for _ in range(n))
with open(f"{d}/keys-lengths.txt", "w") as f:
    for n in range(2, 42):
        f.write(f"{key(n)}=K{n}\n")
with open(f"{d}/keys-one.txt", "w") as f:
    for n in range(2, 42):
        f.write(f"{key(6)}=K{n}\n")
open(f"{d}/small.txt", "w").write("one\ntwo\n")
open(f"{d}/empty.txt", "w").write("")
with open(f"{d}/1M.txt", "w") as f:
    for i in range(1000000):
        f.write("line %d\n" % i)
open(f"{d}/1000.txt", "w").write("".join("merge %d\n" % i for i in range(1000)))
open(f"{d}/template.txt", "w").write("".join("t%d <:#0>\n" % i for i in range(200)))
PY

# Label, input file, then the runner's arguments. Prints the time, the peak memory, the exit
# status and the first line of the error output.
run() {
    local label=$1 file=$2; shift 2
    local s e
    s=$(date +%s%N)
    set +e
    (ulimit -v 3000000; timeout 300 /usr/bin/time -f '%M %U %S' -o "$work/rss" \
        "$batch" "$@" <"$work/$file" >/dev/null 2>"$work/err")
    local rc=$?
    set -e
    e=$(date +%s%N)
    local message
    message=$(grep -v -e '^Command ' -e '^[0-9]*$' "$work/err" | head -1 | cut -c1-90 || true)
    local rss cpu
    read -r rss cpu < <(tail -1 "$work/rss" 2>/dev/null | awk '{ printf "%d %d\n", $1 / 1024, ($2 + $3) * 1000 }') || true
    printf '%-54s %8s ms %8s ms cpu %6s MB  exit %-3s %s\n' "$label" "$(( (e - s) / 1000000 ))" \
        "${cpu:-?}" "${rss:-?}" "$rc" "$message"
}

run "alignall , (160,000 commas, then 160,000 lines a,b)" commas.txt alignall , true
run "alignall ' ' (one line of 128,000 blanks)" blanks.txt alignall " " true
run "deletelinesbyregex '^(a+)+\$' (20,000 lines)" regex.txt deletelinesbyregex false '^(a+)+$' false
run "batchreplace, 40 keys of lengths 2 to 41 (60 MB)" 60M.txt --source "$work/keys-lengths.txt" batchreplace 0 true false
run "batchreplace, 40 keys of length 6 (60 MB)" 60M.txt --source "$work/keys-one.txt" batchreplace 0 true false
run "indent 2147483647 (two lines)" small.txt indent 2147483647
run "indent 2147483647 (empty input)" empty.txt indent 2147483647
run "fixedindent 2147483647 (two lines)" small.txt fixedindent 2147483647
run "fixedtab 2147483647 (two lines)" small.txt fixedtab 2147483647
run "number, minimum digits 2147483647 (two lines)" small.txt number 1 1 false 0 "" "" 10 2147483647
run "merge 1 0 (1M lines, source of 1,000)" 1M.txt --source "$work/1000.txt" merge 1 0
run "expandtemplate 1 (200 template lines, 1M data lines)" template.txt --source "$work/1M.txt" expandtemplate 1
