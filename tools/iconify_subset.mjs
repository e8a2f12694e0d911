#!/usr/bin/env node
// Picks the brand marks the game takes from Iconify icon sets, for levels that the simple-icons
// subset has no mark for, and writes the vendored subset that the asset build reads.
//
//   mkdir -p SCRATCH && cd SCRATCH && npm install svgpath@2.7.0 \
//     @iconify-json/arcticons@1.2.58 @iconify-json/cib@1.2.3 @iconify-json/logos@1.2.21 \
//     @iconify-json/cbi@1.2.59 @iconify-json/fa6-brands@1.2.6 @iconify-json/bxl@1.2.4 \
//     @iconify-json/streamline-logos@1.2.0
//   node REPO/tools/iconify_subset.mjs --modules SCRATCH/node_modules
//
// Writes, in packs/brands/marks/ (the brand pack's sources, apart from the free game):
//   iconify-subset.json   the sets used (package, version, licence, author) and the icons used:
//                         slug, set, name, title, brand colour, view box and SVG body
//   iconify-matches.json  which mark every level uses, and every match left out and why
//   NOTICE-iconify        the sets, their licences and authors, and the sheets that carry
//                         share-alike pictures
//
// Every icon is chosen by hand (USED), after a look at a render of it beside the brand: the
// icon sets name their icons after apps and companies of every kind, and about half of the
// names that match ours are another company's. Names that match and are left out are recorded
// with the reason (NOT_USED). The colour is the brand's own: the icons are drawn in one colour.
// The SVG bodies are rewritten with absolute path data and arcs written out as curves, which
// the game's SVG rasteriser reads reliably. The output is sorted and has no dates.

import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {letterBoxes} from './mark_letters.mjs';

// The sets looked in, with their pinned versions. A set is shipped from only when its licence
// allows shipping the pictures in a commercial game, at most with attribution and share-alike.
const SETS = {
  'arcticons': '1.2.58', 'cib': '1.2.3', 'logos': '1.2.21', 'cbi': '1.2.59',
  'fa6-brands': '1.2.6', 'bxl': '1.2.4', 'streamline-logos': '1.2.0',
};
const SHIPPABLE = new Set(['CC0-1.0', 'MIT', 'Apache-2.0', 'CC-BY-4.0', 'CC-BY-SA-4.0']);
const SHARE_ALIKE = new Set(['CC-BY-SA-4.0']);

// "<picture name>/<name>": the icon ("set:name"), the brand's colour, and what the icon shows.
const USED = {
  'Cars/MERCEDES-BENZ': ['arcticons:mercedes-me', '333F48', 'the three-pointed star'],
  'Trucks/MERCEDES-BENZ': ['arcticons:mercedes-me', '333F48', 'the three-pointed star'],
  'Cars/LEXUS': ['arcticons:lexus', '1A1A1A', 'the L in an oval'],
  'Cars/PONTIAC': ['arcticons:pontiac', 'C8102E', 'the arrowhead'],
  'Cars/DAIHATSU': ['arcticons:daihatsu', 'E60012', 'the stylised D'],
  'Cars/DAEWOO': ['arcticons:daewoo', '0055A5', 'the shell'],
  'Cars/ZEEKR': ['arcticons:zeekr', '1A1A1A', 'the split square'],
  'Cars/MCLAREN': ['arcticons:mclaren', 'FF8000', 'the speedmark alone'],
  'Cars/CUPRA': ['arcticons:my-cupra', 'B46A4B', 'the tribal mark'],
  'Motorcycles/HONDA': ['arcticons:honda-bikes', 'CC0000', 'the wing of Honda\'s motorcycles'],
  'Motorcycles/ROYAL ENFIELD': ['arcticons:royalenfield', '1A1A1A', 'the winged badge'],
  'Cars/LANCIA': ['arcticons:lancia', '0A3A7A', 'the shield and wheel, the name covered'],
  'Motorcycles/HARLEY-DAVIDSON': ['arcticons:harley-davidson', 'F26522',
    'the bar and shield, the name covered'],
  'Tires/MICHELIN': ['arcticons:michelin', '27509B', 'Bibendum'],
  'OilandGas/PETRO-CANADA': ['arcticons:petrocanada', 'D71920',
    'the maple leaf, the name covered'],
  'OilandGas/ORLEN': ['arcticons:orlen-vitay', 'E30613', 'the eagle\'s head'],
  'Airlines/CATHAY PACIFIC': ['arcticons:cathay-pacific', '006564', 'the brushwing'],
  'Airlines/THAI AIRWAYS': ['arcticons:thai-airways', '5C2D91', 'the orchid'],
  'Airlines/KOREAN AIR': ['arcticons:korean-air', '0064B0', 'the taegeuk'],
  'Airlines/AUSTRIAN AIRLINES': ['arcticons:austrianairlines', 'E30613', 'the arrow'],
  'Airlines/AER LINGUS': ['arcticons:aer-lingus', '008272', 'the shamrock'],
  'Airlines/VIETNAM AIRLINES': ['arcticons:vietnam-airlines', 'B08D3C', 'the golden lotus'],
  'Airlines/WESTJET': ['arcticons:westjet', '0096A9', 'the maple leaf'],
  'Airlines/EUROWINGS': ['arcticons:eurowings', 'A8005F', 'the three stripes'],
  'Airlines/AZUL': ['arcticons:azul', '00378B', 'the map of Brazil'],
  'Airlines/SRILANKAN AIRLINES': ['arcticons:srilankan', '1B365D', 'the peacock'],
};

// Matches looked at and left out: "<picture name>/<name>", the icon and why (or a list of
// such pairs).
const NOT_USED = {
  'Cars/JEEP': ['arcticons:jeep', 'wordmark: Jeep'],
  'Cars/KIA': ['arcticons:kia', 'wordmark: KIA'],
  'Cars/FIAT': ['arcticons:fiat', 'wordmark: FIAT in a ring'],
  'Cars/ISUZU': ['arcticons:isuzu', 'wordmark: ISUZU'],
  'Trucks/ISUZU': ['arcticons:isuzu', 'wordmark: ISUZU'],
  'Cars/HUMMER': ['arcticons:hummer', 'wordmark: HUMMER'],
  'Cars/BYD': ['arcticons:byd', 'wordmark: BYD'],
  'Cars/LOTUS': [['arcticons:lotus', 'a lotus flower, not the car maker\'s roundel'],
    ['logos:lotus', 'a flower of petals, not the car maker\'s roundel']],
  'Motorcycles/PEUGEOT': ['arcticons:peugeot',
    'the car maker\'s lion; Peugeot Motocycles is another company'],
  'Bicycles/PEUGEOT': ['arcticons:peugeot',
    'the car maker\'s lion; Cycles Peugeot is another company'],
  'Cars/ROVER': ['arcticons:rover', 'Rover, the dog-walking app, not the car maker'],
  'Cars/BRISTOL': ['arcticons:bristol', 'another Bristol, not the car maker'],
  'Aerospace/BRISTOL': ['arcticons:bristol', 'another Bristol, not the aircraft maker'],
  'Aerospace/ROLLS-ROYCE': ['arcticons:rolls-royce',
    'the RR monogram of an app, not the aero-engine group\'s own logo'],
  'Cars/GEO': ['arcticons:geo', 'an app called Geo, not the car marque'],
  'Cars/SATURN': ['arcticons:saturn', 'a ringed planet of an app, not the car maker\'s badge'],
  'Cars/PROTON': ['arcticons:proton', 'Proton, the e-mail company, not the car maker'],
  'Cars/KARMA': ['logos:karma', 'Karma, the software, not Karma Automotive'],
  'Motorcycles/ZERO': ['arcticons:zero', 'wordmark of an app called Zero'],
  'Motorcycles/ARCH': ['arcticons:arch', 'Arch Linux, not Arch Motorcycle'],
  'Tires/COOPER': ['arcticons:cooper', 'an app called Cooper, not Cooper Tires'],
  'Tires/APOLLO': ['arcticons:apollo', 'Apollo, the music app, not Apollo Tyres'],
  'AutoSuppliers/DANA': ['arcticons:dana', 'an app called DANA, not the supplier'],
  'AutoSuppliers/MOMO': ['arcticons:momo', 'MOMO, the payment app, not the steering-wheel maker'],
  'OilandGas/TOTALENERGIES': ['arcticons:total-energies', 'the letters T and E'],
  'OilandGas/LUKOIL': ['arcticons:lukoil-filling-station', 'the letters LUK'],
  'Tractors/SAME': ['arcticons:same', 'an app called Same, not the tractor maker'],
  'Tractors/JCB': ['logos:jcb', 'JCB, the card company, not the machinery maker'],
  'Airlines/EMIRATES': ['arcticons:emirates', 'the name, in Arabic and in letters'],
  'Airlines/EASYJET': ['arcticons:easy-jet', 'wordmark: easyJet'],
  'Airlines/JETBLUE': ['arcticons:jetblue', 'wordmark: jetBlue'],
  'Airlines/ALL NIPPON AIRWAYS': ['arcticons:all-nippon-airways',
    'ANA across the tail: covered, a plain tail is left'],
  'Airlines/SAS': ['arcticons:sas', 'wordmark: SAS'],
  'Airlines/WIZZ AIR': ['arcticons:wizz-air', 'wordmark: WIZZ'],
  'Airlines/ALASKA AIRLINES': ['arcticons:alaska-airlines',
    'a letter A in a ring, not the face on the airline\'s tails'],
  'Airlines/BRUSSELS AIRLINES': ['arcticons:brussels-airlines',
    'a square grid of dots, not the airline\'s dotted b'],
  'Airlines/SPIRIT AIRLINES': ['arcticons:spirit-airlines', 'wordmark: spirit'],
  'Airlines/CEBU PACIFIC': ['arcticons:cebu-pacific', 'not the airline\'s mark as it flies'],
  'Aerospace/DOUGLAS': ['arcticons:douglas', 'Douglas, the perfume shop, not the aircraft maker'],
  'Aerospace/CIRRUS': ['logos:cirrus', 'Cirrus, the cash network, not Cirrus Aircraft'],
  'Yacht/PRINCESS': ['arcticons:princess', 'Princess Cruises, not Princess Yachts'],
  'Boats/FOUNTAIN': ['arcticons:fountain', 'an app called Fountain, not Fountain Powerboats'],
  'Bicycles/CUBE': ['logos:cube', 'Cube, the software, not the bicycle maker'],
  'Bicycles/SANTA CRUZ': ['arcticons:santa-cruz', 'not Santa Cruz Bicycles\' mark'],
  'Bicycles/FOCUS': ['arcticons:focus', 'Focus, an app, not the bicycle maker'],
  'Bicycles/POLYGON': ['arcticons:polygon', 'Polygon, the blockchain, not the bicycle maker'],
};

// Icons that set the name beside a symbol: regions (x, y, w, h in the icon's view box, drawn
// loosely around each word) where the letters are; as in the simple-icons script, the
// subpaths wholly inside a region are the letters, and the question picture covers them.
const LETTERS = {
  'arcticons:harley-davidson': [[5, 19.5, 38, 7.5]],
  'arcticons:lancia': [[12.5, 19, 23, 7]],
  'arcticons:petrocanada': [[8.5, 31, 31, 9]],
};
// Margin around the letters' centre lines, in view-box units: half the stroke and a little.
const STROKE_MARGIN = 1.0;

// Sets left out whole, and why (recorded in the matches file).
const SETS_NOT_USED = {
  'cbi': 'CC BY-NC-SA 4.0: no commercial use',
};

function parseArgs(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const out = {modules: '', repo: path.resolve(here, '..')};
  for (let i = 0; i < argv.length; i += 2) {
    const [key, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`missing value after ${key}`);
    if (key === '--modules') out.modules = path.resolve(value);
    else if (key === '--repo') out.repo = path.resolve(value);
    else throw new Error(`unknown option ${key}`);
  }
  if (!out.modules) throw new Error('--modules DIR (the scratch node_modules folder) is needed');
  return out;
}

const readJson = (file) => JSON.parse(fs.readFileSync(file, 'utf8'));

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const svgpath = (await import(pathToFileURL(path.join(args.modules, 'svgpath', 'index.js'))))
      .default;
  const sets = {};
  for (const [prefix, version] of Object.entries(SETS)) {
    const dir = path.join(args.modules, '@iconify-json', prefix);
    const pkg = readJson(path.join(dir, 'package.json'));
    if (pkg.version !== version) {
      throw new Error(`expected ${pkg.name} ${version}, found ${pkg.version}`);
    }
    sets[prefix] = {pkg, info: readJson(path.join(dir, 'info.json')),
      icons: readJson(path.join(dir, 'icons.json'))};
  }
  const lookup = (id) => {
    const [prefix, name] = id.split(':');
    const set = sets[prefix];
    if (!set) throw new Error(`unknown set in ${id}`);
    const icon = set.icons.icons[name];
    if (!icon) throw new Error(`no icon ${id}`);
    return {prefix, name, icon, set};
  };

  const levels = {};
  // The game's categories, in category order: picture name and content file.
  const categories = readJson(path.join(args.repo, 'catalogue', 'categories.json'))
      .map((row) => [row.picture, `${row.file}.json`]);
  for (const [pic, file] of categories) {
    readJson(path.join(args.repo, 'catalogue', 'data', file)).forEach((level, k) => {
      levels[`${pic}/${level.name}`] = {category: pic, level: k + 1, name: level.name};
    });
  }
  const levelOf = (key) => {
    if (!levels[key]) throw new Error(`no level ${key} in the catalogue`);
    return levels[key];
  };

  const used = new Map();
  const entries = [];
  for (const [key, [id, hex, shows]] of Object.entries(USED)) {
    const {prefix, name, icon, set} = lookup(id);
    const licence = set.info.license.spdx;
    if (!SHIPPABLE.has(licence)) throw new Error(`${id}: licence ${licence} is not shippable`);
    const slug = `${prefix}-${name}`;
    entries.push({...levelOf(key), slug, icon: id, shows});
    const body = icon.body.replace(/\sd="([^"]*)"/g,
        (_, d) => ` d="${svgpath(d).abs().unarc().unshort().round(3).toString()}"`);
    if (!used.has(slug)) {
      const width = icon.width || set.icons.width || 16;
      const height = icon.height || set.icons.height || 16;
      const out = {slug, set: prefix, name, title: levelOf(key).name, hex, width, height,
        body: body.replaceAll('currentColor', '#000')};
      if (LETTERS[id]) {
        // The letters as SVG elements of their own: each path keeps its attributes, with only
        // its letters' subpaths.
        const elements = [...out.body.matchAll(/<path\b[^>]*\sd="([^"]*)"[^>]*\/>/g)];
        const {mask, letters} = letterBoxes(svgpath, id, elements.map((e) => e[1]), LETTERS[id],
            Math.max(width, height), STROKE_MARGIN);
        out.mask = mask;
        out.letters_body = elements.map((e, k) => letters[k] ?
          e[0].replace(` d="${e[1]}"`, ` d="${letters[k]}"`) : '').join('');
      }
      used.set(slug, out);
    }
  }
  const pairs = (v) => Array.isArray(v[0]) ? v : [v];
  const notUsed = Object.entries(NOT_USED).flatMap(([key, v]) => pairs(v).map(([id, reason]) => {
    lookup(id);
    if (USED[key]) throw new Error(`${key} is both used and left out`);
    return {...levelOf(key), icon: id, reason};
  }));
  // Every icon whose name is a level's name, in any set looked in, is accounted for: used,
  // left out above, or left out here because the level has simple-icons' mark or the set's
  // licence does not allow shipping. A match nobody has looked at stops the script.
  const simpleIcons = new Set(
      readJson(path.join(args.repo, 'packs', 'brands', 'marks', 'matches.json'))
      .entries.map((e) => `${e.category}/${e.name}`));
  const norm = (t) => t.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase()
      .replace(/[^a-z0-9]/g, '');
  const byName = new Map();
  for (const [prefix, set] of Object.entries(sets)) {
    for (const name of Object.keys(set.icons.icons)) {
      const k = norm(name);
      if (!byName.has(k)) byName.set(k, []);
      byName.get(k).push(`${prefix}:${name}`);
    }
  }
  for (const [key, level] of Object.entries(levels)) {
    for (const id of byName.get(norm(level.name)) || []) {
      if ((USED[key] && USED[key][0] === id) ||
          (NOT_USED[key] && pairs(NOT_USED[key]).some(([other]) => other === id))) {
        continue;
      }
      const licence = sets[id.split(':')[0]].info.license.spdx;
      let reason = '';
      if (!SHIPPABLE.has(licence)) reason = `licence ${licence}`;
      else if (USED[key]) reason = `the level uses ${USED[key][0]}`;
      else if (simpleIcons.has(key)) reason = 'the level uses simple-icons\' mark';
      else throw new Error(`${key}: ${id} matches the name and has not been looked at`);
      notUsed.push({...level, icon: id, reason});
    }
  }
  const order = (a, b) => a.category.localeCompare(b.category) || a.level - b.level;
  entries.sort(order);
  notUsed.sort(order);

  const icons = [...used.values()].sort((a, b) => a.slug.localeCompare(b.slug));
  const setsUsed = [...new Set(icons.map((i) => i.set))].sort().map((prefix) => {
    const {pkg, info} = sets[prefix];
    return {prefix, package: pkg.name, version: pkg.version, name: info.name,
      license: info.license.spdx, license_title: info.license.title,
      license_url: info.license.url, author: info.author.name, source: info.author.url};
  });

  const marksDir = path.join(args.repo, 'packs', 'brands', 'marks');
  const write = (name, text) => fs.writeFileSync(path.join(marksDir, name), text);
  write('iconify-subset.json', JSON.stringify({sets: setsUsed, icons}, null, 1) + '\n');
  write('iconify-matches.json', JSON.stringify({
    sets_looked_in: Object.entries(SETS).map(([prefix, version]) => ({prefix, version,
      license: sets[prefix].info.license.spdx,
      ...(SETS_NOT_USED[prefix] ? {not_used: SETS_NOT_USED[prefix]} : {})})),
    entries, not_used: notUsed}, null, 1) + '\n');

  // The brand pack's sheets that hold each set's pictures: those of a category's levels 1 to 60
  // are in its sheets 1, and so on, question and answer sheets.
  const sheetsOf = (prefix) => [...new Set(entries.filter((e) => e.icon.startsWith(prefix + ':'))
      .flatMap((e) => {
        const n = Math.floor((e.level - 1) / 60) + 1;
        return [`${e.category}Question${n}`, `${e.category}Answer${n}`];
      }))].sort();
  const lines = [
    'Brand marks from Iconify icon sets',
    '==================================',
    '',
    'A few levels that simple-icons has no mark for show a brand mark drawn in an Iconify icon',
    'set, taken from the set\'s npm package. Only the icons listed in iconify-subset.json are',
    'shipped, recoloured in the brand\'s colour and scaled onto the brand pack\'s pictures;',
    'iconify-matches.json records which level uses which icon.',
    '',
  ];
  for (const s of setsUsed) {
    lines.push(`${s.name} (${s.prefix}), npm package ${s.package} version ${s.version}`,
        `  by ${s.author}, ${s.source}`,
        `  licence: ${s.license_title} (${s.license}), ${s.license_url}`,
        '  icons used:',
        ...wrap(icons.filter((i) => i.set === s.prefix).map((i) => i.name).join(', '), 86)
            .map((l) => '    ' + l));
    if (SHARE_ALIKE.has(s.license)) {
      lines.push(`  These pictures, as adapted here (recoloured, scaled and set on a card), are`,
          `  shared under the same licence, ${s.license_title}. They are in the sheets`,
          ...wrap(sheetsOf(s.prefix).join(', '), 86).map((l) => '    ' + l),
          `  (<sheet>.png in the brand pack, packs/brands/, and its small copy <sheet>_Thumb.png);`,
          `  the sheets' other pictures are not.`);
    }
    lines.push('');
  }
  lines.push(
      'The sets record no licence or brand guidelines for single icons: the licence above is',
      'the set\'s, and covers the drawings. The brands they show are trademarks of their',
      'owners; they are shown to name the brands in a quiz, which does not imply any',
      'affiliation with or endorsement by them.', '');
  write('NOTICE-iconify', lines.join('\n'));
  console.log(`iconify: ${entries.length} levels use a mark (${icons.length} icons); ` +
      `${notUsed.length} matches left out`);
}

function wrap(text, width) {
  const out = [''];
  for (const word of text.split(' ')) {
    if (out[out.length - 1].length + word.length + 1 > width) out.push('');
    out[out.length - 1] += (out[out.length - 1] ? ' ' : '') + word;
  }
  return out;
}

main().catch((e) => {
  console.error(`iconify_subset: ${e.message}`);
  process.exit(1);
});
