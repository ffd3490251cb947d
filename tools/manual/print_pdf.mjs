// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the manual's page to PDF in headless Chromium, A4 as the page's
// print style lays it out, with page numbers at the foot, its document
// information Sorvik's (the page's title, Sorvik DSP as the author, Sorvik
// and its VERSION as the creator, where the browser puts its own name):
//   node tools/manual/print_pdf.mjs PAGE.html OUT.pdf VERSION
// With SOURCE_DATE_EPOCH set, the PDF's dates are that time instead of now,
// so the same page gives the same file.
import { writeFileSync } from 'node:fs';
import { Browser } from './chromium.mjs';
import { setInfo } from './pdf_info.mjs';

const [page, out, version] = process.argv.slice(2);
if (!page || !out || !version) {
  console.error('usage: print_pdf.mjs PAGE.html OUT.pdf VERSION');
  process.exit(2);
}

const footer = '<div style="font: 8px sans-serif; color: #666; width: 100%; text-align: center">'
  + '<span class="pageNumber"></span> / <span class="totalPages"></span></div>';

// PDF dates are D:YYYYMMDDHHmmSS followed by the zone; the new text has the
// same length, so the file's offsets stay right.
function stampDates(pdf, epoch) {
  const d = new Date(epoch * 1000).toISOString().replace(/[-:T]/g, '').slice(0, 14);
  return Buffer.from(pdf.toString('latin1').replace(/\(D:\d{14}/g, `(D:${d}`), 'latin1');
}

const browser = await Browser.launch();
try {
  const tab = await browser.newPage();
  await tab.open(page);
  const title = await tab.evaluate('document.title');
  if (!title) throw new Error(`${page} has no <title>`);
  const { data } = await tab.send('Page.printToPDF', {
    printBackground: true, preferCSSPageSize: true, displayHeaderFooter: true,
    headerTemplate: '<span></span>', footerTemplate: footer,
  });
  let pdf = setInfo(Buffer.from(data, 'base64'), { Title: title, Author: 'Sorvik DSP', Creator: `Sorvik ${version}` });
  if (process.env.SOURCE_DATE_EPOCH) pdf = stampDates(pdf, Number(process.env.SOURCE_DATE_EPOCH));
  writeFileSync(out, pdf);
} finally {
  await browser.close();
}
