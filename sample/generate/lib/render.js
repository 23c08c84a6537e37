// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// The HTML of the data screens: every text folded into Windows-1252 and escaped, labels in
// bold, lines joined by <br>. A page is an array of lines; a line may end in a rank mark
// (rankMark) that the generator replaces by the country's world rank once every country's
// figure is known.

const fb = require('./factbook');
const { toCp1252Text, escapeHtml } = require('./text');
const { renameInText } = require('./names');

const OLDEST_YEAR = 2000; // a dated figure older than this is left out as stale

const notes = []; // what the folding rule or a missing source changed, printed at the end

function fold(text, what) {
  const t = toCp1252Text(text);
  if (t === null) notes.push(`dropped ${what}: not writable in Windows-1252`);
  else if (t !== String(text).normalize('NFC')) notes.push(`folded ${what}: "${text}" -> "${t}"`);
  return t;
}

function field(label, value) {
  return label ? `<b>${escapeHtml(label)}:</b> ${value}` : value;
}

// A text of our own or of a source other than the Factbook, folded and escaped.
function own(text, what) {
  const f = fold(text, what);
  return f === null ? null : escapeHtml(f);
}

// One Factbook text, its tags dropped and entities decoded (unless it is plain already),
// cleaned ("NA" pieces dropped, "NEGL" written out), with today's country names (keepNames: as
// the source writes them), folded and escaped; null when nothing is left or a number is
// malformed.
function fbText(t, what, { keepNames = false, plain = false } = {}) {
  const decoded = plain ? t : fb.lines(t).map((l) => (l.label ? `${l.label}: ${l.text}` : l.text)).join('; ');
  const named = keepNames ? fb.clean(decoded) : renameInText(fb.clean(decoded));
  // Lengths of four digits and more get their thousands separator ("2751 km" -> "2,751 km").
  const v = named.replace(/(?<![\d,.])(\d{4,})(?= (?:sq )?km\b)/g,
    (m) => m.replace(/\B(?=(\d{3})+(?!\d))/g, ','));
  if (!v) return null;
  // A length or area with three decimals is a thousands separator written as a point.
  const negative = v.match(/(?:^|\s)-\d[\d,.]* (?:sq )?km\b/);
  if (negative) {
    notes.push(`left out ${what}: "${negative[0].trim()}" is no length`);
    return null;
  }
  const point = v.match(/(?<![\d,.])\d{1,3}\.\d{3} (?:sq )?km\b/);
  if (point) {
    notes.push(`left out ${what}: "${point[0]}" (a thousands separator written as a point?)`);
    return null;
  }
  const bad = fb.badNumber(v);
  if (bad) {
    notes.push(`left out ${what}: number "${bad}" is not in the Factbook's format (1,234.5)`);
    return null;
  }
  return own(v, what);
}

const RANK = '\u0001';
const rankMark = (key) => `${RANK}${key}${RANK}`;

// The lines of one Factbook field. opts:
//   parts: the part labels to take (others are left out), in the source's order;
//   label: the label of the field's own text;
//   dated: the page must name the year of its figure; one that does not is left out ('shares':
//          only when it holds a percentage);
//   rank: { key, part } the figure to rank (part: a part label, or null for the field's own
//         text or the newest figure of a series); ranked values are collected into values;
//   upTo: a pattern after which the text is cut ("; note - ...");
//   keepNote: a pattern a note must match to be kept (an official language's status).
function fbLines(profile, code, category, name, opts, values) {
  const n = fb.node(profile, category, name);
  if (!n) return null;
  const what = `${name} of ${code}`;
  const out = [];
  for (const p of fb.parts(n, name)) {
    if (opts.parts && !opts.parts.includes(p.label)) continue;
    let raw = p.text;
    if (opts.upTo) raw = raw.split(opts.upTo)[0];
    const pieces = fb.lines(raw).filter((l) => !(l.label && /^note\b/i.test(l.label)));
    const html = [];
    pieces.forEach((l, i) => {
      const t = fbText(fb.withoutLabel(l.text, p.label), `${what} (${p.label || 'text'})`, { plain: true });
      if (!t) return;
      const label = i === 0 ? (p.label || (opts.label && !l.label ? opts.label : null) || l.label) : l.label;
      html.push(field(label ? fbText(label, what, { plain: true }) : null, t));
    });
    if (!html.length) continue;
    const rankedPart = opts.rank && ((opts.rank.part || null) === p.label || (p.label === null && opts.label === opts.rank.part));
    if (rankedPart) {
      const f = fb.figure(fb.clean(fb.lines(raw).map((l) => l.text).join(' ')));
      if (f && values) {
        values.push({ key: opts.rank.key, code, value: f.value, unit: f.unit, year: Math.max(0, ...fb.yearsOf(raw)) });
        html[0] += rankMark(opts.rank.key);
      }
    }
    out.push(html.join('<br>'));
  }
  const note = fb.text({ text: typeof n.note === 'string' ? n.note : '' });
  if (opts.keepNote && note && opts.keepNote.test(note)) {
    for (const l of fb.lines(note)) {
      const t = fbText(l.text, `${what} (note)`, { plain: true });
      if (t) out.push(field('note', t));
    }
  }
  if (!out.length) return null;
  // A list of shares (ethnic groups, religions) is a figure only where it gives percentages.
  if (opts.dated === true || (opts.dated === 'shares' && out.join(' ').includes('%'))) {
    const years = fb.yearsOf(out.join(' '));
    if (!years.length) {
      notes.push(`left out ${what}: no year given`);
      dropRank(values, code, opts);
      return null;
    }
    if (Math.max(...years) < OLDEST_YEAR) {
      notes.push(`left out ${what}: figure of ${Math.max(...years)}`);
      dropRank(values, code, opts);
      return null;
    }
  }
  return out;
}

function dropRank(values, code, opts) {
  if (!values || !opts.rank) return;
  const i = values.findIndex((v) => v.key === opts.rank.key && v.code === code);
  if (i >= 0) values.splice(i, 1);
}

module.exports = { notes, fold, field, own, fbText, fbLines, rankMark, RANK, OLDEST_YEAR };
