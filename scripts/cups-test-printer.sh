#!/usr/bin/env bash
# A CUPS print queue "PDF" (cups-pdf) for the print test: every job becomes one PDF
# in $SORANOWA_PDF_OUT (default /tmp/soranowa-cups-pdf).
#   start: starts cupsd unless one runs, adds the queue, points cups-pdf's Out there
#   stop:  ends the cupsd it started (by its PID) and puts cups-pdf.conf back
set -euo pipefail

OUT="${SORANOWA_PDF_OUT:-/tmp/soranowa-cups-pdf}"
STATE=/tmp/soranowa-cups-state
CONF=/etc/cups/cups-pdf.conf
PPD=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd

running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

start() {
  mkdir -p "$STATE" "$OUT"
  chmod 1777 "$OUT" # cups-pdf may write as an unprivileged user
  if [ ! -f "$STATE/cups-pdf.conf" ] && [ -f "$CONF" ]; then
    cp "$CONF" "$STATE/cups-pdf.conf"
  fi
  # cups-pdf reads its configuration at every job: only Out changes.
  sed -i -E "s|^#?Out .*|Out $OUT|" "$CONF"

  if ! running; then
    /usr/sbin/cupsd -f &
    echo $! > "$STATE/cupsd.pid"
    for _ in $(seq 1 100); do
      running && break
      sleep 0.1
    done
    running || { echo "cupsd did not start" >&2; exit 1; }
  fi
  if ! lpstat -p PDF >/dev/null 2>&1; then
    lpadmin -p PDF -E -v cups-pdf:/ -m "$PPD"
    touch "$STATE/queue-added"
  fi
  lpadmin -d PDF
  echo "PDF queue ready, output in $OUT"
}

stop() {
  if [ -f "$STATE/queue-added" ]; then
    lpadmin -x PDF 2>/dev/null || true
    rm -f "$STATE/queue-added"
  fi
  if [ -f "$STATE/cupsd.pid" ]; then
    pid=$(cat "$STATE/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    rm -f "$STATE/cupsd.pid"
  fi
  if [ -f "$STATE/cups-pdf.conf" ]; then
    cp "$STATE/cups-pdf.conf" "$CONF"
    rm -f "$STATE/cups-pdf.conf"
  fi
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
