#!/usr/bin/env bash
# Starts a CUPS scheduler (there is no systemd here) with two PDF queues:
# "PDF", the default printer, which prints from the paper's edge, and
# "PDFMargins", whose printable area leaves margins (tests/print/ppd/margins.ppd).
# Printed files land under $HOME/PDF.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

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

if ! lpstat -p PDFMargins >/dev/null 2>&1; then
  # lpadmin warns that PPD files are deprecated; they still work, and one is what gives a queue margins.
  lpadmin -p PDFMargins -E -v cups-pdf:/ -P "$here/../tests/print/ppd/margins.ppd" 2>/dev/null
fi
cupsenable PDFMargins
cupsaccept PDFMargins
