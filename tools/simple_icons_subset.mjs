#!/usr/bin/env node
// Picks the brand marks the game uses from the simple-icons package and writes the vendored
// subset that the asset build reads, so that building the game never needs npm.
//
//   mkdir -p SCRATCH && cd SCRATCH && npm install simple-icons@16.38.0 svgpath@2.7.0
//   node REPO/tools/simple_icons_subset.mjs --package SCRATCH/node_modules/simple-icons
//
// Writes, in packs/brands/marks/ (the brand pack's sources, apart from the free game):
//   simple-icons-subset.json  the icons used: slug, title, hex, SVG path, source, licence
//   matches.json              which mark every level uses, and every match left out and why
//   NOTICE                    the package, its version, licence and disclaimer, attributions
//
// Rules:
// - A level matches an icon when the brand's name, turned into a slug by the package's own
//   titleToSlug, equals the icon's slug or its title's slug, or when REVIEWED names the icon.
//   The package's aliases are not used.
// - A match is left out when the icon is another company of the same name (REJECTED, reviewed
//   by eye), when its licence does not allow redistribution with at most an attribution, or
//   when the mark is the brand's name in letters (WORDMARKS): a question picture must not give
//   the answer away, so such levels get an original emblem instead.
// - A mark that sets the name beside a symbol is used with the outlines of its letters
//   (LETTERS): the question picture covers them, the answer picture shows the whole mark.
// - Names that only come close to an icon's title (NEAR) were looked at too; none is used, and
//   the record says why.
// The output is sorted and has no dates, so the same package gives the same files.

import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {letterBoxes} from './mark_letters.mjs';

const PINNED_VERSION = '16.38.0';

// Brands whose icon carries a longer title, matched by hand after a look at the icon:
// "<picture name>/<name>" and the icon's slug.
const REVIEWED = {
  'Aerospace/MITSUBISHI HEAVY INDUSTRIES': 'mitsubishi',
  'Cars/RIMAC': 'rimacautomobili',
  'Motorcycles/PIAGGIO': 'piaggiogroup',
  'Motorcycles/YAMAHA': 'yamahamotorcorporation',
};

// Same name, another brand: "<picture name>/<slug>" and what the icon really is.
const REJECTED = {
  'Cars/saturn': 'Saturn, the electronics retailer, not the car maker',
  'Cars/eagle': 'Eagle, the picture-collecting app, not the car marque',
  'Cars/lucid': 'Lucid, the software company, not Lucid Motors',
  'Cars/proton': 'Proton, the e-mail company, not the car maker',
  'Motorcycles/honda': 'the car maker\'s H; the motorcycles carry Honda\'s wing, from Iconify',
  'Motorcycles/peugeot': 'the car maker\'s shield; Peugeot Motocycles is another company',
  'Motorcycles/norton': 'Norton, the antivirus software, not the motorcycle maker',
  'Trucks/renault': 'the car maker\'s 2021 lozenge; Renault Trucks, of the Volvo Group, is another company',
  'Aerospace/rollsroyce': 'the RR of Rolls-Royce Motor Cars, the car maker; the aero-engine group is another company',
  'AutoSuppliers/delphi': 'Delphi, the programming tool, not the automotive supplier',
  'Tractors/jcb': 'JCB, the Japanese card company, not the machinery maker',
  'Tractors/lamborghini': 'the car maker\'s bull; the tractor maker has its own mark',
  'Boats/pearson': 'Pearson, the education company, not the boat builder',
  'Bicycles/peugeot': 'the car maker\'s shield; Cycles Peugeot is another company',
  'Bicycles/mongoose': 'Mongoose, the database library, not the bicycle maker',
  'Bicycles/yeti': 'YETI, the cooler maker, not Yeti Cycles',
  'Bicycles/orange': 'Orange, the telecoms company, not Orange Bikes',
  'Bicycles/polygon': 'Polygon, the blockchain, not the bicycle maker',
  'Bicycles/ktm': 'the motorcycle maker\'s mark, not that of the bicycle maker',
};

// Marks that are the brand's name in letters, wholly or in the letters a player would type,
// with nothing left to show once the letters are hidden.
// Marks a level does not take because its recipe makes a better picture from another collection
// (packs/brands/recipes/): the record says why.
const OTHER_SOURCE = {
  'Cars/chrysler': 'the wings lose their middle with the lettered badge; the car collection\'s wings keep it, ' +
    'the badge painted over',
  'Cars/porsche': 'the crest loses its top with the lettered band; the car collection\'s crest keeps it, ' +
    'the band painted over',
};

const WORDMARKS = {
  airbus: 'AIRBUS', caterpillar: 'CAT, its triangle the bar of the A', daf: 'DAF',
  easyjet: 'easyJet', emirates: 'the name in Arabic calligraphy',
  etihadairways: 'ETIHAD, and the name in Arabic', fiat: 'FIAT in a plain ring', iveco: 'IVECO',
  jeep: 'Jeep', jetblue: 'jetBlue', kia: 'KIA', ktm: 'KTM', mahindra: 'mahindra',
  mclaren: 'McLaren, the speedmark a small swoosh over the name that a mask would half hide',
  s7airlines: 'S7', vespa: 'Vespa', virginatlantic: 'Virgin', wizzair: 'WIZZ',
};

// Names close to an icon's title, looked at by eye and left out: "<picture name>/<name>", the
// icon's slug and why.
const NEAR = {
  'Cars/ALPINE': ['alpinelinux', 'Alpine Linux, the operating system, not the car maker'],
  'Cars/MARUTI SUZUKI': ['suzuki', 'the Suzuki S: the same picture as the level SUZUKI'],
  'Cars/MORRIS': ['morrisons', 'Morrisons, the supermarket, not the car maker'],
  'Cars/STANDARD': ['standardjs', 'StandardJS, the code style, not the car maker'],
  'Cars/TOGG': ['toggl', 'Toggl, the time tracker, not the car maker'],
  'Motorcycles/INDIAN': ['indiansuperleague', 'the football league, not the motorcycle maker'],
  'Motorcycles/ZERO': ['zerotier', 'ZeroTier, the network software, not Zero Motorcycles'],
  'Motorcycles/ARCH': ['archlinux', 'Arch Linux, the operating system, not Arch Motorcycle'],
  'Tires/TOYO': ['toyota', 'the car maker, not Toyo Tires'],
  'Tires/COOPER': ['coop', 'Co-op, the retailer, not Cooper Tires'],
  'Tires/NOKIAN': ['nokia', 'Nokia, the telecoms company, not Nokian Tyres'],
  'Tires/APOLLO': ['apollographql', 'Apollo GraphQL, the software, not Apollo Tyres'],
  'AutoSuppliers/HYUNDAI MOBIS': ['hyundai', 'the car maker\'s badge; the supplier has its own mark'],
  'AutoSuppliers/ALPINE': ['alpinelinux', 'Alpine Linux, the operating system, not Alpine Electronics'],
  'OilandGas/CASTROL': ['castro', 'Castro, the podcast app, not Castrol'],
  'OilandGas/SUNOCO': ['suno', 'Suno, the music app, not Sunoco'],
  'Tractors/FORDSON': ['ford', 'the Ford oval, a wordmark of another name'],
  'Airlines/VIRGIN AUSTRALIA': ['virgin', 'wordmark: Virgin'],
  'Airlines/ICELANDAIR': ['iceland', 'Iceland, the supermarket, not the airline'],
  'Airlines/VIRGIN AMERICA': ['virgin', 'wordmark: Virgin'],
  'Airlines/PIA': ['privateinternetaccess', 'Private Internet Access, the VPN, not the airline'],
  'Airlines/DELTA AIR LINES': ['delta', 'the widget, small once the name beside it is taken off; ' +
    'the level shows the tail symbol of the airline collection'],
  'Aerospace/VIRGIN GALACTIC': ['virgin', 'wordmark: Virgin'],
  'Aerospace/AIRBUS HELICOPTERS': ['airbus', 'wordmark: AIRBUS'],
  'Aerospace/HONDA AIRCRAFT': ['honda', 'the car maker\'s H badge; HondaJet has its own mark'],
  'Aerospace/CIRRUS': ['cirrusci', 'Cirrus CI, the build service, not Cirrus Aircraft'],
  'Aerospace/ROCKET LAB': ['rocket', 'Rocket, the app, not Rocket Lab'],
  'Aerospace/ROCKWELL': ['rockwellautomation', 'Rockwell Automation, not the aerospace company'],
  'Aerospace/HONEYWELL AEROSPACE': ['honey', 'Honey, the shopping app, not Honeywell'],
  'Aerospace/ROCKETDYNE': ['rocket', 'Rocket, the app, not Rocketdyne'],
  'Yacht/ICON YACHTS': ['icon', 'ICON, the 3D-printing builder, not the yacht yard'],
  'Bicycles/KONA': ['konami', 'Konami, the game maker, not Kona Bikes'],
  'Bicycles/LOOK': ['looker', 'Looker, the data software, not LOOK Cycle'],
  'Bicycles/FUJI': ['fujifilm', 'Fujifilm, not Fuji Bikes'],
  'Bicycles/ARGON 18': ['argo', 'Argo, the software, not Argon 18'],
  'Bicycles/BATAVUS': ['bata', 'Bata, the shoe maker, not Batavus'],
  'Bicycles/HERO': ['heroui', 'HeroUI, the software, not Hero Cycles'],
  'Bicycles/PIVOT': ['pivotaltracker', 'Pivotal Tracker, the software, not Pivot Cycles'],
  'Bicycles/RIVENDELL': ['rive', 'Rive, the animation tool, not Rivendell Bicycle Works'],
};

// Marks with the name set beside a symbol: the regions (x, y, w, h in the icon's 24-unit
// square, drawn loosely around each word on a render of the icon) where the letters are. The
// letters are the subpaths of the icon's path that lie wholly inside a region; the question
// picture covers each region's letters with a box fitted to them, and keeps the symbol.
const LETTERS = {
  aral: [[2.8, 8.0, 18.5, 7.5]],
  astonmartin: [[6.2, 9.4, 11.6, 2.8]],
  bmw: [[3.0, 3.2, 5.2, 5.6], [9.0, 0.8, 6.0, 5.0], [16.2, 3.2, 5.2, 5.6]],
  chrysler: [[1.8, 8.9, 20.4, 2.6], [8.8, 12.0, 6.4, 1.3]],
  delta: [[4.55, 10.3, 19.45, 3.6]],
  ducati: [[2.0, 2.5, 20.0, 5.5]],
  ford: [[2.6, 8.8, 18.8, 6.4]],
  japanairlines: [[4.5, 16.8, 15.5, 6.2]],
  klm: [[0, 12.8, 24, 6.4]],
  man: [[0.8, 13.8, 22.4, 5.4]],
  mg: [[2.5, 2.0, 19.0, 20.0]],
  mini: [[7.5, 9.5, 9.0, 5.0]],
  nissan: [[0, 10.0, 24, 4.0]],
  peugeot: [[2.2, 1.3, 19.6, 3.6]],
  piaggiogroup: [[6.5, 18.0, 15.0, 4.5]],
  porsche: [[2.4, 0.3, 19.2, 3.8]],
  ram: [[0, 19.5, 24, 4.5]],
  volvo: [[2.5, 10.0, 19.0, 3.8]],
};
// Marks whose letters are covered with a bar in the mark's colour, whatever lies around them:
// Nissan's name sits in the gap of its ring, where its older badges had a bar.
const COVER_FILL = new Set(['nissan']);
// Margin around the letters' outlines, in icon units: covers their soft edges once drawn.
const LETTER_MARGIN = 0.25;

// Licences that allow shipping the mark in a commercial game, at most with an attribution.
// An icon with no licence field falls under the package's own CC0.
const FREE = new Set(['CC0-1.0', 'Unlicense']);
const WITH_ATTRIBUTION = new Set(['CC-BY-2.5', 'CC-BY-3.0', 'CC-BY-4.0', 'MIT', 'Apache-2.0',
  'BSD-2-Clause', 'BSD-3-Clause']);

function parseArgs(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const out = {package: '', repo: path.resolve(here, '..')};
  for (let i = 0; i < argv.length; i += 2) {
    const [key, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`missing value after ${key}`);
    if (key === '--package') out.package = path.resolve(value);
    else if (key === '--repo') out.repo = path.resolve(value);
    else throw new Error(`unknown option ${key}`);
  }
  if (!out.package) throw new Error('--package DIR (the installed simple-icons folder) is needed');
  return out;
}

function readJson(file) {
  return JSON.parse(fs.readFileSync(file, 'utf8'));
}

// The licence upstream records for the icon itself, or '' when it records none.
function licenceOf(icon) {
  return icon.license ? icon.license.type : '';
}

function attributionOf(icon) {
  if (!icon.license) return '';
  const where = icon.license.url || icon.source;
  return `${icon.title}: ${icon.license.type}${where ? ', ' + where : ''}`;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const pkg = readJson(path.join(args.package, 'package.json'));
  if (pkg.name !== 'simple-icons' || pkg.version !== PINNED_VERSION) {
    throw new Error(`expected simple-icons ${PINNED_VERSION}, found ${pkg.name} ${pkg.version}`);
  }
  const {titleToSlug, svgToPath} = await import(pathToFileURL(path.join(args.package, 'sdk.mjs')));
  const svgpath = (await import(pathToFileURL(path.join(args.package, '..', 'svgpath', 'index.js'))))
      .default;
  const data = readJson(path.join(args.package, 'data', 'simple-icons.json'));
  const icons = Array.isArray(data) ? data : data.icons;

  const bySlug = new Map();
  const byTitle = new Map();
  for (const icon of icons) {
    icon.slug = icon.slug || titleToSlug(icon.title);
    bySlug.set(icon.slug, icon);
    if (!byTitle.has(titleToSlug(icon.title))) byTitle.set(titleToSlug(icon.title), icon);
  }

  const used = new Map();
  const entries = [];
  const notUsed = [];
  // The game's categories, in category order: picture name and content file.
  const categories = readJson(path.join(args.repo, 'catalogue', 'categories.json'))
      .map((row) => [row.picture, `${row.file}.json`]);
  for (const [pic, file] of categories) {
    const levels = readJson(path.join(args.repo, 'catalogue', 'data', file));
    levels.forEach((level, k) => {
      const key = titleToSlug(level.name);
      const reviewed = REVIEWED[`${pic}/${level.name}`];
      const icon = reviewed ? bySlug.get(reviewed) : bySlug.get(key) || byTitle.get(key);
      if (!icon) {
        if (reviewed) throw new Error(`no icon ${reviewed} for ${pic}/${level.name}`);
        const near = NEAR[`${pic}/${level.name}`];
        if (near) {
          const other = bySlug.get(near[0]);
          if (!other) throw new Error(`no icon ${near[0]} for ${pic}/${level.name}`);
          notUsed.push({category: pic, level: k + 1, name: level.name, slug: other.slug,
            title: other.title, match: 'near', reason: near[1]});
        }
        return;
      }
      const record = {category: pic, level: k + 1, name: level.name, slug: icon.slug,
        title: icon.title, match: reviewed ? 'reviewed' : bySlug.has(key) ? 'slug' : 'title'};
      const licence = licenceOf(icon);
      let reason = '';
      if (REJECTED[`${pic}/${icon.slug}`]) reason = 'other brand: ' + REJECTED[`${pic}/${icon.slug}`];
      else if (licence && !FREE.has(licence) && !WITH_ATTRIBUTION.has(licence)) {
        reason = 'licence ' + licence;
      }
      else if (WORDMARKS[icon.slug]) reason = 'wordmark: ' + WORDMARKS[icon.slug];
      else if (OTHER_SOURCE[`${pic}/${icon.slug}`]) {
        reason = 'other source: ' + OTHER_SOURCE[`${pic}/${icon.slug}`];
      }
      if (reason) {
        notUsed.push({...record, reason});
        return;
      }
      entries.push(record);
      used.set(icon.slug, icon);
    });
  }

  const subsetIcons = [...used.values()].sort((a, b) => a.slug.localeCompare(b.slug)).map(
      (icon) => {
        const svg = fs.readFileSync(path.join(args.package, 'icons', icon.slug + '.svg'), 'utf8');
        const out = {slug: icon.slug, title: icon.title, hex: icon.hex.toUpperCase(),
          path: svgToPath(svg), source: icon.source};
        if (icon.license) out.license = icon.license.type;
        if (icon.license && icon.license.url) out.license_url = icon.license.url;
        if (icon.guidelines) out.guidelines = icon.guidelines;
        if (LETTERS[icon.slug]) {
          const {mask, letters} = letterBoxes(svgpath, icon.slug, [out.path], LETTERS[icon.slug],
              24, LETTER_MARGIN);
          Object.assign(out, {mask, letters: letters.join('')});
          if (COVER_FILL.has(icon.slug)) out.cover = 'fill';
        }
        return out;
      });

  const marksDir = path.join(args.repo, 'packs', 'brands', 'marks');
  fs.mkdirSync(marksDir, {recursive: true});
  const write = (name, text) => fs.writeFileSync(path.join(marksDir, name), text);
  write('simple-icons-subset.json', JSON.stringify({package: 'simple-icons',
    version: PINNED_VERSION, license: pkg.license, icons: subsetIcons}, null, 1) + '\n');
  write('matches.json', JSON.stringify({package: 'simple-icons', version: PINNED_VERSION,
    wordmarks: Object.keys(WORDMARKS).sort(), entries, not_used: notUsed}, null, 1) + '\n');

  const attributions = subsetIcons.map((i) => attributionOf(used.get(i.slug))).filter(Boolean);
  const lines = [
    'Brand marks in the logo pictures',
    '================================',
    '',
    `Most marks come from the npm package simple-icons, version ${PINNED_VERSION}`,
    `(https://simpleicons.org), whose data is released under ${pkg.license}. Only the`,
    `${subsetIcons.length} icons listed in simple-icons-subset.json are shipped; matches.json records`,
    'which level uses which icon.',
    '',
    'Licences of the single marks: the package records a licence for some of its icons; an',
    'icon whose recorded licence does not allow redistribution (at most with attribution) is',
    'not used. ' + (attributions.length ?
      'For the icons used, it records these, to be attributed:' :
      'For none of the icons used does it record a licence of its own: the package\'s CC0'),
    ...(attributions.length ? attributions.map((a) => '  ' + a) : [
      'dedication covers its data, and no further licence to the marks themselves is stated.']),
    'Each icon\'s "source" in simple-icons-subset.json says where upstream took the mark from.',
    '',
    'Brand guidelines: for these marks the package links the owner\'s guidelines or terms:',
    ...subsetIcons.filter((i) => i.guidelines).map((i) => `  ${i.title}: ${i.guidelines}`),
    '',
    'Trademarks: all brand names and logos are trademarks of their respective owners. They are',
    'shown to name the brands in a quiz; this does not imply any affiliation with or endorsement',
    'by them.',
    '',
    'The package\'s disclaimer follows.',
    '',
    fs.readFileSync(path.join(args.package, 'DISCLAIMER.md'), 'utf8').trimEnd(),
    '',
  ];
  write('NOTICE', lines.join('\n'));

  const levels = categories.reduce(
      (n, [, file]) => n + readJson(path.join(args.repo, 'catalogue', 'data', file)).length, 0);
  console.log(`simple-icons ${PINNED_VERSION}: ${entries.length} of ${levels} levels use a mark ` +
      `(${subsetIcons.length} icons); ${notUsed.length} matches left out`);
}

main().catch((e) => {
  console.error(`simple_icons_subset: ${e.message}`);
  process.exit(1);
});
