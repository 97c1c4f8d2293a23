// Checks the DWG files the kit writes with two independent readers, the
// WebAssembly builds of LibreDWG (@mlightcad/libredwg-web) and libdxfrw
// (@mlightcad/libdxfrw-web): the same model-space entities by handle, type,
// layer and defining values, the same layers and blocks as kitdump reports.
// Usage: node dwg_oracle.mjs KITDUMP WORKDIR MODULEDIR [SAMPLES]
import { execFileSync } from 'child_process';
import fs from 'fs';
import path from 'path';
import { pathToFileURL } from 'url';

const [kitdump, work, modules, samples] = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const moduleUrl = (p) => pathToFileURL(path.join(modules, 'node_modules/@mlightcad', p)).href;
const { LibreDwg } = await import(moduleUrl('libredwg-web/dist/libredwg-web.js'));
const createDxfrw = (await import(moduleUrl('libdxfrw-web/dist/libdxfrw.js'))).default;
const libredwg = await LibreDwg.create();
if (process.env.ORACLE_ERROR_OF) {
  console.log(String(readLibreDwg(process.env.ORACLE_ERROR_OF).error));
  process.exit(0);
}
const dxfrw = await createDxfrw();
fs.mkdirSync(work, { recursive: true });

let failures = 0;
const failOne = (what) => { console.log('FAIL ' + what); ++failures; };
let notes = 0;
const note = (what) => { ++notes; console.log('NOTE ' + what); };
const near = (a, b) => Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(a));
const xyz = (p) => [p.x, p.y, p.z ?? 0];

function kit(args) { return JSON.parse(execFileSync(kitdump, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] })); }

// The values kitdump lists, taken from a LibreDWG entity.
function valuesOf(e) {
  switch (e.type) {
    case 'LINE': return [...xyz(e.startPoint), ...xyz(e.endPoint)];
    case 'CIRCLE': return [...xyz(e.center), e.radius];
    case 'ARC': return [...xyz(e.center), e.radius, e.startAngle, e.endAngle];
    case 'POINT': return xyz(e.position);
    case 'TEXT': return [e.startPoint.x, e.startPoint.y, e.textHeight];
    case 'MTEXT': return [...xyz(e.insertionPoint), e.textHeight];
    case 'INSERT': return [...xyz(e.insertionPoint), e.rotation];
    case 'LEADER': return e.vertices.flatMap(xyz);
    case 'TOLERANCE': return xyz(e.insertionPoint);
    case 'MLINE': return [...xyz(e.startPoint), e.numberOfVertices];
    case 'POLYLINE2D':
    case 'POLYLINE3D': return null;
    default: return [];
  }
}
function textOf(e) {
  if (e.type === 'TEXT' || e.type === 'MTEXT') return e.text;
  if (e.type === 'INSERT') return e.name;
  if (e.type === 'TOLERANCE') return e.text.replace(/\n/g, '^J');
  return '';
}
const typeName = (t) => (t.startsWith('POLYLINE') ? 'POLYLINE' : t);

// Both read every release the kit writes (libdxfrw gives up at the end of
// files from 2004 on, the originating program's as well, after reading
// their entities).
const libreDwgReleases = new Set(['2000', '14', '13', '2004', '2007', '2010', '2013']);
const dxfrwReleases = libreDwgReleases;
const dxfrwReadsToTheEnd = new Set(['AC1015', 'AC1014', 'AC1012']);  // as kitdump names the releases

// LibreDWG's error bits (below 128 the ones it reads on past) for a file.
function readLibreDwg(file) {
  libredwg.FS.writeFile('oracle.dwg', fs.readFileSync(file));
  try {
    return libredwg.dwg_read_file('oracle.dwg');
  } finally {
    libredwg.FS.unlink('oracle.dwg');
  }
}
const critical = 128;
// The bits LibreDWG sets on the originating program's own file of a
// release (a value out of bounds, unhandled classes...): our files of that
// release may give those, and no others; R13 to 2000 files none at all
// (1, for one, is a CRC that does not match, the second file header's among
// them).
const sampleBits = new Map();
function allowedBits(release) {
  if (!['2004', '2007', '2010', '2013'].includes(release)) return 0;
  if (!sampleBits.has(release)) {
    const file = samples && path.join(samples, `dwg/${release}/acs_sample.dwg`);
    let bits = critical - 1;
    // In a process of its own: the module is not to be trusted after a file
    // with errors.
    if (file && fs.existsSync(file)) {
      const code = execFileSync(process.execPath, [process.argv[1], kitdump, work, modules],
                                { encoding: 'utf8', env: { ...process.env, ORACLE_ERROR_OF: file } });
      bits = Number(code) & (critical - 1);
    }
    sampleBits.set(release, bits);
  }
  return sampleBits.get(release);
}
const guid = /^\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}$/;

function checkLibreDwg(file, release, ours, label, fail) {
  const { data: dwg, error } = readLibreDwg(file);
  if (!dwg) return fail(`${label}: LibreDWG cannot read the file (error ${error})`);
  const extra = error & ~allowedBits(release);
  if (extra) fail(`${label}: LibreDWG error ${error}, bits ${extra} beyond those of the originating program's files`);
  const db = libredwg.convert(dwg);
  const model = db.tables.BLOCK_RECORD.entries.find((b) => b.name.toUpperCase() === '*MODEL_SPACE');
  const theirs = new Map();
  for (const e of db.entities) if (model && e.ownerBlockRecordSoftId === model.handle) theirs.set(e.handle.toUpperCase(), e);
  // The WebAssembly build converts no poly-face or polygon meshes and no
  // regions (on files of the originating program neither).
  const unconverted = (o) => o.type === 'REGION' || (o.type === 'POLYLINE' && (o.values[0] & (16 | 64)));
  let missing = 0;
  for (const o of ours.entities) if (unconverted(o) && !theirs.has(o.handle)) ++missing;
  if (theirs.size + missing !== ours.entities.length) fail(`${label}: LibreDWG sees ${theirs.size} model-space entities, we wrote ${ours.entities.length}`);
  for (const o of ours.entities) {
    const t = theirs.get(o.handle);
    if (!t) {
      if (unconverted(o)) continue;
      fail(`${label}: LibreDWG lacks entity ${o.handle} (${o.type})`);
      continue;
    }
    if (typeName(t.type) !== o.type) fail(`${label}: ${o.handle} is ${t.type} for LibreDWG, ${o.type} for us`);
    if (t.layer !== o.layer) fail(`${label}: ${o.handle} on layer ${t.layer} for LibreDWG, ${o.layer} for us`);
    const v = valuesOf(t);
    if (o.type === 'POLYLINE') {
      // The converter of the WebAssembly build drops the last vertex (it does
      // so on files of the originating program too).
      if (t.vertices.length !== o.values[1] && t.vertices.length !== o.values[1] - 1) fail(`${label}: ${o.handle} has ${t.vertices.length} vertices for LibreDWG, ${o.values[1]} for us`);
    } else if (o.values.length && (v.length !== o.values.length || v.some((x, i) => !near(x, o.values[i]))))
      fail(`${label}: ${o.handle} ${o.type} values ${JSON.stringify(v)} != ${JSON.stringify(o.values)}`);
    if (o.text !== textOf(t)) fail(`${label}: ${o.handle} text ${JSON.stringify(textOf(t))} != ${JSON.stringify(o.text)}`);
  }
  const layers = db.tables.LAYER.entries.map((l) => l.name).sort();
  if (JSON.stringify(layers) !== JSON.stringify([...ours.layers].sort())) fail(`${label}: layers ${layers} != ${ours.layers}`);
  const blocks = db.tables.BLOCK_RECORD.entries.map((b) => b.name).filter((n) => !n.startsWith('*')).sort();
  const ourBlocks = Object.keys(ours.blocks).filter((n) => !n.startsWith('*')).sort();
  if (JSON.stringify(blocks) !== JSON.stringify(ourBlocks)) fail(`${label}: blocks ${blocks} != ${ourBlocks}`);
  // The active viewport looks at the limits.
  const active = db.tables.VPORT.entries.find((v) => v.name === '*Active');
  if (!active || !(active.viewHeight > 0) || !near(active.center.x, ours.viewCenter[0]) || !near(active.center.y, ours.viewCenter[1]))
    fail(`${label}: LibreDWG finds no active viewport on the limits`);
  // The header texts in their places: the GUIDs after the menu name and
  // the dimension texts.
  if (!['13', '14'].includes(release))
    for (const name of ['FINGERPRINTGUID', 'VERSIONGUID'])
      if (!guid.test(db.header[name] ?? '')) fail(`${label}: LibreDWG reads ${name} ${JSON.stringify(db.header[name])}`);
  libredwg.dwg_free(dwg);
}

// libdxfrw reads no multilines, tolerances, shapes or modeler entities (in
// the originating program's files neither): those are not looked for.
const dxfrwKinds = (o) => !['MLINE', 'TOLERANCE', 'SHAPE', '3DSOLID', 'REGION', 'BODY'].includes(o.type);
function checkDxfrw(file, oursAll, label, fail) {
  const ours = { ...oursAll, entities: oursAll.entities.filter(dxfrwKinds) };
  const database = new dxfrw.DRW_Database();
  const handler = new dxfrw.DRW_FileHandler();
  handler.database = database;
  const reader = new dxfrw.DRW_DwgR(fs.readFileSync(file));
  const ok = reader.read(handler, false) || !dxfrwReadsToTheEnd.has(oursAll.release);
  reader.delete();
  if (!ok) {
    fail(`${label}: libdxfrw cannot read the file`);
  } else {
    const all = handler.database.mBlock.entities;
    const ents = { list: [], size() { return this.list.length; }, get(i) { return this.list[i]; } };
    for (let i = 0; i < all.size(); ++i) if (all.get(i).space.value === 0) ents.list.push(all.get(i));
    if (ents.size() !== ours.entities.length) fail(`${label}: libdxfrw sees ${ents.size()} model-space entities, we wrote ${ours.entities.length}`);
    const handles = new Set();
    for (let i = 0; i < ents.size(); ++i) handles.add(ents.get(i).handle.toString(16).toUpperCase());
    for (const o of ours.entities) if (!handles.has(o.handle)) fail(`${label}: libdxfrw lacks entity ${o.handle} (${o.type})`);
    const layers = [];
    for (let i = 0; i < handler.database.layers.size(); ++i) layers.push(handler.database.layers.get(i).name.replace(/\0+$/, ''));
    if (JSON.stringify(layers.sort()) !== JSON.stringify([...ours.layers].sort())) fail(`${label}: libdxfrw layers ${layers}`);
    const vports = [];
    for (let i = 0; i < handler.database.viewports.size(); ++i) vports.push(handler.database.viewports.get(i).name.replace(/\0+$/, ''));
    if (!vports.includes('*Active')) fail(`${label}: libdxfrw finds no active viewport (${vports})`);
  }
  database.delete();
  handler.delete();
}

// With --all every reader runs on every release, its findings outside the
// releases above listed as notes.
const all = process.argv.includes('--all');
const releases = all ? ['2000', '14', '13', '2004', '2007', '2010', '2013'] : [...libreDwgReleases];
const cases = [];
for (const release of releases) {
  const file = path.join(work, `demo_${release}.dwg`);
  execFileSync(kitdump, ['--demo', file, '--release', release, '--type', 'dwg'], { stdio: 'ignore' });
  cases.push({ file, release, label: `demo R${release}` });
}
const sample2000 = samples && path.join(samples, 'dwg/2000/acs_sample.dwg');
if (!sample2000 || !fs.existsSync(sample2000)) {
  console.log(`sample file absent: ${sample2000 || '(no sample folder given)'} (sample checks skipped)`);
} else {
  for (const release of releases) {
    const file = path.join(work, `acs_sample_${release}.dwg`);
    execFileSync(kitdump, [path.join(samples, 'dwg/2000/acs_sample.dwg'), '--write', file, '--release', release, '--type', 'dwg'], { stdio: 'ignore' });
    cases.push({ file, release, label: `acs_sample as R${release}` });
  }
}
for (const c of cases) {
  const ours = kit([c.file, '--entities']);
  const run = (strictFor, check) => {
    if (strictFor.has(c.release)) return check(failOne);
    if (all) check(note);
  };
  run(libreDwgReleases, (f) => checkLibreDwg(c.file, c.release, ours, c.label, f));
  run(dxfrwReleases, (f) => checkDxfrw(c.file, ours, c.label, f));
  console.log(`checked ${c.label}: ${ours.entities.length} entities`);
}
console.log(failures ? `${failures} failures` : `all checks passed (${notes} notes)`);
process.exit(failures ? 1 : 0);
