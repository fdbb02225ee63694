#!/usr/bin/env bash
# Starts a CUPS scheduler (there is no systemd here) with one PDF queue, "PDF",
# made the default printer. Printed files land under $HOME/PDF.
set -euo pipefail

running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

if ! running; then
  /usr/sbin/cupsd -f >/dev/null 2>&1 &
  for _ in $(seq 1 100); do
    running && break
    sleep 0.2
  done
fi
running || { echo "start-cups: the CUPS scheduler did not start" >&2; exit 1; }

if ! lpstat -p PDF >/dev/null 2>&1; then
  lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
fi
lpadmin -d PDF >/dev/null
cupsenable PDF
cupsaccept PDF
