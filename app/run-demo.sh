#!/usr/bin/env bash
# Opens betdesk against the local service that scripts/start-betsvc started:
# writes the client's settings (service address, key file; readable only by
# the user), gives the client a data folder of its own, and starts it.
# Without a display it starts the client once off screen and reports the
# start-up figures instead; under xvfb-run it opens on the virtual screen.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BETDESK_BUILD_DIR:-build}
SVC_DIR=${BETSVC_RUN_DIR:-$BUILD_DIR/betsvc-run}
RUN_DIR=$BUILD_DIR/betdesk-run
BETDESK="$BUILD_DIR/ui/betdesk"
[ -x "$BETDESK" ] || { echo "run-demo: $BETDESK is not built" >&2; exit 1; }
ADDRESS=$(head -n1 "$SVC_DIR/address" 2>/dev/null || true)
[ -n "$ADDRESS" ] || { echo "run-demo: the local service is not running" >&2; exit 1; }

mkdir -p "$RUN_DIR/data" "$RUN_DIR/config"
chmod 700 "$RUN_DIR" "$RUN_DIR/config"
for f in lottypeinfo.dat lot.dat user_http.dat; do
  [ -f "$RUN_DIR/data/$f" ] || cp "data/$f" "$RUN_DIR/data/$f"
done
WEBKEY=""
[ -s "$SVC_DIR/webkey" ] && WEBKEY=$(cat "$SVC_DIR/webkey")
(
  umask 077
  cat >"$RUN_DIR/config/client.ini" <<INI
[client]
service_url=$ADDRESS/client/rbc.svc
verify_image_url=$ADDRESS/client/yzm.yzm
signing_key_file=$(cd "$SVC_DIR" && pwd)/key
web_sign_key=$WEBKEY
trade_host=$ADDRESS/
data_host=$ADDRESS/
INI
)
# The file holds a key: the client refuses it unless only the user can read it
# (an older file keeps its mode when it is written over).
chmod 600 "$RUN_DIR/config/client.ini"
export BETDESK_SETTINGS="$RUN_DIR/config/client.ini"
echo "client settings: $BETDESK_SETTINGS"
echo "client data folder: $RUN_DIR/data"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: starting betdesk off screen once (open it with: xvfb-run bash scripts/run)"
  QT_QPA_PLATFORM=offscreen BETDESK_STARTUP_PROBE=1 "$BETDESK" --data-dir "$RUN_DIR/data"
  echo "${BETSVC_LOGIN:-demo login: demo (the password was printed when the service database was created)}"
  exit 0
fi
echo "${BETSVC_LOGIN:-demo login: demo (the password was printed when the service database was created)}"
echo "The verification code is the number shown in the picture of the login window."
echo "betdesk is open; closing its window ends this command (the service keeps running)."
# In the foreground, so that the command (and an xvfb-run around it) lasts as long as the window.
exec "$BETDESK" --data-dir "$RUN_DIR/data" >"$RUN_DIR/betdesk.log" 2>&1 </dev/null
