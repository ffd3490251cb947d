// SPDX-License-Identifier: GPL-3.0-or-later
// What the manual's PDF checks read alike: the page's markup as plain text,
// and the PDF's text page by page (pdftotext), its spacing made single.
import { execFileSync } from 'node:child_process';

const entities = {
  amp: '&', nbsp: ' ', '#39': "'", quot: '"', lt: '<', gt: '>', deg: '\u00b0', minus: '\u2212', middot: '\u00b7',
};
export const plain = (markup) => markup.replace(/<[^>]*>/g, '')
  .replace(/&(#?\w+);/g, (m, name) => entities[name] ?? m).replace(/\s+/g, ' ').trim();

export function pageCount(pdf) {
  return Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }))[1]);
}

export function pageTexts(pdf) {
  const pages = [];
  for (let p = 1; p <= pageCount(pdf); ++p) {
    const text = execFileSync('pdftotext', ['-f', `${p}`, '-l', `${p}`, '-enc', 'UTF-8', pdf, '-'], { encoding: 'utf8' });
    pages.push(text.replace(/\s+/g, ' ').trim());
  }
  return pages;
}
