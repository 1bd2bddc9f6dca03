// The search at work, away from the page's main thread: the page's own core, started here from
// the module the page compiled (its first message), counts and lists the matches of a pattern.
// The page starts this worker when a player first searches, and ends it to stop a search that
// is running, as a call into the core cannot be interrupted.
//
// Bundled with the core's loader into wwsearch-worker.js.
import createWwCore from 'ww-core-loader';
import SearchBuild from 'ww-search-build';
import {callOf} from './core_call.js';

// Each call's language comes with its message, as a text.
const Calls = {
  searchCount: ['text', 'text', 'text'],
  searchPage: ['text', 'text', 'number', 'number', 'text'],
};

async function startCore(compiled) {
  let failed;
  const failure = new Promise((resolve, reject) => {
    failed = reject;
  });
  // The loader would wait for ever on a module that never comes: its failure ends the wait.
  const module = await Promise.race([failure, createWwCore({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled))
          .catch(failed);
      return {};
    },
  })]);
  return Object.fromEntries(Object.entries(Calls).map(
      ([name, kinds]) => [name, callOf(module, name, kinds, () => '')]));
}

let core = null;  // the core's calls, once the page's module came

// {id, type: 'searchCount', pattern, filter, language} or {id, type: 'searchPage', pattern,
// filter, offset, limit, language} -> {id, ok, answer} (the core's record) or {id, ok: false,
// detail}.
async function answer(message) {
  try {
    const calls = await core;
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
  const message = event.data;
  if (message.module !== undefined) {
    core = startCore(message.module);
    return;
  }
  answer(message).then((reply) => globalThis.postMessage(reply));
});
globalThis.postMessage({ready: true, build: SearchBuild});
