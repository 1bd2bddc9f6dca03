// Offline: a service worker keeps the page and its WebAssembly, so that a shared link opens
// with no network. A page opened from the disk goes without it.
export function registerOffline() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') {
    return;
  }
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn(error));
}
