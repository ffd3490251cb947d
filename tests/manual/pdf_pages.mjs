// SPDX-License-Identifier: GPL-3.0-or-later
// The manual's PDF against its page: no page is more than half empty but
// for the last one of a chapter, and none holds only a few lines; every
// chart is on the page of the paragraph that leads to it. So nothing (a
// figure, the end of a list, a table's last rows) stands alone on a page
// that the text before it left early. A page's fill is how far down its
// printed area the lowest ink reaches; a chapter begins on a page whose
// text begins with a chapter's heading. Prints each page's fill.
//   node tests/manual/pdf_pages.mjs PAGE.html MANUAL.pdf
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pageTexts, plain } from './pdf_text.mjs';

const [page, pdf] = process.argv.slice(2);
if (!page || !pdf) {
  console.error('usage: pdf_pages.mjs PAGE.html MANUAL.pdf');
  process.exit(2);
}
const leastFill = 0.5;
// Even the last page of a chapter holds more than its last few lines.
const leastLastFill = 0.2;
const dpi = 30;
// Lighter than this is paper: the palest rules of the tables are darker.
const inkBelow = 232;

const html = readFileSync(page, 'utf8');
const chapters = [...html.matchAll(/<h2[^>]*>([\s\S]*?)<\/h2>/g)].map((m) => plain(m[1]));
// The printed area: A4 within the page's own margins (top, sides, bottom).
const margins = /@page\s*{[^}]*margin:\s*(\d+)mm\s+\d+mm\s+(\d+)mm/.exec(html);
if (!margins) {
  console.error(`FAILED: ${page} has no @page rule with margins in mm`);
  process.exit(1);
}
const [top, bottom] = [Number(margins[1]), 297 - Number(margins[2])].map((mm) => (mm / 25.4) * dpi);

// The lowest row of a binary grey map (P5) with a pixel darker than paper.
function lowestInk(file) {
  const data = readFileSync(file);
  const header = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(data.toString('latin1', 0, 40));
  const [width, height] = [Number(header[1]), Number(header[2])];
  const pixels = data.subarray(header[0].length);
  for (let y = Math.min(height, Math.ceil(bottom)) - 1; y >= 0; --y) {
    for (let x = 0; x < width; ++x) if (pixels[y * width + x] < inkBelow) return y;
  }
  return -1;
}

const work = mkdtempSync(join(tmpdir(), 'sorvik-pdf-pages-'));
const fills = [];
try {
  execFileSync('pdftoppm', ['-r', `${dpi}`, '-gray', pdf, join(work, 'page')]);
  for (const file of readdirSync(work).sort()) {
    fills.push((lowestInk(join(work, file)) + 1 - top) / (bottom - top));
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}

const texts = pageTexts(pdf);
const failures = [];
if (fills.length !== texts.length) failures.push(`${fills.length} pictures of ${texts.length} pages`);
const startsChapter = (text) => chapters.some((heading) => text.startsWith(heading));
fills.forEach((fill, i) => {
  const last = i + 1 === texts.length || startsChapter(texts[i + 1]);
  console.log(`page ${i + 1}: ${Math.round(fill * 100)} % full${last ? ', the last of its chapter' : ''}`);
  if (fill < (last ? leastLastFill : leastFill)) failures.push(`page ${i + 1} is only ${Math.round(fill * 100)} % full`);
});

// Each chart: the end of the paragraph before it, the start of its caption.
const ends = (markup) => plain(markup).slice(-40);
const starts = (markup) => plain(markup).slice(0, 40);
for (const chart of html.matchAll(/<figure class="chart">[\s\S]*?<figcaption>([\s\S]*?)<\/figcaption>/g)) {
  const lead = [...html.slice(0, chart.index).matchAll(/<p>([\s\S]*?)<\/p>/g)].at(-1);
  const [before, caption] = [ends(lead[1]), starts(chart[1])];
  const at = texts.findIndex((text) => text.includes(caption));
  if (at < 0) failures.push(`no page holds the caption "${caption}..."`);
  else if (!texts[at].includes(before)) failures.push(`the chart "${caption}..." on page ${at + 1} is not on the page of "...${before}"`);
}
for (const failure of failures) console.error(`FAILED: ${failure}`);
process.exit(failures.length ? 1 : 0);
