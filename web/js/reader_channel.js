// The way to the reader's engine (js/reader_worker.js): a worker of its own, started at once so
// that its module is fetched and compiled while the player takes or picks the photo. A page
// opened from the disk cannot start a worker: there the engine is loaded into the page and
// called as the worker would call it (and a reading holds the page for its time).

function loadScript(source) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = source;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`${source} did not load`));
    document.head.append(script);
  });
}

// Answers a message {type, ...} with the engine's reply {ok, ...}; rejects when the engine did
// not start (Error 'other build' for an engine of another build than `build`).
function workerChannel(build) {
  const worker = new Worker('wwreader-worker.js');
  const pending = new Map();
  let next = 1;
  let started;
  let refused;
  const ready = new Promise((resolve, reject) => {
    started = resolve;
    refused = reject;
  });
  const fail = (error) => {
    refused(error);
    for (const waiting of pending.values()) {
      waiting.fail(error);
    }
    pending.clear();
  };
  worker.addEventListener('message', (event) => {
    const message = event.data;
    if (message.ready) {
      if (message.build === build) {
        started();
      } else {
        fail(new Error('other build'));
      }
      return;
    }
    pending.get(message.id)?.done(message);
    pending.delete(message.id);
  });
  // A worker whose script could not be fetched or run.
  worker.addEventListener('error', (event) => {
    event.preventDefault();
    fail(new Error(event.message || 'the reader\'s worker did not start'));
  });
  return {
    ready,
    ask(type, fields = {}, transfer = []) {
      return ready.then(() => new Promise((resolve, reject) => {
        const id = next++;
        pending.set(id, {done: resolve, fail: reject});
        worker.postMessage({id, type, ...fields}, transfer);
      }));
    },
  };
}

function pageChannel(build) {
  const ready = loadScript('wwreader-wasm.js').then(() => loadScript('wwreader-worker.js'))
      .then(() => {
        if (window.wwReaderEngine?.build !== build) {
          throw new Error('other build');
        }
        return window.wwReaderEngine;
      });
  let next = 1;
  return {
    ready,
    ask(type, fields = {}) {
      return ready.then((engine) => engine.handle({id: next++, type, ...fields}))
          .then(({reply}) => reply);
    },
  };
}

export function openChannel(build) {
  return location.protocol === 'file:' ? pageChannel(build) : workerChannel(build);
}
