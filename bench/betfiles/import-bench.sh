#!/usr/bin/env bash
# Whole-process timing and peak memory of `betcli import` on two generated
# files of about 20 MB: a standard 11-of-5 file of 1,000,000 "R5|" lines, and
# a 14-match pool file of the same size.
#
#   bench/betfiles/import-bench.sh [BETCLI]
#   bench/betfiles/import-bench.sh --files DIR   (only writes the two files into DIR)
#
# BETCLI defaults to build-bench/tools/betcli/betcli (see bench/README.md).
set -euo pipefail
cd "$(dirname "$0")/../.."
FILES_ONLY=
if [ "${1:-}" = "--files" ]; then
  FILES_ONLY=1
  WORK=${2:?usage: import-bench.sh --files DIR}
  mkdir -p "$WORK"
else
  BETCLI=${1:-build-bench/tools/betcli/betcli}
  [ -x "$BETCLI" ] || { echo "no betcli at $BETCLI (build with -DBETDESK_BENCH=ON)" >&2; exit 2; }
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/betfiles-bench.XXXXXX")
  trap 'rm -rf "$WORK"' EXIT
fi

python3 - "$WORK" <<'PY'
import random, sys
work = sys.argv[1]
rnd = random.Random(2009)
with open(f"{work}/dlc.txt", "w", newline="") as f:
    for _ in range(1_000_000):
        nums = sorted(rnd.sample(range(1, 12), 5))
        f.write("R5|" + " ".join(f"{n:02d}" for n in nums) + "\r\n")
size = 0
with open(f"{work}/pools.txt", "w", newline="") as f:
    target = 20_000_000
    while size < target:
        if rnd.random() < 0.8:   # a single: one result per match
            line = "".join(rnd.choice("310") for _ in range(14))
        else:                     # a multiple: two matches with a choice, dash-separated
            items = [rnd.choice("310") for _ in range(14)]
            for i in rnd.sample(range(14), 2):
                items[i] = rnd.choice(["31", "30", "10"])
            line = "-".join(items)
        f.write(line + "\r\n")
        size += len(line) + 2
PY
[ -z "$FILES_ONLY" ] || exit 0

run() {
  local name=$1; shift
  local bytes lines wall user sys rss
  bytes=$(stat -c %s "$WORK/$name")
  /usr/bin/time -v "$BETCLI" import "$@" "$WORK/$name" >"$WORK/out" 2>"$WORK/time"
  lines=$(wc -l <"$WORK/out")
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$WORK/time")
  user=$(sed -n 's/.*User time (seconds): //p' "$WORK/time")
  sys=$(sed -n 's/.*System time (seconds): //p' "$WORK/time")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$WORK/time")
  printf '%-10s %9d bytes %8d bets out  wall %s  cpu %ss user + %ss sys  peak RSS %d kB (%.2f x file)\n' \
    "$name" "$bytes" "$lines" "$wall" "$user" "$sys" "$rss" \
    "$(awk -v r="$rss" -v b="$bytes" 'BEGIN { print r * 1024 / b }')"
}

run dlc.txt --lottery 23009 --filter 1
run pools.txt --lottery 11 --filter 1
