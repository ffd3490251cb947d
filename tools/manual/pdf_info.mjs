// SPDX-License-Identifier: GPL-3.0-or-later
// Rewrites the document information of a PDF that has one cross-reference
// table (as Chromium writes it): the Info dictionary is replaced in place by
// one with the given entries, the entries the old one had and these lack
// (the producer, the dates) kept, and the table's offsets of everything
// behind it moved by the difference, so the file stays valid without an
// update appended (the browser's text would stay in the file then).
//   setInfo(pdf: Buffer, { Title, Author, Creator }) -> Buffer

// A PDF literal string: parentheses and backslashes escaped. Text beyond
// ASCII would need UTF-16; the manual's entries have none.
function literal(text) {
  if (!/^[\x20-\x7e]*$/.test(text)) throw new Error(`pdf info: only printable ASCII is written: ${text}`);
  return `(${text.replace(/[\\()]/g, (c) => `\\${c}`)})`;
}

// The entries of a dictionary whose values are literal strings, in order.
function stringEntries(dictionary) {
  const entries = [];
  const entry = /\/([A-Za-z]+)\s*(\((?:\\[\s\S]|[^\\)])*\))/g;
  for (let m; (m = entry.exec(dictionary));) entries.push([m[1], m[2]]);
  return entries;
}

function fail(why) { throw new Error(`pdf info: ${why}`); }

export function setInfo(pdf, fields) {
  const text = pdf.toString('latin1');
  const startxref = text.lastIndexOf('startxref');
  if (startxref < 0) fail('no startxref');
  const xrefAt = Number(/^startxref\s+(\d+)/.exec(text.slice(startxref))?.[1]);
  if (!text.startsWith('xref', xrefAt)) fail('the cross-reference is not a table (a stream, or an update)');
  const trailerAt = text.indexOf('trailer', xrefAt);
  const info = /\/Info\s+(\d+)\s+(\d+)\s+R/.exec(text.slice(trailerAt, startxref));
  if (trailerAt < 0 || !info) fail('the trailer names no Info dictionary');
  if (text.indexOf('/Prev', trailerAt) >= 0 && text.indexOf('/Prev', trailerAt) < startxref) fail('the file has updates');

  // The table: subsections "FIRST COUNT" of 20-byte entries "OFFSET GEN n".
  const table = text.slice(xrefAt, trailerAt);
  const offsets = new Map();
  const lines = table.split(/\r?\n/).filter((l) => l.trim() !== '');
  for (let i = 1; i < lines.length;) {
    const [first, count] = lines[i++].trim().split(/\s+/).map(Number);
    for (let k = 0; k < count; ++k, ++i) {
      const [offset, , kind] = lines[i].trim().split(/\s+/);
      if (kind === 'n') offsets.set(first + k, Number(offset));
    }
  }
  const number = Number(info[1]);
  const objectAt = offsets.get(number);
  if (objectAt === undefined) fail(`object ${number} is not in the table`);
  const header = `${number} ${info[2]} obj`;
  if (!text.startsWith(header, objectAt)) fail(`object ${number} is not at ${objectAt}`);
  const end = text.indexOf('endobj', objectAt);
  const body = text.slice(objectAt + header.length, end);

  const entries = new Map(stringEntries(body));
  for (const [key, value] of Object.entries(fields)) entries.set(key, literal(value));
  const replaced = `${header}\n<<${[...entries].map(([k, v]) => `/${k} ${v}`).join('\n')}>>\n`;
  const delta = replaced.length - (end - objectAt);

  const moved = (offset) => (offset > objectAt ? offset + delta : offset);
  const rewrittenTable = table.replace(/^(\d{10}) (\d{5}) n/gm, (_, o, g) => `${String(moved(Number(o))).padStart(10, '0')} ${g} n`);
  if (moved(xrefAt) > 9999999999) fail('the file is too large for the table');
  const out = text.slice(0, objectAt) + replaced + text.slice(end, xrefAt) + rewrittenTable
    + text.slice(trailerAt, startxref) + `startxref\n${moved(xrefAt)}\n%%EOF\n`;
  return Buffer.from(out, 'latin1');
}
