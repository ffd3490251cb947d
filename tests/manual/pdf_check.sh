#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual's PDF: more than one page; its text names every parameter that
# `sorvik-render --list-params` lists, and the project's version; its
# document information is Sorvik's (the page's title, Sorvik DSP as author,
# "Sorvik VERSION" as creator, no browser's name), with its cross-reference
# table intact after that was written (qpdf --check); every table starts on
# its heading's page and a short one stays whole (pdf_tables.mjs); no page
# is more than half empty but a chapter's last, and every chart is on the
# page of its text (pdf_pages.mjs).
#   tests/manual/pdf_check.sh MANUAL.pdf PAGE.html SORVIK_RENDER
set -euo pipefail
pdf=${1:?PDF}
page=${2:?HTML page}
render=${3:?sorvik-render}
here=$(cd "$(dirname "$0")" && pwd)
version=$("$here/../../packaging/version.sh")

pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -gt 1 ] || { echo "FAILED: $pdf has ${pages:-no} pages"; exit 1; }
status=0

# Line breaks and the page's spacing become single spaces.
text=$(pdftotext -enc UTF-8 "$pdf" - | tr -s '[:space:]' ' ')
# The names: the listing's first column, 15 characters wide, under its heading.
mapfile -t names < <("$render" --list-params | tail -n +2 | cut -b1-15 | sed 's/ *$//')
[ ${#names[@]} -gt 0 ] || { echo "FAILED: $render --list-params listed nothing"; exit 1; }
for name in "${names[@]}"; do
  grep -qF -- "$name" <<<"$text" || { echo "FAILED: the PDF does not name the parameter $name"; status=1; }
done
grep -qF "user's manual for version $version" <<<"$text" ||
  { echo "FAILED: the PDF does not say it is the manual for version $version"; status=1; }

info=$(pdfinfo -enc UTF-8 "$pdf")
field() { sed -n "s/^$1: *//p" <<<"$info"; }
title=$(sed -n 's:.*<title>\(.*\)</title>.*:\1:p' "$page" | head -n 1 | sed "s/&#39;/'/g; s/&amp;/\&/g")
check_field() {  # NAME EXPECTED
  [ "$(field "$1")" = "$2" ] || { echo "FAILED: the PDF's $1 is '$(field "$1")', not '$2'"; status=1; }
}
check_field Title "$title"
check_field Author "Sorvik DSP"
check_field Creator "Sorvik $version"
if grep -qiE 'mozilla|chrom' <<<"$(field Title)$(field Author)$(field Creator)$(field Subject)"; then
  echo "FAILED: the PDF's information names the browser"; status=1
fi
qpdf --check "$pdf" >/dev/null || { echo "FAILED: qpdf --check finds $pdf damaged:"; qpdf --check "$pdf" 2>&1 | grep -v '^checking' | head; status=1; }

node "$here/pdf_tables.mjs" "$page" "$pdf" || status=1
node "$here/pdf_pages.mjs" "$page" "$pdf" || status=1

[ $status -eq 0 ] && echo "manual PDF: $pages pages, names all ${#names[@]} parameters, version $version; Title '$title', Author and Creator Sorvik's"
exit $status
