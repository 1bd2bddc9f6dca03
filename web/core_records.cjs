// Writes the answers of some of the core's calls that take no argument, as one JSON object
// (call name -> parsed answer), so that the page holds them from its first byte instead of
// asking the core once it has loaded. Runs a module built from the same sources as the core the
// page ships (web/record_bindings.cpp), with its loader.
// With --apart, the catalogue's words whose keys start with PREFIX go into APART.json instead (by
// language, as the catalogue is), for a part of the page that comes only when it is asked for.
// node core_records.cjs wwcore.js wwcore.wasm OUTPUT.json CALL... [--apart PREFIX APART.json]
'use strict';
const fs = require('fs');

const args = process.argv.slice(2);
const apartAt = args.indexOf('--apart');
const [prefix, apartOutput] = apartAt >= 0 ? args.splice(apartAt, 3).slice(1) : [null, null];
const [loader, wasm, output, ...calls] = args;
if (calls.length === 0 || (apartAt >= 0 && !apartOutput)) {
  throw new Error('usage: node core_records.cjs wwcore.js wwcore.wasm OUTPUT.json CALL... ' +
      '[--apart PREFIX APART.json]');
}

// Moves the words of `catalogue` (language -> key -> text) whose keys start with `prefix` into
// an object of the same shape, which it returns.
function takeApart(catalogue) {
  const apart = {};
  for (const [language, words] of Object.entries(catalogue)) {
    apart[language] = {};
    for (const key of Object.keys(words).filter((name) => name.startsWith(prefix))) {
      apart[language][key] = words[key];
      delete words[key];
    }
  }
  return apart;
}

// The loader is written for browsers (a script defining createWwCore); it gets the module
// through instantiateWasm, as the page gives it, so it never looks for a file itself.
const createWwCore = new Function(`${fs.readFileSync(loader, 'utf8')}\nreturn createWwCore;`)();
createWwCore({
  instantiateWasm(imports, receive) {
    WebAssembly.instantiate(fs.readFileSync(wasm), imports)
        .then((built) => receive(built.instance, built.module));
    return {};
  },
}).then((core) => {
  const records = {};
  for (const call of calls) {
    const exported = core[`_ww_${call}`];
    if (typeof exported !== 'function') {
      throw new Error(`the core has no call ${call}`);
    }
    records[call] = JSON.parse(core.UTF8ToString(exported()));
  }
  if (prefix !== null) {
    if (!records.catalogue) {
      throw new Error('--apart takes words of the catalogue, which was not asked for');
    }
    fs.writeFileSync(apartOutput, `${JSON.stringify(takeApart(records.catalogue))}\n`);
  }
  fs.writeFileSync(output, `${JSON.stringify(records)}\n`);
}).catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
