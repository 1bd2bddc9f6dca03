// The one door into the WebAssembly core: every call takes text and most return the JSON records
// `wwpass --json` prints, parsed here once.
import {callOf} from './core_call.js';
import {coreLanguage} from './words.js';

// The core's calls, each with the kinds of its arguments: 'text' goes in as UTF-8 bytes in the
// core's memory and their count, 'bytes' (a Uint8Array) as they are with their count, 'number'
// as it is; 'language' is no argument of the caller's but the page's language, as a text, for
// the lines of the answer. Every call answers with text.
const Calls = {
  flagTable: [],
  formLimits: [],
  defaultState: [],
  fold: ['text'],
  fitField: ['text'],
  normalizeBullet: ['text'],
  shownMarks: ['text'],
  analyze: ['text', 'language'],
  explain: ['text', 'language'],
  fieldReading: ['text', 'language'],
  alphabets: [],
  notebookRows: ['text', 'language'],
  notebookLimits: [],
  readNotebook: ['bytes', 'language'],
  fabricate: ['text', 'language'],
  repair: ['text', 'number', 'number', 'language'],
  searchCount: ['text', 'text', 'language'],
  searchPage: ['text', 'text', 'number', 'number', 'language'],
};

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

// The module that the page started compiling, instantiated once; rejects with the reason when
// the WebAssembly could not be fetched or compiled.
export async function loadCore() {
  let failed;
  const failure = new Promise((resolve, reject) => {
    failed = reject;
  });
  // The loader would wait for ever on a module that never comes: its failure ends the wait.
  const module = await Promise.race([failure, createWwCore({
    instantiateWasm(imports, receive) {
      window.wwCoreModule.then((compiled) => WebAssembly.instantiate(compiled, imports)
          .then((instance) => receive(instance, compiled))).catch(failed);
      return {};
    },
  })]);
  api = Object.fromEntries(Object.entries(Calls).map(
      ([name, kinds]) => [name, callOf(module, name, kinds, coreLanguage)]));
  return api;
}
