// The search at work, away from the page's main thread: a worker holding a module of its own
// (wwsearch.wasm, search_bindings.cpp) that counts and lists the matches of a pattern. The page
// starts it when a player first searches, and ends it to cancel a search that is running, as a
// call into the module cannot be interrupted.
//
// Bundled with emscripten's loader into wwsearch-worker.js.
import createWwSearch from 'ww-search-loader';
import SearchBuild from 'ww-search-build';
import {callOf} from './core_call.js';

// Each call's language comes with its message, as a text.
const Calls = {
  searchCount: ['text', 'text', 'text'],
  searchPage: ['text', 'text', 'number', 'number', 'text'],
};

function wasmSource(imports) {
  // A host that sends the wrong media type for .wasm gets the slower way round.
  return WebAssembly.instantiateStreaming(fetch('wwsearch.wasm'), imports).catch(
      () => fetch('wwsearch.wasm').then((response) => {
        if (!response.ok) {
          throw new Error(`wwsearch.wasm: HTTP ${response.status}`);
        }
        return response.arrayBuffer();
      }).then((bytes) => WebAssembly.instantiate(bytes, imports)));
}

async function loadSearch() {
  let failed;
  const failure = new Promise((resolve, reject) => {
    failed = reject;
  });
  // The loader would wait for ever on a module that never comes: its failure ends the wait.
  const module = await Promise.race([failure, createWwSearch({
    instantiateWasm(imports, receive) {
      wasmSource(imports).then((built) => receive(built.instance, built.module)).catch(failed);
      return {};
    },
  })]);
  return Object.fromEntries(Object.entries(Calls).map(
      ([name, kinds]) => [name, callOf(module, name, kinds, () => '')]));
}

// The module, fetched and started once; one that did not come is asked for again by the next
// message.
let started = null;
function searchCalls() {
  started ??= loadSearch().catch((error) => {
    started = null;
    throw error;
  });
  return started;
}

// {id, type: 'searchCount', pattern, filter, language} or {id, type: 'searchPage', pattern,
// filter, offset, limit, language} -> {id, ok, answer} (the core's record) or {id, ok: false,
// detail}.
async function handle(message) {
  try {
    const calls = await searchCalls();
    const {pattern, filter, language} = message;
    const text = message.type === 'searchPage' ?
      calls.searchPage(pattern, filter, message.offset, message.limit, language) :
      calls.searchCount(pattern, filter, language);
    return {id: message.id, ok: true, answer: JSON.parse(text)};
  } catch (error) {
    return {id: message.id, ok: false, detail: String(error)};
  }
}

globalThis.addEventListener('message', (event) => {
  handle(event.data).then((reply) => globalThis.postMessage(reply));
});
globalThis.postMessage({ready: true, build: SearchBuild});
