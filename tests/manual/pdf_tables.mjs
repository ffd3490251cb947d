// SPDX-License-Identifier: GPL-3.0-or-later
// The manual's PDF against its page: every table starts on the page of the
// heading above it, and a short one (eight rows or fewer) ends there too,
// so no page holds a table's heading alone or only its last rows. Prints the
// page each table starts on.
//   node tests/manual/pdf_tables.mjs PAGE.html MANUAL.pdf
import { readFileSync } from 'node:fs';
import { pageTexts, plain } from './pdf_text.mjs';

const [page, pdf] = process.argv.slice(2);
if (!page || !pdf) {
  console.error('usage: pdf_tables.mjs PAGE.html MANUAL.pdf');
  process.exit(2);
}
const shortRows = 8;

const html = readFileSync(page, 'utf8');

// Each table: the heading above it, its first and last rows' first cells.
const tables = [];
for (const box of html.matchAll(/<div class="table-box">([\s\S]*?)<\/div>/g)) {
  const headings = [...html.slice(0, box.index).matchAll(/<h[23][^>]*>([\s\S]*?)<\/h[23]>/g)];
  const rows = [...box[1].replace(/<thead>[\s\S]*?<\/thead>/, '').matchAll(/<tr[^>]*>\s*<td[^>]*>([\s\S]*?)<\/td>/g)];
  tables.push({
    heading: plain(headings.at(-1)[1]), rows: rows.length,
    first: plain(rows[0][1]), last: plain(rows.at(-1)[1]),
  });
}

const pages = pageTexts(pdf);

const failures = [];
if (tables.length === 0) failures.push(`${page} has no tables`);
for (const t of tables) {
  // The page where the heading is followed by the table's first row.
  const at = pages.findIndex((text) => {
    const heading = text.indexOf(t.heading);
    return heading >= 0 && text.indexOf(t.first, heading) > heading;
  });
  if (at < 0) {
    failures.push(`the table under "${t.heading}" does not start on the heading's page`);
    continue;
  }
  const heading = pages[at].indexOf(t.heading);
  const whole = pages[at].indexOf(t.last, pages[at].indexOf(t.first, heading)) >= 0;
  if (t.rows <= shortRows && !whole) {
    failures.push(`the table under "${t.heading}" (${t.rows} rows) goes on past page ${at + 1}`);
  }
  console.log(`"${t.heading}": ${t.rows} rows from page ${at + 1}${whole ? ', whole' : ''}`);
}
for (const failure of failures) console.error(`FAILED: ${failure}`);
process.exit(failures.length ? 1 : 0);
