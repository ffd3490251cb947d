// SPDX-License-Identifier: GPL-3.0-or-later
// The manual's page in a real browser (headless Chromium): it loads without a
// console error, every picture has loaded, every link inside the page lands
// on an element, and at 1280 pixels wide nothing sticks out sideways. Leaves
// a screenshot of the first screen.
//   node tests/manual/browser_check.mjs PAGE.html SCREENSHOT.png
import { writeFileSync } from 'node:fs';
import { Browser } from '../../tools/manual/chromium.mjs';

const [page, screenshot] = process.argv.slice(2);
if (!page || !screenshot) {
  console.error('usage: browser_check.mjs PAGE.html SCREENSHOT.png');
  process.exit(2);
}

const width = 1280;
const height = 800;

// What the page itself reports as wrong, with the pictures and links that fail.
const inspect = `(() => {
  const brokenImages = [...document.images].filter((i) => !i.complete || i.naturalWidth === 0)
    .map((i) => i.alt || i.src.slice(0, 60));
  const links = [...document.querySelectorAll('a[href^="#"]')];
  const deadLinks = links.map((a) => a.getAttribute('href'))
    .filter((href) => !document.getElementById(decodeURIComponent(href.slice(1))));
  const wide = [...document.body.querySelectorAll('*')]
    .filter((e) => e.getBoundingClientRect().right > window.innerWidth + 0.5)
    .map((e) => e.tagName.toLowerCase() + (e.id ? '#' + e.id : ''));
  return {
    images: document.images.length, brokenImages, links: links.length, deadLinks, wide,
    scrollWidth: document.documentElement.scrollWidth, innerWidth: window.innerWidth,
  };
})()`;

const failures = [];
const browser = await Browser.launch();
try {
  const tab = await browser.newPage();
  tab.on('Runtime.consoleAPICalled', ({ type, args }) => {
    if (type === 'error' || type === 'assert') failures.push(`console ${type}: ${args.map((a) => a.value ?? a.description).join(' ')}`);
  });
  tab.on('Runtime.exceptionThrown', ({ exceptionDetails }) => failures.push(`exception: ${exceptionDetails.text}`));
  tab.on('Log.entryAdded', ({ entry }) => {
    if (entry.level === 'error') failures.push(`console error: ${entry.text}${entry.url ? ` (${entry.url.slice(0, 80)})` : ''}`);
  });
  await tab.send('Runtime.enable');
  await tab.send('Log.enable');
  await tab.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
  await tab.open(page);
  const found = await tab.evaluate(inspect);

  if (found.images === 0) failures.push('the page shows no pictures');
  for (const image of found.brokenImages) failures.push(`picture not loaded: ${image}`);
  if (found.links === 0) failures.push('the page has no links inside it');
  for (const href of found.deadLinks) failures.push(`link to nothing: ${href}`);
  if (found.scrollWidth > found.innerWidth) failures.push(`the page is ${found.scrollWidth} pixels wide at ${found.innerWidth}`);
  for (const element of found.wide.slice(0, 10)) failures.push(`sticks out to the right: ${element}`);

  const { data } = await tab.send('Page.captureScreenshot', { format: 'png' });
  writeFileSync(screenshot, Buffer.from(data, 'base64'));
  console.log(`manual page: ${found.images} pictures, ${found.links} links inside the page, ${found.scrollWidth} px wide at ${width}; screenshot ${screenshot}`);
} finally {
  await browser.close();
}

for (const failure of failures) console.error(`FAILED: ${failure}`);
process.exit(failures.length ? 1 : 0);
