#!/bin/sh
# The printed page of the README: tickets of three real picks, as a PDF
# (ticket_shots), its top rendered to PNG with pdftoppm (poppler-utils).
#
#   tools/ticket_shots.sh [build folder]      (from the repository root)
set -e
build="${1:-build}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$build/ticket_shots" "$out/tickets.pdf"
pdftoppm -r 90 -f 1 -l 1 -x 0 -y 0 -W 744 -H 450 -png -singlefile "$out/tickets.pdf" docs/screenshots/printed_tickets
echo "docs/screenshots/printed_tickets.png"
