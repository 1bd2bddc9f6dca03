// What the player typed, ticked and chose in this tab, kept for each entry of its history in the
// tab's session storage, so that a reload, a tab the phone discarded while the player looked at
// the TV, and Back and Forward bring back what was there. Nothing of it outlives the tab. A
// password the page made up itself is kept only as the state it was made from: after a reload
// the field holds what the player typed or chose, or stays empty.
import {$} from './dom.js';
import {entry, field} from './password_field.js';
import {boxes, bullet, encryption} from './state_form.js';
import {selectTab, selectedTab} from './tabs.js';

const RecordPrefix = 'ww.session.';
const EntriesKey = 'ww.session.entries';
const KeptEntries = 30;  // the history entries of a tab whose records are kept, newest last

// The other controls whose values the player sets, by id: their text, or whether ticked.
const keptValues = ['Edit_Pattern', 'Filter_Bullet', 'Edit_NotebookLabel'];
const keptChecks = ['CheckBox_RT_Fabrication', 'Radio_AtPosition', 'Radio_Anywhere'];

let entryId = null;    // the record of the history entry shown, once it has one
let chosenText = null;  // the field's text as the player's last choice (a fix, a match) put it
let saveLater = 0;

function newEntryId() {
  return Date.now().toString(36) + Math.random().toString(36).slice(2, 8);
}

function storage() {
  try {
    return window.sessionStorage;
  } catch {
    return null;  // storage refused: the page works on without keeping anything
  }
}

// Who wrote the field's text: the player typing ("typed"), the player's choice of a password the
// page then shows ("chosen"), or the page itself ("made", a fabrication).
function fieldSource() {
  if (!entry.pageWrote) {
    return 'typed';
  }
  return field.value === chosenText ? 'chosen' : 'made';
}

function recordOfPage() {
  const record = {source: fieldSource(), field: field.value,
    boxes: {}, bullet: bullet.value, encryption: encryption.value, tab: selectedTab(),
    values: {}, checks: {}};
  for (const [key, box] of boxes) {
    record.boxes[key] = box.checked;
  }
  for (const id of keptValues) {
    record.values[id] = $(id).value;
  }
  for (const id of keptChecks) {
    record.checks[id] = $(id).checked;
  }
  return record;
}

function keptIds(store) {
  try {
    const ids = JSON.parse(store.getItem(EntriesKey));
    return Array.isArray(ids) ? ids : [];
  } catch {
    return [];
  }
}

// The history entry shown gets a record of its own the first time it is kept.
function ensureEntryId() {
  if (entryId === null) {
    entryId = history.state?.wwEntry ?? newEntryId();
    if (history.state?.wwEntry !== entryId) {
      history.replaceState({...history.state, wwEntry: entryId}, '');
    }
  }
  return entryId;
}

// Keeps the page as it is now for the history entry shown.
export function keepSession() {
  window.clearTimeout(saveLater);
  const store = storage();
  if (store === null) {
    return;
  }
  const id = ensureEntryId();
  const ids = keptIds(store).filter((kept) => kept !== id);
  ids.push(id);
  try {
    for (const old of ids.splice(0, Math.max(0, ids.length - KeptEntries))) {
      store.removeItem(RecordPrefix + old);
    }
    store.setItem(RecordPrefix + id, JSON.stringify(recordOfPage()));
    store.setItem(EntriesKey, JSON.stringify(ids));
  } catch {
    // A full storage keeps what it has; the page goes on.
  }
}

// After whatever the player just did has been shown: one write for a burst of keys.
function keepSoon() {
  window.clearTimeout(saveLater);
  saveLater = window.setTimeout(keepSession, 0);
}

// The record of the history entry shown, when it has one. An address the player changed is a
// new entry, which has none until it is kept.
export function keptRecord() {
  // A first visit or a link opened asks nothing of the storage, whose first use takes a while.
  const id = history.state?.wwEntry;
  const store = id ? storage() : null;
  if (store === null) {
    return null;
  }
  try {
    const record = JSON.parse(store.getItem(RecordPrefix + id));
    return record !== null && typeof record === 'object' ? record : null;
  } catch {
    return null;
  }
}

// The field's text as the player's choice put it: kept as theirs.
export function noteChosen() {
  chosenText = field.value;
}

// A choice that replaces the password shown (a fix, a match) gets a history entry of its own,
// so that Back returns to what was there before it.
export function newHistoryEntry() {
  keepSession();
  entryId = newEntryId();
  history.pushState({wwEntry: entryId}, '');
  keepSoon();  // the choice, once it is shown
}

// Puts a kept record back: the controls as they were, then the field as its source allows.
// `show` has the page's own ways of showing a text: typed(text) as a keystroke reads it,
// chosen(text) as a loaded password, nothing() for an empty field with no verdict.
export function restoreSession(record, show) {
  entryId = history.state?.wwEntry ?? entryId;
  for (const [key, checked] of Object.entries(record.boxes || {})) {
    const box = boxes.get(key);
    if (box) {
      box.checked = Boolean(checked);
    }
  }
  bullet.value = record.bullet ?? bullet.value;
  if (record.encryption) {
    encryption.value = record.encryption;
  }
  for (const [id, value] of Object.entries(record.values || {})) {
    if ($(id)) {
      $(id).value = value;
    }
  }
  for (const [id, checked] of Object.entries(record.checks || {})) {
    if ($(id)) {
      $(id).checked = Boolean(checked);
    }
  }
  if (record.tab && $(record.tab) && record.tab !== selectedTab()) {
    selectTab(record.tab);
  }
  if (record.source === 'typed' && record.field !== '') {
    show.typed(record.field);
  } else if (record.source === 'chosen') {
    show.chosen(record.field);
    noteChosen();
  } else {
    show.nothing();
  }
  keepSession();
}

// Keeps every change from now on; Back and Forward put back their entry's record.
export function wireSession(show) {
  for (const type of ['input', 'change', 'click']) {
    document.addEventListener(type, keepSoon, true);
  }
  window.addEventListener('pagehide', keepSession);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      keepSession();
    }
  });
  window.addEventListener('popstate', () => {
    if (entryId !== null) {
      keepSession();  // the page still shows the entry left
    }
    entryId = history.state?.wwEntry ?? null;
    const record = keptRecord();
    if (record !== null) {
      restoreSession(record, show);
    }
  });
}

// Whether the history entry shown is one this page kept (Back and Forward restore it; the
// address then names no new link).
export function isKeptEntry() {
  return keptRecord() !== null;
}
