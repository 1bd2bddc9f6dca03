// The one door into the WebAssembly core: every call takes text and most return the JSON records
// `wwpass --json` prints, parsed here once.
import CoreBuild from 'ww-core-build';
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
  planNotebookImport: ['bytes', 'text', 'language'],
  notebookHolds: ['text', 'text', 'text'],
  checkStoredNotebook: ['text'],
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

// A core of another build than the page's (a deploy came between the page and its core): the
// page calls the core's exports by name, and another build's may differ.
export class OtherCoreBuild extends Error {
  constructor(found) {
    super(`the core is of build ${found}, the page of build ${CoreBuild}`);
    this.name = 'OtherCoreBuild';
  }
}

function checkBuild(compiled) {
  const marks = WebAssembly.Module.customSections(compiled, 'ww-build');
  const found = marks.length === 1 ? new TextDecoder().decode(marks[0]) : null;
  if (found !== CoreBuild) {
    throw new OtherCoreBuild(found);
  }
  return compiled;
}

// Whether this page came by a reload, whose fetch of the core asked the server (index.html).
function reloaded() {
  return performance.getEntriesByType('navigation')[0]?.type === 'reload';
}

// The core of the page's own build. A core of another build makes the page reload once, which
// brings page and core of one build once the deploy is over; a reload that finds another
// build's core still (or a player's reload that finds one) is refused with its reason.
export async function loadCore() {
  try {
    return await loadBuiltCore();
  } catch (error) {
    if (error instanceof OtherCoreBuild && !reloaded()) {
      location.reload();
      return new Promise(() => {});  // the page is going
    }
    throw error;
  }
}

// The module that the page started compiling, instantiated once; rejects with the reason when
// the WebAssembly could not be fetched or compiled, or is of another build.
async function loadBuiltCore() {
  let failed;
  const failure = new Promise((resolve, reject) => {
    failed = reject;
  });
  // The loader would wait for ever on a module that never comes: its failure ends the wait.
  const module = await Promise.race([failure, createWwCore({
    instantiateWasm(imports, receive) {
      window.wwCoreModule.then(checkBuild)
          .then((compiled) => WebAssembly.instantiate(compiled, imports)
              .then((instance) => receive(instance, compiled))).catch(failed);
      return {};
    },
  })]);
  api = Object.fromEntries(Object.entries(Calls).map(
      ([name, kinds]) => [name, callOf(module, name, kinds, coreLanguage)]));
  return api;
}
