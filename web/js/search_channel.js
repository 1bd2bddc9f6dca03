// The way to the search's worker (js/search_worker.js), started on the first search so that a
// first visit fetches none of it; it runs the page's own core from the module the page compiled,
// so that nothing else is fetched or compiled. A search that is still running when the next one
// comes, or when the player leaves the tab, is stopped by ending the worker: the next search
// starts a new one. A page opened from the disk cannot start a worker, and one may not come:
// there the page's own core answers, and a search holds the page for its time.
import SearchBuild from 'ww-search-build';
import {coreCall} from './core.js';

// What a cancelled search's promise rejects with.
export class SearchCancelled extends Error {}

let worker = null;
let ready = null;
const pending = new Map();  // id -> {done, fail}
let next = 1;

function failAll(error) {
  for (const waiting of pending.values()) {
    waiting.fail(error);
  }
  pending.clear();
}

function startWorker() {
  worker = new Worker('wwsearch-worker.js');
  const own = worker;
  ready = new Promise((resolve, reject) => {
    own.addEventListener('message', (event) => {
      const message = event.data;
      if (message.ready) {
        if (message.build === SearchBuild) {
          window.wwCoreModule.then((module) => own.postMessage({module}));
          resolve();
        } else {
          reject(new Error('other build'));
        }
        return;
      }
      pending.get(message.id)?.done(message);
      pending.delete(message.id);
    });
    // A worker whose script could not be fetched or run.
    own.addEventListener('error', (event) => {
      event.preventDefault();
      const error = new Error(event.message || 'the search\'s worker did not start');
      reject(error);
      failAll(error);
    });
  });
  // A worker that did not start is started again by the next search.
  ready.catch(() => {
    if (worker === own) {
      own.terminate();
      worker = null;
    }
  });
}

function askWorker(message) {
  if (worker === null) {
    startWorker();
  }
  const own = worker;
  return new Promise((resolve, reject) => {
    const id = next++;
    pending.set(id, {done: resolve, fail: reject});
    ready.then(() => {
      if (pending.has(id)) {
        own.postMessage({id, ...message});
      }
    }, (error) => {
      pending.delete(id);
      reject(error);
    });
  }).then((reply) => {
    if (!reply.ok) {
      throw new Error(reply.detail);
    }
    return reply.answer;
  });
}

// The page's own core answers on the page's thread, in the page's language.
function askPage(type, fields) {
  return type === 'searchPage' ?
    coreCall(type, fields.pattern, fields.filter, fields.offset, fields.limit) :
    coreCall(type, fields.pattern, fields.filter);
}

// A worker that could not start (offline before the first search fetched it, or a server
// already on another build) leaves the searches of this page to the page's own core.
let workerless = location.protocol === 'file:';

// The core's record for `type` ('searchCount' or 'searchPage') of a message {pattern, filter,
// language, offset, limit}.
export function askSearch(type, fields) {
  if (workerless) {
    return Promise.resolve().then(() => askPage(type, fields));
  }
  return askWorker({type, ...fields}).catch((error) => {
    if (error instanceof SearchCancelled) {
      throw error;
    }
    workerless = true;
    return askPage(type, fields);
  });
}

// Ends what is running: its promises reject with SearchCancelled.
export function cancelSearch() {
  if (worker === null || pending.size === 0) {
    return;
  }
  worker.terminate();
  worker = null;
  failAll(new SearchCancelled('cancelled'));
}
