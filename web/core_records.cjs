// Writes the answers of some of the core's calls that take no argument, as one JSON object
// (call name -> parsed answer), so that the page holds them from its first byte instead of
// asking the core once it has loaded. Runs a module built from the same sources as the core the
// page ships (web/record_bindings.cpp), with its loader.
// node core_records.cjs wwcore.js wwcore.wasm OUTPUT.json CALL...
'use strict';
const fs = require('fs');

const [loader, wasm, output, ...calls] = process.argv.slice(2);
if (calls.length === 0) {
  throw new Error('usage: node core_records.cjs wwcore.js wwcore.wasm OUTPUT.json CALL...');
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
  fs.writeFileSync(output, `${JSON.stringify(records)}\n`);
}).catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
