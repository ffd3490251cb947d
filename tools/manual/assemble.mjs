// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the manual's page together: the written text of docs/manual with what
// the build made from the code, in one self-contained HTML file.
//   node tools/manual/assemble.mjs TEMPLATE.html ASSETS_DIR VERSION OUT.html
// The template's own elements are replaced:
//   <link rel="stylesheet" href="F">   the style sheet F, inlined
//   <sorvik-parameters>                the parameter table (ASSETS/tables.json), each
//                                      row with the text of <p data-for="NAME"> inside
//   <sorvik-presets>                   the preset table, each preset with its <p data-for>
//   <sorvik-render-options>            the options of `sorvik-render --help` (ASSETS/render-help.txt)
//   <sorvik-command name="N">          a command the build ran (ASSETS/N.args, one argument a line)
//   <sorvik-version>                   the version
// and every src="images/F" becomes the picture ASSETS/F embedded, drawn at half
// its pixel size when F ends in @2x.png; every table is put in a box that
// scrolls sideways, its cells labelled by their column. A description for something that
// does not exist, a picture or command that is missing, or an element left
// over stops the build; a parameter or preset without its description only
// warns here, and the manual's test fails on it.
import { readFileSync, writeFileSync, renameSync } from 'node:fs';
import { dirname, join } from 'node:path';

const [templatePath, assets, version, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: assemble.mjs TEMPLATE.html ASSETS_DIR VERSION OUT.html');
  process.exit(2);
}

const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
  .replace(/"/g, '&quot;');
const fail = (message) => { throw new Error(message); };
const tables = JSON.parse(readFileSync(join(assets, 'tables.json'), 'utf8'));

// The <p data-for="KEY">...</p> paragraphs of an element's body, by key.
function descriptions(body, known, what) {
  const found = new Map();
  for (const [, key, text] of body.matchAll(/<p data-for="([^"]+)">([\s\S]*?)<\/p>/g)) {
    if (!known.includes(key)) fail(`a description for the ${what} "${key}", which does not exist`);
    found.set(key, text.trim());
  }
  for (const key of known.filter((k) => !found.has(k))) console.warn(`manual: the ${what} "${key}" has no description`);
  return found;
}

const descriptionCell = (text) => (text === undefined ? '<td class="missing"></td>' : `<td>${text}</td>`);
const slug = (name) => name.toLowerCase().replace(/[^a-z0-9]+/g, '-');

function parameterTable(body) {
  const notes = descriptions(body, tables.parameters.map((p) => p.name), 'parameter');
  const rows = tables.parameters.map((p) => `<tr id="parameter-${slug(p.name)}">`
    + [p.name, p.unit, p.range, p.default, p.values].map((cell) => `<td>${escapeHtml(cell)}</td>`).join('')
    + descriptionCell(notes.get(p.name)) + '</tr>');
  return '<table id="parameters" class="reference cards">\n<thead><tr><th>Parameter</th><th>Unit</th><th>Range</th>'
    + '<th>Default</th><th>Values</th><th>What it does</th></tr></thead>\n<tbody>\n'
    + rows.join('\n') + '\n</tbody></table>';
}

function presetTable(body) {
  const names = tables.presets.map((p) => p.name);
  const notes = descriptions(body, names, 'preset');
  const head = '<tr><th>Parameter</th>' + names.map((n) => `<th>${escapeHtml(n)}</th>`).join('') + '</tr>';
  const rows = tables.presets[0].settings.map((s, row) => `<tr><td>${escapeHtml(s.parameter)}</td>`
    + tables.presets.map((p) => {
      const setting = p.settings[row];
      return `<td${setting.changed ? ' class="changed"' : ''}>${escapeHtml(setting.text)}</td>`;
    }).join('') + '</tr>');
  const uses = tables.presets.map((p) => `<dt id="preset-${slug(p.name)}">${escapeHtml(p.name)}</dt>`
    + (notes.has(p.name) ? `<dd>${notes.get(p.name)}</dd>` : '<dd class="missing"></dd>'));
  return `<table id="presets" class="reference">\n<thead>${head}</thead>\n<tbody>\n${rows.join('\n')}\n`
    + `</tbody></table>\n<dl class="presets">\n${uses.join('\n')}\n</dl>`;
}

// The options of the --help text: lines that start with two spaces and a
// dash begin an option; deeper lines go on with its description, which may
// also start on the line after a long option.
function renderOptions() {
  const help = readFileSync(join(assets, 'render-help.txt'), 'utf8');
  const options = [];
  for (const line of help.split('\n')) {
    const start = line.match(/^ {2}(-\S.*?)(?: {2,}(.*))?$/);
    if (start) options.push({ option: start[1].trim(), text: start[2] ?? '' });
    else if (options.length && /^ {6,}\S/.test(line)) options.at(-1).text += ` ${line.trim()}`;
    else if (options.length && line.trim() !== '') break;
  }
  if (options.length === 0) fail('no options in the render tool\'s --help text');
  const rows = options.map((o) => `<tr><td><code>${escapeHtml(o.option)}</code></td><td>${escapeHtml(o.text.trim())}</td></tr>`);
  return `<table id="render-options" class="reference cards">\n<thead><tr><th>Option</th><th>What it does</th></tr></thead>\n`
    + `<tbody>\n${rows.join('\n')}\n</tbody></table>`;
}

// A command as a user types it: an argument with a space quoted after its
// name, as in --set Slew="20 ms".
function command(name) {
  const args = readFileSync(join(assets, `${name}.args`), 'utf8').split('\n').filter((a) => a !== '');
  const quoted = args.map((a) => (!/\s/.test(a) ? a : a.replace(/^([^=\s]+=)?(.*)$/, (m, head, rest) => `${head ?? ''}"${rest}"`)));
  return `<pre class="command"><code>${escapeHtml(quoted.join(' '))}</code></pre>`;
}

function pngSize(data) {
  if (data.toString('latin1', 1, 4) !== 'PNG') fail('not a PNG picture');
  return { width: data.readUInt32BE(16), height: data.readUInt32BE(20) };
}

function embedPicture(file, attributes) {
  let data;
  try {
    data = readFileSync(join(assets, file));
  } catch {
    fail(`the picture ${file} is missing`);
  }
  const { width, height } = pngSize(data);
  const shrink = file.endsWith('@2x.png') ? 2 : 1;
  const size = /\swidth=/.test(attributes) ? '' : ` width="${width / shrink}" height="${height / shrink}"`;
  return `<img src="data:image/png;base64,${data.toString('base64')}"${size}${attributes}>`;
}

// Every table in a box of its own that scrolls sideways when the table is
// wider than the page (a phone), each cell labelled with its column's
// heading, which the narrow style shows where it lays rows out as cards.
function tableBoxes(page) {
  const headings = (table) => [...(table.match(/<thead>[\s\S]*?<\/thead>/)?.[0] ?? '').matchAll(/<th>([\s\S]*?)<\/th>/g)]
    .map((m) => m[1].replace(/<[^>]*>/g, ''));
  return page.replace(/<table[\s\S]*?<\/table>/g, (table) => {
    const names = headings(table);
    const labelled = table.replace(/<tr([^>]*)>([\s\S]*?)<\/tr>/g, (row, attributes, cells) => {
      let column = 0;
      const marked = cells.replace(/<td(?=[\s>])/g, () => {
        const name = names[column++];
        return name ? `<td data-label="${name}"` : '<td';
      });
      return `<tr${attributes}>${marked}</tr>`;
    });
    return `<div class="table-box">${labelled}</div>`;
  });
}

function styleSheets(page) {
  return page.replace(/<link rel="stylesheet" href="([^"]+)">/g,
    (m, file) => `<style>\n${readFileSync(join(dirname(templatePath), file), 'utf8')}</style>`);
}

let page = styleSheets(readFileSync(templatePath, 'utf8'));
page = page.replace(/<sorvik-parameters>([\s\S]*?)<\/sorvik-parameters>/, (m, body) => parameterTable(body));
page = page.replace(/<sorvik-presets>([\s\S]*?)<\/sorvik-presets>/, (m, body) => presetTable(body));
page = page.replace(/<sorvik-render-options><\/sorvik-render-options>/, renderOptions);
page = page.replace(/<sorvik-command name="([\w-]+)"><\/sorvik-command>/g, (m, name) => command(name));
page = page.replace(/<sorvik-version><\/sorvik-version>/g, escapeHtml(version));
page = page.replace(/<img src="images\/([^"]+)"([^>]*)>/g, (m, file, attributes) => embedPicture(file, attributes));
page = tableBoxes(page);
const left = page.match(/<\/?sorvik-[\w-]*/);
if (left) fail(`the template's ${left[0]}> was not replaced`);

writeFileSync(`${out}.part`, page);
renameSync(`${out}.part`, out);
