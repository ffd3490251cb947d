// SPDX-License-Identifier: GPL-3.0-or-later
// The manual's page in a real browser (headless Chromium): it loads without a
// console error, every picture has loaded, every link inside the page lands
// on an element; on a desktop screen 1280 pixels wide and on a phone 390
// pixels wide nothing sticks out sideways (a wide table or chart scrolls
// inside its own box instead), no table squeezes a column until its text
// wraps in a narrow strip, and a chart is not shrunk below the size its text
// was drawn for. Leaves a screenshot of the first screen at each width
// (SCREENSHOT.png, and SCREENSHOT-390.png for the phone).
//   node tests/manual/browser_check.mjs PAGE.html SCREENSHOT.png
import { writeFileSync } from 'node:fs';
import { Browser } from '../../tools/manual/chromium.mjs';

const [page, screenshot] = process.argv.slice(2);
if (!page || !screenshot) {
  console.error('usage: browser_check.mjs PAGE.html SCREENSHOT.png');
  process.exit(2);
}

const screens = [
  { name: 'desktop', width: 1280, height: 800, mobile: false, file: screenshot },
  { name: 'phone', width: 390, height: 844, mobile: true, file: screenshot.replace(/\.png$/, '-390.png') },
];
// A cell whose text wraps is at least this many of its font's em wide, some
// twenty characters a line; a shorter text may sit in a narrower cell on one
// line.
const wrappedCellEms = 12;
// A chart is shown at least at this share of the width it was drawn for.
const chartShare = 0.9;

// What the page itself reports as wrong, with the pictures and links that
// fail, the elements outside the screen that no scrolling box holds, the
// cramped cells and the shrunk charts.
const inspect = (wrappedEms, share) => `(() => {
  const brokenImages = [...document.images].filter((i) => !i.complete || i.naturalWidth === 0)
    .map((i) => i.alt || i.src.slice(0, 60));
  const links = [...document.querySelectorAll('a[href^="#"]')];
  const deadLinks = links.map((a) => a.getAttribute('href'))
    .filter((href) => !document.getElementById(decodeURIComponent(href.slice(1))));
  const name = (e) => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') + (e.className ? '.' + e.className : '');
  const right = innerWidth + 0.5;
  const scrolledInside = (e) => {
    for (let a = e.parentElement; a && a !== document.body; a = a.parentElement) {
      if (['auto', 'scroll'].includes(getComputedStyle(a).overflowX)) return a.getBoundingClientRect().right <= right;
    }
    return false;
  };
  const wide = [...document.body.querySelectorAll('*')]
    .filter((e) => e.getBoundingClientRect().right > right && !scrolledInside(e)).map(name);
  const lineCount = (e) => {
    const range = document.createRange();
    range.selectNodeContents(e);
    const tops = [...range.getClientRects()].filter((r) => r.width > 0).map((r) => r.top).sort((a, b) => a - b);
    return tops.filter((t, i) => i === 0 || t > tops[i - 1] + 4).length;
  };
  const cramped = [...document.querySelectorAll('td, th')].filter((c) => {
    const em = parseFloat(getComputedStyle(c).fontSize);
    return c.textContent.trim() !== '' && lineCount(c) > 1 && c.clientWidth < ${wrappedEms} * em;
  }).map((c) => name(c.closest('table')) + ': ' + JSON.stringify(c.textContent.trim().slice(0, 40))
    + ' in ' + c.clientWidth + ' px');
  const shrunk = [...document.querySelectorAll('figure.chart img')]
    .filter((i) => i.getBoundingClientRect().width < ${share} * i.getAttribute('width'))
    .map((i) => (i.alt || '').slice(0, 50) + ': ' + Math.round(i.getBoundingClientRect().width) + ' of '
      + i.getAttribute('width') + ' px');
  return {
    images: document.images.length, brokenImages, links: links.length, deadLinks, wide, cramped, shrunk,
    tables: document.querySelectorAll('table').length, charts: document.querySelectorAll('figure.chart img').length,
    scrollWidth: document.documentElement.scrollWidth, innerWidth,
  };
})()`;

const failures = [];
const browser = await Browser.launch();
try {
  for (const screen of screens) {
    const tab = await browser.newPage();
    const fail = (what) => failures.push(`${screen.name}, ${screen.width} px: ${what}`);
    tab.on('Runtime.consoleAPICalled', ({ type, args }) => {
      if (type === 'error' || type === 'assert') fail(`console ${type}: ${args.map((a) => a.value ?? a.description).join(' ')}`);
    });
    tab.on('Runtime.exceptionThrown', ({ exceptionDetails }) => fail(`exception: ${exceptionDetails.text}`));
    tab.on('Log.entryAdded', ({ entry }) => {
      if (entry.level === 'error') fail(`console error: ${entry.text}${entry.url ? ` (${entry.url.slice(0, 80)})` : ''}`);
    });
    await tab.send('Runtime.enable');
    await tab.send('Log.enable');
    const { width, height, mobile } = screen;
    await tab.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile });
    await tab.open(page);
    const found = await tab.evaluate(inspect(wrappedCellEms, chartShare));

    if (found.images === 0) fail('the page shows no pictures');
    for (const image of found.brokenImages) fail(`picture not loaded: ${image}`);
    if (found.links === 0) fail('the page has no links inside it');
    for (const href of found.deadLinks) fail(`link to nothing: ${href}`);
    if (found.tables === 0 || found.charts === 0) fail(`${found.tables} tables and ${found.charts} charts on the page`);
    // A phone widens its layout to what sticks out, so the width laid out
    // counts as much as what scrolls.
    if (found.innerWidth !== width || found.scrollWidth > found.innerWidth) {
      fail(`the page is ${found.scrollWidth} pixels wide, laid out at ${found.innerWidth}`);
    }
    for (const element of found.wide.slice(0, 10)) fail(`sticks out to the right: ${element}`);
    for (const cell of found.cramped.slice(0, 10)) fail(`text wraps in a cell narrower than ${wrappedCellEms} em: ${cell}`);
    for (const chart of found.shrunk) fail(`chart shrunk below its drawn size: ${chart}`);

    const { data } = await tab.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(screen.file, Buffer.from(data, 'base64'));
    console.log(`manual page, ${screen.name}: ${found.images} pictures, ${found.links} links inside the page, `
      + `${found.tables} tables, ${found.scrollWidth} px wide at ${width}; screenshot ${screen.file}`);
  }
} finally {
  await browser.close();
}

for (const failure of failures) console.error(`FAILED: ${failure}`);
process.exit(failures.length ? 1 : 0);
