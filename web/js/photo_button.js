// 写真から読む: the button beside the password field, a picture dropped or pasted onto the
// page, and what brings the reader of photos. The page carries only this: the reader's part of
// the page (wwreader-ui.js, js/reader_panel.js), its worker and its module come when a player
// first asks for them, so that a first visit is the same as without them; the service worker
// keeps them from then on. What the reader shows of the page, and does to it, goes through the
// host below: the reader's script is a bundle of its own, and must not carry a second copy of
// the page's modules and their state.
import ReaderBuild from 'ww-reader-build';
import {$, setNote, setWordNote} from './dom.js';
import {coreCall} from './core.js';
import {entry, field} from './password_field.js';
import {analyzeTyped} from './reading.js';
import {markedDisplay} from './repair.js';
import {selectTab} from './tabs.js';
import {addWords, counted, onLanguageChange, putWord, word} from './words.js';

// Where the player's learnt letters are kept on this device: the text of the core's templates.
const TemplatesKey = 'wwanalyzer.reader.templates';
const ReaderFiles = ['wwreader-ui.js', 'wwreader-worker.js', 'wwreader.wasm'];
// The notices of the fonts the reader learnt from: they come with it, as its files do, and are
// kept with them (a first visit keeps only the page's own, copyright.txt).
const ReaderNotices = 'copyright-reader.txt';

const fileInput = $('Photo_File');
let reader = null;  // the reader's part of the page, started (a promise)

const templates = {
  get() {
    try {
      return window.localStorage.getItem(TemplatesKey);
    } catch {
      return null;  // storage switched off: every photo is read without them
    }
  },
  // False when the device refuses to keep them.
  set(text) {
    try {
      window.localStorage.setItem(TemplatesKey, text);
      return true;
    } catch {
      return false;
    } finally {
      showLearnt();
    }
  },
  remove() {
    try {
      window.localStorage.removeItem(TemplatesKey);
    } catch {
      // Nothing could be kept either.
    }
    showLearnt();
  },
};

// The notebook's line that says learnt letters are kept, with the way to forget them; or that
// they were just forgotten.
function showLearnt(forgotten = false) {
  const kept = templates.get() !== null;
  putWord($('Photo_LearntText'), kept || !forgotten ? 'page.photo.learnt' : 'page.photo.forgotten');
  $('Button_ForgetLetters').hidden = !kept;
  $('Photo_Learnt').hidden = !kept && !forgotten;
}

// The text a reading put into the field, while the field still holds it: the player's own
// typing is what a reading never replaces unasked, and this is not.
let readerWrote = null;

const host = {
  word, counted, putWord, addWords, onLanguageChange, markedDisplay, templates,
  readerNotices: ReaderNotices,
  band: document.querySelector('header.common'),
  // What the core reads in a text, as the password field shows it (field_json.h).
  readingOf: (text) => coreCall('fieldReading', text),
  alphabets: () => coreCall('alphabets'),
  holdsTyped: () => !entry.pageWrote && field.value.trim() !== '' && field.value !== readerWrote,
  fieldText: () => field.value,
  // A password into the field as if the player had typed it: the live verdict, the state and
  // the repair follow, and a letter can be put right in place.
  enter(text) {
    selectTab('Tab_Analysis');
    field.value = coreCall('fold', text).display;
    entry.pageWrote = false;
    analyzeTyped();
    readerWrote = field.value;
  },
  onFieldInput: (listener) => field.addEventListener('input', listener),
};
// Any keystroke or key of the pad makes the field's text the player's.
field.addEventListener('input', () => {
  readerWrote = null;
});

function loadScript(source) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = source;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`${source} did not load`));
    document.head.append(script);
  });
}

// A reader of another build than this page's (fetched while a new release was going up): its
// copies are let go, and the service worker asked for the new release, which the page offers.
function dropOtherBuild() {
  if ('caches' in window) {
    caches.keys().then((names) => Promise.all(names.map((name) => caches.open(name).then(
        (cache) => Promise.all(ReaderFiles.map((file) => cache.delete(file))))))).catch(() => {});
  }
  navigator.serviceWorker?.getRegistration().then((registration) => registration?.update())
      .catch(() => {});
}

function startReader() {
  reader ??= loadScript(ReaderFiles[0]).then(() => {
    const ui = window.wwReaderUi;
    if (!ui || ui.build !== ReaderBuild) {
      throw new Error('other build');
    }
    // Asked once the reader is this build's, so that the service worker keeps the notices the
    // panel links beside the reader, for use offline.
    fetch(ReaderNotices).catch(() => {});
    return ui.start(host);
  });
  return reader;
}

function readerFailed(error) {
  reader = null;  // the next try fetches it again
  if (String(error).includes('other build')) {
    dropOtherBuild();
    setWordNote('Password_Note', 'page.photo.other_build');
  } else {
    setWordNote('Password_Note', 'page.photo.failed');
  }
  console.warn(error);
}

function read(file) {
  selectTab('Tab_Analysis');
  setWordNote('Password_Note', 'page.photo.loading');
  startReader().then((panel) => {
    setNote('Password_Note', '');
    panel.read(file);
  }, readerFailed);
}

// The first file a drop or a paste holds, or null.
function firstFile(transfer) {
  return transfer && transfer.files && transfer.files.length > 0 ? transfer.files[0] : null;
}

export function wirePhotoButton() {
  $('Button_ReadPhoto').addEventListener('click', () => {
    // The reader is fetched and started while the player takes or picks the photo.
    startReader().catch(readerFailed);
    fileInput.click();
  });
  fileInput.addEventListener('change', () => {
    const file = fileInput.files[0];
    fileInput.value = '';  // the same photo chosen again reads again
    if (file) {
      read(file);
    }
  });
  // A file dropped anywhere on the page is read, rather than opened in place of the page.
  document.addEventListener('dragover', (event) => {
    if (event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files')) {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    }
  });
  document.addEventListener('drop', (event) => {
    const file = firstFile(event.dataTransfer);
    if (file) {
      event.preventDefault();
      read(file);
    }
  });
  // A pasted picture (a screenshot copied to the clipboard) is read; pasted text is left to
  // the field it goes into.
  document.addEventListener('paste', (event) => {
    const file = firstFile(event.clipboardData);
    if (file && file.type.startsWith('image/')) {
      event.preventDefault();
      read(file);
    }
  });
  $('Button_ForgetLetters').addEventListener('click', () => {
    templates.remove();
    showLearnt(true);
    reader?.then((panel) => panel.forgotten(), () => {});
  });
  showLearnt();
}
