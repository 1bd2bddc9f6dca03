// The one door into the WebAssembly core: every call takes text and most return the JSON records
// `wwpass --json` prints, parsed here once.

let api = null;

export function coreLoaded() {
  return api !== null;
}

// The core's functions themselves, for the browser tests and the measurements.
export function coreApi() {
  return api;
}

// Calls `name` of the core and parses its JSON answer.
export function coreCall(name, ...args) {
  return JSON.parse(api[name](...args));
}

// The module that the page's head started compiling, instantiated once; rejects with the reason
// when the WebAssembly could not be fetched or compiled.
export async function loadCore() {
  let failed;
  const failure = new Promise((resolve, reject) => {
    failed = reject;
  });
  // The loader would wait for ever on a module that never comes: its failure ends the wait.
  api = await Promise.race([failure, createWwCore({
    instantiateWasm(imports, receive) {
      window.wwCoreModule.then((module) => WebAssembly.instantiate(module, imports)
          .then((instance) => receive(instance, module))).catch(failed);
      return {};
    },
  })]);
  return api;
}
