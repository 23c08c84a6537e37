// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// Country maps: Natural Earth admin-0 polygons at 1:10 million (world-atlas), one shape per
// country, and the rule that finds a territory's land where the atlas draws it as part of
// another country.

const path = require('path');
const topojson = require('topojson-client');
const isoCountries = require('i18n-iso-countries');
const { preparePolygon } = require('./raster');

const atlas = require(path.join(__dirname, '..', 'node_modules', 'world-atlas', 'countries-10m.json'));
const shapes = topojson.feature(atlas, atlas.objects.countries).features;
const world = [];
const shapesByCode = new Map();
// Features without an ISO number in the atlas, matched by their name.
const SHAPE_BY_NAME = { Kosovo: 'XK' };
for (const f of shapes) {
  if (!f.geometry) continue;
  const polys = f.geometry.type === 'Polygon' ? [f.geometry.coordinates] : f.geometry.coordinates;
  const prepared = polys.map(preparePolygon);
  for (const p of prepared) p.feature = f;
  world.push(...prepared);
  const code = f.id ? isoCountries.numericToAlpha2(f.id) : SHAPE_BY_NAME[f.properties.name];
  if (code) shapesByCode.set(code, (shapesByCode.get(code) || []).concat(prepared));
}

// A territory without a shape of its own is part of another country's shape in the atlas. It is
// drawn as the part of that shape that holds its capital (or the part nearest to the capital
// within ISLAND_REACH degrees), together with the parts of the same shape lying within
// GROUP_REACH degrees of those already taken (its other islands), or as a dot at the capital
// when the atlas has no land there. Without a capital position, as the parts inside its
// extremes from country-json.
const ISLAND_REACH = 0.35;
const GROUP_REACH = 0.5;
const DOT = 0.004; // degrees: half the side of the square drawn for an island the atlas lacks

function boxGap(a, b) {
  const dx = Math.max(0, a.minLon - b.maxLon, b.minLon - a.maxLon);
  const dy = Math.max(0, a.minLat - b.maxLat, b.minLat - a.maxLat);
  return Math.max(dx, dy);
}

// capital: { lon, lat } or null; extremes: { north, south, west, east } or null.
function ownPolygons(code, capital, extremes) {
  if (shapesByCode.has(code)) return { polys: shapesByCode.get(code), how: 'shape' };
  const cap = capital;
  if (cap) {
    const point = { minLon: cap.lon, maxLon: cap.lon, minLat: cap.lat, maxLat: cap.lat };
    const holds = world.filter((p) => boxGap(p, point) === 0 && containsPoint(p, cap.lon, cap.lat));
    const near = world.filter((p) => boxGap(p, point) <= ISLAND_REACH)
      .map((p) => ({ p, d: vertexDistance(p, cap.lon, cap.lat) })).filter((e) => e.d <= ISLAND_REACH)
      .sort((x, y) => x.d - y.d).map((e) => e.p);
    const home = holds[0] || near[0];
    if (!home) {
      const { lon, lat } = cap;
      return { polys: [preparePolygon([[[lon - DOT, lat - DOT], [lon + DOT, lat - DOT], [lon + DOT, lat + DOT],
        [lon - DOT, lat + DOT], [lon - DOT, lat - DOT]]])], how: 'a dot at the capital' };
    }
    const taken = [home];
    for (let grown = true; grown;) {
      grown = false;
      for (const p of world) {
        if (p.feature !== home.feature || taken.includes(p)) continue;
        if (taken.some((t) => boxGap(p, t) <= GROUP_REACH)) { taken.push(p); grown = true; }
      }
    }
    return { polys: taken, how: 'the islands of the capital' };
  }
  const b = extremes;
  if (!b) return { polys: [], how: 'none' };
  const tol = 0.25; // degrees: the atlas' coastline may reach a little past the listed extremes
  let west = b.west, east = b.east;
  if (east < west) east += 360;
  const inside = world.filter((p) => {
    const s = Math.round((((west + east) / 2) - (p.minLon + p.maxLon) / 2) / 360) * 360;
    return p.minLat >= b.south - tol && p.maxLat <= b.north + tol &&
      p.minLon + s >= west - tol && p.maxLon + s <= east + tol;
  });
  return { polys: inside, how: 'extremes' };
}

// Distance in degrees (longitude scaled to the latitude) from (lon, lat) to the polygon's
// nearest vertex.
function vertexDistance(p, lon, lat) {
  const k = Math.cos((lat * Math.PI) / 180);
  let best = Infinity;
  for (const r of p.rings) for (const [x, y] of r) best = Math.min(best, Math.hypot((x - lon) * k, y - lat));
  return best;
}

// Whether (lon, lat) lies inside the polygon's outer ring (even-odd rule).
function containsPoint(p, lon, lat) {
  const r = p.rings[0];
  let inside = false;
  for (let i = 0, j = r.length - 1; i < r.length; j = i++) {
    const [xi, yi] = r[i], [xj, yj] = r[j];
    if ((yi > lat) !== (yj > lat) && lon < ((xj - xi) * (lat - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

module.exports = { world, ownPolygons };
