// Writes the app's manifest in each language of the catalogue: the template's members with the
// name, short name, description and language the catalogue gives. The page links the one of
// the language it speaks, so an installed app is named in it.
// node manifests.cjs core_records.json manifest.webmanifest OUTPUT_FOLDER
'use strict';
const fs = require('fs');
const path = require('path');

const [records, template, folder] = process.argv.slice(2);
if (folder === undefined) {
  throw new Error('usage: node manifests.cjs core_records.json manifest.webmanifest OUTPUT_FOLDER');
}
const {catalogue} = JSON.parse(fs.readFileSync(records, 'utf8'));
const members = JSON.parse(fs.readFileSync(template, 'utf8'));
// The page's first language keeps the manifest's usual name; the others carry their code.
const fileOf = (language) => (language === 'ja' ? 'manifest.webmanifest' :
  `manifest-${language}.webmanifest`);
for (const [language, words] of Object.entries(catalogue)) {
  const manifest = {name: words['page.title'], short_name: words['page.short_name'],
    description: words['page.description'], lang: language, ...members};
  fs.writeFileSync(path.join(folder, fileOf(language)), `${JSON.stringify(manifest, null, 2)}\n`);
}
