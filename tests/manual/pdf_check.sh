#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual's PDF: more than one page, and its text names every parameter
# that `sorvik-render --list-params` lists.
#   tests/manual/pdf_check.sh MANUAL.pdf SORVIK_RENDER
set -euo pipefail
pdf=${1:?PDF}
render=${2:?sorvik-render}

pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -gt 1 ] || { echo "FAILED: $pdf has ${pages:-no} pages"; exit 1; }

# Line breaks and the page's spacing become single spaces.
text=$(pdftotext -enc UTF-8 "$pdf" - | tr -s '[:space:]' ' ')
# The names: the listing's first column, 15 characters wide, under its heading.
mapfile -t names < <("$render" --list-params | tail -n +2 | cut -b1-15 | sed 's/ *$//')
[ ${#names[@]} -gt 0 ] || { echo "FAILED: $render --list-params listed nothing"; exit 1; }
status=0
for name in "${names[@]}"; do
  grep -qF -- "$name" <<<"$text" || { echo "FAILED: the PDF does not name the parameter $name"; status=1; }
done
[ $status -eq 0 ] && echo "manual PDF: $pages pages, names all ${#names[@]} parameters"
exit $status
