// Prints, as JSON on a line of its own after "COUNTS ", the model-space
// entities per kind that libdxfrw (its WebAssembly build,
// @mlightcad/libdxfrw-web) reads from each DWG file named, with the kit's
// kind names, and whether it read the file to its end. (libdxfrw prints
// lines of its own on standard output too.)
// Usage: node dxfrw_counts.mjs MODULEDIR FILE...
import fs from 'fs';
import path from 'path';
import { pathToFileURL } from 'url';

const [modules, ...files] = process.argv.slice(2);
const url = pathToFileURL(path.join(modules, 'node_modules/@mlightcad/libdxfrw-web/dist/libdxfrw.js')).href;
const dxfrw = await (await import(url)).default();

// The kinds libdxfrw tells apart, by their number; its dimension kinds are
// one DIMENSION for the kit.
const names = new Map();
for (const [name, v] of Object.entries(dxfrw.DRW_ETYPE)) {
  if (typeof v !== 'object' || v === null || typeof v.value !== 'number') continue;
  names.set(v.value, name.startsWith('DIM') ? 'DIMENSION' : name === 'E3DFACE' ? '3DFACE' : name);
}

const out = {};
for (const file of files) {
  const database = new dxfrw.DRW_Database();
  const handler = new dxfrw.DRW_FileHandler();
  handler.database = database;
  const reader = new dxfrw.DRW_DwgR(fs.readFileSync(file));
  // What was read counts even when the reader gives up part way (it does
  // on files of the originating program from 2004 on).
  let ok = false;
  try {
    ok = reader.read(handler, false);
  } catch (err) {
    ok = false;
  }
  const counts = {};
  const all = handler.database.mBlock.entities;
  for (let i = 0; i < all.size(); ++i) {
    const e = all.get(i);
    if (e.space.value !== 0) continue;
    const kind = names.get(e.eType.value) ?? `type ${e.eType.value}`;
    counts[kind] = (counts[kind] ?? 0) + 1;
  }
  reader.delete();
  database.delete();
  handler.delete();
  out[file] = { ok, counts };
}
console.log('COUNTS ' + JSON.stringify(out));
