// ESLint's recommended rules for the page's modules and its service worker.
import js from '@eslint/js';

const browser = {
  window: 'readonly', document: 'readonly', navigator: 'readonly', location: 'readonly',
  history: 'readonly', performance: 'readonly', console: 'readonly', WebAssembly: 'readonly',
  TextEncoder: 'readonly', TextDecoder: 'readonly', Uint8Array: 'readonly', atob: 'readonly',
  ResizeObserver: 'readonly', requestAnimationFrame: 'readonly',
  Blob: 'readonly', URL: 'readonly', setTimeout: 'readonly', setInterval: 'readonly',
  createWwCore: 'readonly',
  // The reader of photos: its part of the page, and the worker it decodes and reads in.
  caches: 'readonly', Worker: 'readonly', CSSStyleSheet: 'readonly', ImageData: 'readonly',
  fetch: 'readonly', createImageBitmap: 'readonly', OffscreenCanvas: 'readonly',
  WorkerGlobalScope: 'readonly',
};
const worker = {
  self: 'readonly', caches: 'readonly', fetch: 'readonly', Promise: 'readonly', Request: 'readonly',
};

export default [
  js.configs.recommended,
  {
    files: ['**/js/*.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'module', globals: browser},
  },
  {
    files: ['**/sw.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'script', globals: worker},
  },
];
