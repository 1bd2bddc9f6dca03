// The page's language and its words. Every text the page shows comes from the core's catalogue
// (bundled with the page), in Japanese or English; the choice is kept on this device, and a
// first visit follows the browser's languages. A shared link carries no language.
import CoreRecords from 'ww-core-records';

const Catalogue = CoreRecords.catalogue;
export const Languages = Object.keys(Catalogue);  // ['ja', 'en']
const StorageKey = 'wwanalyzer.language';
// The manifest of each language: its name is the app's name once installed.
const Manifests = {ja: 'manifest.webmanifest', en: 'manifest-en.webmanifest'};

const changed = [];  // what shows texts of its own again after a switch

function keptLanguage() {
  try {
    const kept = window.localStorage.getItem(StorageKey);
    return Languages.includes(kept) ? kept : null;
  } catch {
    return null;  // storage switched off: the browser's languages decide each time
  }
}

// Japanese for a reader whose first language is Japanese, English for everyone else.
function browserLanguage() {
  const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  return first.toLowerCase().startsWith('ja') ? 'ja' : 'en';
}

export let language = keptLanguage() ?? browserLanguage();

// Words of a part of the page that comes later (the reader of photos), by language as the
// catalogue's: from then on they are the page's words like any other, rewritten on a switch.
export function addWords(more) {
  for (const [name, words] of Object.entries(more)) {
    Object.assign(Catalogue[name], words);
  }
}

// The text of `key` with each "{name}" filled from `values`; an unknown key shows itself.
export function word(key, values = {}) {
  const text = Catalogue[language][key] ?? key;
  return text.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
}

// A text that counts: its ".one" form for a count of one, where the language has one.
export function counted(key, count, values = {}) {
  const one = `${key}.one`;
  return word(count === 1 && one in Catalogue[language] ? one : key, {count, ...values});
}

// Items of a list as the language joins them.
export function listed(items) {
  return items.join(word('page.list_separator'));
}

// Sentences of one message as the language joins them (English puts a space between).
export function sentences(items) {
  return items.length === 0 ? '' :
    items.reduce((first, second) => word('page.sentences', {first, second}));
}

// A line of the core without the prefix that names its level, where the level shows otherwise.
export function withoutLevel(line, level) {
  const prefix = word(`level.${level}`);
  return line.startsWith(prefix) ? line.slice(prefix.length) : line;
}

// The language as the core's calls take it.
export function coreLanguage() {
  return language;
}

// The page is written again at every keystroke, mostly with what it already shows; a text or an
// attribute written again unchanged would still cost the browser a new style and layout.
function writeText(element, text) {
  if (element.textContent !== text) {
    element.textContent = text;
  }
}

function writeData(element, name, value) {
  if (value === undefined) {
    delete element.dataset[name];
  } else if (element.dataset[name] !== value) {
    element.dataset[name] = value;
  }
}

// Writes `key`'s text into `element` and remembers the key, so that a switch rewrites it.
export function putWord(element, key, values = {}) {
  writeText(element, word(key, values));
  writeData(element, 'word', key);
  writeData(element, 'wordValues',
      Object.keys(values).length > 0 ? JSON.stringify(values) : undefined);
}

// Writes a text that is not one of the catalogue's (a line of the core, a password) into
// `element`: a switch leaves it to whoever wrote it.
export function putText(element, text) {
  writeText(element, text);
  writeData(element, 'word', undefined);
  writeData(element, 'wordValues', undefined);
}

// The attributes a key may fill besides the text: data-word-<attribute>="key".
const WordAttributes = ['aria-label', 'placeholder'];

function applyWords() {
  for (const element of document.querySelectorAll('[data-word]')) {
    element.textContent = word(element.dataset.word, JSON.parse(element.dataset.wordValues || '{}'));
  }
  for (const attribute of WordAttributes) {
    for (const element of document.querySelectorAll(`[data-word-${attribute}]`)) {
      element.setAttribute(attribute, word(element.getAttribute(`data-word-${attribute}`)));
    }
  }
  const root = document.documentElement;
  root.lang = language;
  document.title = word('page.title');
  document.querySelector('meta[name=description]')?.setAttribute('content', word('page.description'));
  document.querySelector('link[rel=manifest]')?.setAttribute('href', Manifests[language]);
  for (const button of document.querySelectorAll('[data-language]')) {
    button.setAttribute('aria-pressed', String(button.dataset.language === language));
  }
}

// `reword` runs after each switch, to show again what it showed in the new language.
export function onLanguageChange(reword) {
  changed.push(reword);
}

export function setLanguage(chosen) {
  if (!Languages.includes(chosen)) {
    return;
  }
  try {
    window.localStorage.setItem(StorageKey, chosen);
  } catch {
    // Not kept: the page still speaks it until it is closed.
  }
  if (chosen === language) {
    return;
  }
  language = chosen;
  applyWords();
  for (const reword of changed) {
    reword();
  }
}

// The page's static texts in the chosen language, and the switch, before anything else shows.
export function wireLanguage() {
  // The page is written in its first language, word for word the catalogue's (a test holds
  // them together): only another language has anything to rewrite while the page loads.
  if (language !== document.documentElement.lang) {
    applyWords();
  }
  for (const button of document.querySelectorAll('[data-language]')) {
    // Each language is named in itself, whichever the page speaks.
    button.textContent = Catalogue[button.dataset.language]['page.language'];
    button.addEventListener('click', () => setLanguage(button.dataset.language));
    // A tap on the switch leaves the focus where it was: a field being typed in is not left,
    // and so not folded, by a change of language.
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }
}
