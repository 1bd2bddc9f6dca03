// Marks the core's module with the build it belongs to, so that the page can refuse a core of
// another build: a page and a core fetched on either side of a deploy would otherwise meet, and
// the page calls the core's exports by name. The token is the first 16 hex digits of the SHA-256
// of the module and its loader (the page carries the loader inside it); it goes into the module
// as a custom section named "ww-build", which a browser reads from the compiled module, and into
// a JSON string that the page's bundle imports ('ww-core-build').
// node core_build.cjs wwcore.wasm wwcore.js OUTPUT.wasm OUTPUT.json
'use strict';
const crypto = require('crypto');
const fs = require('fs');

const [wasm, loader, outputWasm, outputToken] = process.argv.slice(2);
if (!outputToken) {
  throw new Error('usage: node core_build.cjs wwcore.wasm wwcore.js OUTPUT.wasm OUTPUT.json');
}

// An unsigned LEB128 number, as a module writes its sizes.
function leb128(number) {
  const bytes = [];
  let rest = number;
  do {
    const low = rest & 0x7f;
    rest = Math.floor(rest / 128);
    bytes.push(rest > 0 ? low | 0x80 : low);
  } while (rest > 0);
  return Buffer.from(bytes);
}

const core = fs.readFileSync(wasm);
const token = crypto.createHash('sha256').update(core).update(fs.readFileSync(loader))
    .digest('hex').slice(0, 16);
const name = Buffer.from('ww-build');
const body = Buffer.concat([leb128(name.length), name, Buffer.from(token)]);
fs.writeFileSync(outputWasm, Buffer.concat([core, Buffer.from([0]), leb128(body.length), body]));
fs.writeFileSync(outputToken, `${JSON.stringify(token)}\n`);
