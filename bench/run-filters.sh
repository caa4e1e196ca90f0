#!/usr/bin/env bash
# Times the duplicate filters, replace, a regular-expression deletion and batch replace through
# strandloom-batch, beside awk, sed and grep on the same files. Best of three, in ms, reading
# and writing included.
source "$(dirname "$0")/lib.sh"
python3 - "$work" <<'PY'
import random, sys
d = sys.argv[1]
rng = random.Random(7)
words = ["alpha", "Bravo", "charlie", "Delta", "echo", "foxtrot", "Golf", "hotel"]
# 1M lines drawn from 50k distinct ones: many repeats.
distinct = [" ".join(rng.choice(words) for _ in range(6)) + " %05d" % i for i in range(50000)]
with open(f"{d}/repeats.txt", "w") as f:
    for _ in range(1000000):
        f.write(rng.choice(distinct) + "\n")
with open(f"{d}/100k.txt", "w") as f:
    for i in range(100000):
        f.write(" ".join(rng.choice(words) + str(rng.randrange(2000)) for _ in range(6)) + "\n")
with open(f"{d}/table.txt", "w") as f:
    for i in range(1000):
        f.write("%s%d=%s\n" % (words[i % 8], i, "X%d" % i))
PY

show() { printf '%-52s %6s ms\n' "$1" "$2"; }

r="$work/repeats.txt"
show "strandloom-batch delete (reading and writing only)" "$(best "$batch" --in "$r" delete)"
for op in nodupes keepunique keepmultiples keepallmultiples; do
    show "strandloom-batch $op true (1M lines, 50k distinct)" "$(best "$batch" --in "$r" "$op" true)"
done
show "awk '!seen[\$0]++'" "$(best awk '!seen[$0]++' "$r")"
show "strandloom-batch replace echo ECHO true (1M lines)" "$(best "$batch" --in "$r" replace echo ECHO true)"
show "strandloom-batch replace echo ECHO false (1M lines)" "$(best "$batch" --in "$r" replace echo ECHO false)"
show "sed 's/echo/ECHO/g'" "$(best sed 's/echo/ECHO/g' "$r")"
show "strandloom-batch deletelinesbyregex 'Golf.*hotel' (1M)" "$(best "$batch" --in "$r" deletelinesbyregex false 'Golf.*hotel' false)"
# Through a pipe: GNU grep stops early when it writes straight to /dev/null.
show "grep -v -E 'Golf.*hotel'" "$(best sh -c "grep -v -E 'Golf.*hotel' '$r' | cat")"
show "strandloom-batch batchreplace, 1000 entries (100k lines)" "$(best "$batch" --in "$work/100k.txt" --source "$work/table.txt" batchreplace 0 true true)"
