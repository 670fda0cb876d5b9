#!/usr/bin/env bash
# Whole-process time and peak memory of `betcli count` over generated files
# of typical bet texts (1,000,000 lines each unless LINES says otherwise).
#
#   bench/engine/count_file.sh [BETCLI] [LINES]
#
# BETCLI defaults to build-bench/tools/betcli/betcli (a Release build with
# -DBETDESK_BENCH=ON). Every other line ends in CR LF, as files from other
# tools do.
set -euo pipefail
cd "$(dirname "$0")/../.."
BETCLI=${1:-build-bench/tools/betcli/betcli}
LINES=${2:-1000000}
[ -x "$BETCLI" ] || { echo "no betcli at $BETCLI" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# generate LOTTERY TEXT... : LINES lines cycling through the texts.
generate() {
  local lottery=$1
  shift
  printf '%s\n' "$@" >"$tmp/texts"
  awk -v n="$LINES" 'NR == FNR { t[++k] = $0; next }
    END { for (i = 0; i < n; i++) printf "%s%s\n", t[i % k + 1], (i % 2 ? "\r" : "") }' \
    "$tmp/texts" /dev/null >"$tmp/bets-$lottery"
}

generate 41 'SPF|91214001=3/1,91214002=0,91214003=3/1/0,91214004=1,91214005=3/0,91214006=1|2*1' \
  'SPF|91214001=3/1,91214002=0/1,91214003=3/1/0,91214004=1|4*11' \
  'CBF|91214001=1:0/2:1$91214002=0:0/1:1,91214003=2:0,91214004=3:1/胜其它|3*1'
generate 23009 'R5|01 02 03 04 05 06 07 08' 'R2|01 02 03' 'Q3|01 02,03 04,05 06'
generate 10401 '3D|-,-,1,23,456' '5D|1,2,3,4,5' '1D|-,-,-,-,0123456789'
generate 19 '31,1,#,#,#,#,#,#,#,#,#,#,#,#$#,#,30,1,0,31,1,0,3,10,#,#,#,#' \
  '3,1,0,3,1,0,3,1,0,#,#,#,#,#'

printf '%-8s %9s %9s %8s %8s %10s\n' lottery lines wall_s user_s sys_s peak_kB
for lottery in 41 23009 10401 19; do
  /usr/bin/time -v -o "$tmp/time" "$BETCLI" count --lottery "$lottery" \
    <"$tmp/bets-$lottery" >"$tmp/out"
  got=$(wc -l <"$tmp/out")
  [ "$got" -eq "$LINES" ] || { echo "lottery $lottery: $got result lines" >&2; exit 1; }
  if grep -qx 0 "$tmp/out"; then echo "lottery $lottery: a text counted 0" >&2; exit 1; fi
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0;
    for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$tmp/time")
  user=$(awk -F': ' '/User time/ { print $2 }' "$tmp/time")
  sys=$(awk -F': ' '/System time/ { print $2 }' "$tmp/time")
  peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$tmp/time")
  printf '%-8s %9d %9s %8s %8s %10s\n' "$lottery" "$LINES" "$wall" "$user" "$sys" "$peak"
done
