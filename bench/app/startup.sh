#!/usr/bin/env bash
# Start-up figures of the client: the time from process start to the main
# window shown (the data module has fetched the service time by then) and the
# resident memory at that moment. Runs betsvc on a free loopback port with a
# temporary database and key, then starts betdesk RUNS times.
#   bench/app/startup.sh [BUILD_DIR] [RUNS]     (platform: QT_QPA_PLATFORM, default offscreen)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build}
RUNS=${2:-15}
BETSVC="$BUILD_DIR/service/betsvc"
BETDESK="$BUILD_DIR/ui/betdesk"
[ -x "$BETSVC" ] && [ -x "$BETDESK" ] || { echo "build betsvc and betdesk first" >&2; exit 1; }

WORK=$(mktemp -d)
SVC_PID=""
cleanup() {
  [ -n "$SVC_PID" ] && kill "$SVC_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
(umask 077 && head -c 512 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9' | head -c 23 >"$WORK/key")
"$BETSVC" seed-demo --db "$WORK/svc.db" >/dev/null
"$BETSVC" serve --listen 127.0.0.1:0 --db "$WORK/svc.db" --key-file "$WORK/key" --quiet \
  >"$WORK/address" 2>/dev/null &
SVC_PID=$!
for _ in $(seq 1 100); do [ -s "$WORK/address" ] && break; sleep 0.1; done
ADDRESS=$(head -n1 "$WORK/address")
mkdir -p "$WORK/data" "$WORK/config"
cp data/lottypeinfo.dat data/lot.dat data/user_http.dat "$WORK/data/"
printf '[client]\nservice_url=%s/client/rbc.svc\nverify_image_url=%s/client/yzm.yzm\nsigning_key_file=%s\n' \
  "$ADDRESS" "$ADDRESS" "$WORK/key" >"$WORK/config/client.ini"

export BETDESK_SETTINGS="$WORK/config/client.ini" BETDESK_CONFIG_DIR="$WORK/config"
export BETDESK_NO_KEYRING=1 BETDESK_STARTUP_PROBE=1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
: >"$WORK/figures"
for _ in $(seq 1 "$RUNS"); do
  "$BETDESK" --data-dir "$WORK/data" 2>/dev/null | grep '^shown_ms=' >>"$WORK/figures"
done
# Median of each figure over the runs.
median() { sed -n "s/.*$1=\([0-9]*\).*/\1/p" "$WORK/figures" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "platform=$QT_QPA_PLATFORM runs=$RUNS shown_ms_median=$(median shown_ms) rss_kb_median=$(median rss_kb)"
