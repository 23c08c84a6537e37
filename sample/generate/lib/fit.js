// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// A page longer than a record holds is shortened at an item boundary: whole lines are dropped
// from the end, then the last line is cut after its last complete item ("; " or ", ") and
// ends with an ellipsis. A cut never falls inside a tag, an entity or a character: items are
// separated outside tags, and the generator's lines close every tag they open.

const { cp1252Length } = require('./text');

const ELLIPSIS = ' …';

// lines: the page's lines, joined by <br>; max: bytes. Returns { html, cut } where cut says
// whether anything was left out.
function fit(lines, max) {
  const join = (ls) => ls.join('<br>');
  if (cp1252Length(join(lines)) <= max) return { html: join(lines), cut: false };
  const kept = [...lines];
  while (kept.length > 1 && cp1252Length(join(kept.slice(0, -1))) + cp1252Length(ELLIPSIS) + 4 > max) kept.pop();
  const head = kept.slice(0, -1);
  const last = kept[kept.length - 1];
  const room = max - cp1252Length(join(head)) - (head.length ? 4 : 0) - cp1252Length(ELLIPSIS);
  let best = -1;
  let depth = 0;
  for (let i = 0; i < last.length && cp1252Length(last.slice(0, i)) <= room; i++) {
    if (last.startsWith('<br>', i)) best = i; // a line break inside a line ends an item too
    else if (last[i] === '<') depth += last[i + 1] === '/' ? -1 : 1;
    if (depth === 0 && (last.startsWith('; ', i) || last.startsWith(', ', i))) best = i;
  }
  const tail = best > 0 ? [last.slice(0, best) + ELLIPSIS] : [];
  const html = join([...head, ...tail].length ? [...head, ...tail] : [ELLIPSIS.trim()]);
  return { html: tail.length ? html : join(head) + ELLIPSIS, cut: true };
}

module.exports = { fit };
