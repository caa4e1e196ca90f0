#!/usr/bin/env bash
# Times text operations through strandloom-batch on inputs that expose a cost per character or
# per line: a line of 1M characters cut at 500k commas, 1M lines joined into one, a line of 1M
# blanks reduced to one, and the whole-document edits on 1M lines. Best of three, in ms,
# reading and writing included; "delete" shows the cost of that I/O alone.
source "$(dirname "$0")/lib.sh"
python3 - "$work" <<'PY'
import sys
d = sys.argv[1]
open(f"{d}/longline.txt", "w").write(",".join("abcdefghi"[i % 9] for i in range(500000)) + "\n")
open(f"{d}/blanks.txt", "w").write(" " * 1000000 + "\n")
with open(f"{d}/1M.txt", "w") as f:
    for i in range(1000000):
        f.write("%08d The quick  brown FOX jumps over the lazy dog, again\n" % i)
PY


run() { # label, file, operation and arguments
    local label=$1 file=$2; shift 2
    printf '%-44s %6s ms\n' "$label" "$(best "$batch" --in "$work/$file" "$@")"
}

run "parse ',' on one line of 1M characters" longline.txt parse , 0
run "singlechar ' ' on a line of 1M blanks" blanks.txt singlechar " "
run "unparse ',' of 1M lines" 1M.txt unparse ,
run "delete 1M lines (reading and writing only)" 1M.txt delete
for op in trim mixedcase uppercase doubletab; do
    run "$op on 1M lines" 1M.txt "$op"
done
run "prefix on 1M lines" 1M.txt prefix "> "
run "deletefol ',' 1 on 1M lines" 1M.txt deletefol , 1 false
run "rotate ',' 1 on 1M lines" 1M.txt rotate , 1 false
run "unparse2 ',' on 1M lines" 1M.txt unparse2 ,
run "singlechar ' ' on 1M lines" 1M.txt singlechar " "
# Operations with a second list of 1M lines (--source).
cp "$work/1M.txt" "$work/merge.txt"
printf ', \n' > "$work/delimiters.txt"
runs() { # label, source file, operation and arguments
    local label=$1 source=$2; shift 2
    printf '%-44s %6s ms\n' "$label" \
        "$(best "$batch" --in "$work/1M.txt" --source "$work/$source" --source-out "$work/out.txt" "$@")"
}
runs "merge 0 0 (alternating) with 1M lines" merge.txt merge 0 0
runs "merge 4 0 (overlay) with 1M lines" merge.txt merge 4 0
runs "piggyback with 1M lines" merge.txt piggyback
runs "inserttoken 1 ',' with 1M new tokens" merge.txt inserttoken 1 , true
runs "isolatetoken 1 ','" merge.txt isolatetoken 1 , true
runs "cuttoken 1 ','" merge.txt cuttoken 1 , true
runs "deletetoken 1 ','" merge.txt deletetoken 1 , true
runs "substring 2 (isolate) 10..30" merge.txt substring 2 10 30
runs "substring 1 (paste over) with 1M lines" merge.txt substring 1 1 8
runs "unparseex blocks of 3" delimiters.txt unparseex true 3 "'" "'"
