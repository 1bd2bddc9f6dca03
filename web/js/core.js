// The one door into the WebAssembly core: every call takes text and most return the JSON records
// `wwpass --json` prints, parsed here once.

let api = null;

export function coreLoaded() {
  return api !== null;
}

// Calls `name` of the core and parses its JSON answer.
export function coreCall(name, ...args) {
  return JSON.parse(api[name](...args));
}

// The module that the page's head started compiling, instantiated once; rejects with the reason
// when the WebAssembly could not be fetched or compiled.
export async function loadCore() {
  api = await createWwCore({
    instantiateWasm(imports, receive) {
      window.wwCoreModule.then((module) => WebAssembly.instantiate(module, imports)
          .then((instance) => receive(instance, module)));
      return {};
    },
  });
  return api;
}
