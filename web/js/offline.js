// Offline: a service worker keeps the page and its WebAssembly, so that a shared link opens
// with no network. A page opened from the disk goes without it.
//
// A new build never mixes with the page that is open: its worker waits (see sw.js.in) while this
// page goes on with the core it started with, and the page offers the new version, which a tap
// brings in as a whole by a reload.

import {putWord} from './words.js';

// What the page posts to the waiting worker when the player takes the new version.
const TakeNewVersion = 'take-new-version';
// How often an open page asks whether a new build is out, besides when it comes back into view
// or back online.
const UpdateCheckMs = 60 * 60 * 1000;

let switching = false;  // this page asked for the new version and reloads once it is in

// The line that offers the new version, made once; `take` brings it in.
function offer(take) {
  let line = document.getElementById('Update_Offer');
  if (line === null) {
    line = document.createElement('p');
    line.id = 'Update_Offer';
    line.className = 'note update-offer';
    line.setAttribute('role', 'status');
    const text = document.createElement('span');
    putWord(text, 'page.update.offer');
    const button = document.createElement('button');
    button.type = 'button';
    putWord(button, 'page.update.take');
    line.append(text, button);
    document.querySelector('header.common').append(line);
  }
  line.querySelector('button').onclick = take;
}

function watchForNewVersion(registration) {
  const offerWaiting = () => {
    // A first install has nothing older to replace: it serves this page at once.
    if (registration.waiting && navigator.serviceWorker.controller) {
      const waiting = registration.waiting;
      offer(() => {
        switching = true;
        waiting.postMessage(TakeNewVersion);
      });
    }
  };
  offerWaiting();
  registration.addEventListener('updatefound', () => {
    const installing = registration.installing;
    installing?.addEventListener('statechange', () => {
      if (installing.state === 'installed') {
        offerWaiting();
      }
    });
  });
  // A page of a first visit is taken over by the first worker, which is its own build.
  let servedByWorker = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (switching) {
      location.reload();
    } else if (servedByWorker) {
      // Another tab took the new version: this page still runs the old one, which a reload
      // replaces.
      offer(() => location.reload());
    }
    servedByWorker = true;
  });
  const check = () => registration.update().catch(() => {});  // offline: the next check tries
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') {
      check();
    }
  });
  window.addEventListener('online', check);
  setInterval(check, UpdateCheckMs);
}

export function registerOffline() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') {
    return;
  }
  navigator.serviceWorker.register('sw.js').then(watchForNewVersion)
      .catch((error) => console.warn(error));
}
