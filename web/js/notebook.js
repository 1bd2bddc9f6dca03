// The password notebook: the passwords a player saves, one per save point, kept on this device
// only (the browser's localStorage). Only the password, its label and the time are stored; what
// the password says (its state, its errors) is asked of the core each time it is shown, so it
// never goes stale when the core learns more.
import {$, escapeHtml, setNote, setWordNote} from './dom.js';
import {coreCall, coreLoaded} from './core.js';
import {hideImportPreview, planImport, showImportPreview} from './notebook_import.js';
import {askToKeepStorage, checkKeptStorage, noteExported, showBackupLine}
  from './notebook_backup.js';
import {counted, listed, onLanguageChange, word} from './words.js';

const StorageKey = 'wwanalyzer.notebook';
// The version of the stored form, {version, entries}. A stored list without one is the form
// before versions, with the same entries. A newer version's form is never read nor written over:
// an older page left open beside a newer one keeps its hands off the newer one's notebook.
const StoredVersion = 1;
const ExportName = 'wwanalyzer-notebook.txt';

let entries = [];        // {id, password, label, savedAt}, as stored
let unreadable = false;  // what is stored could not be read: it is never written over
// What storage holds is checked by the core before anything of it is shown or written: until
// then `entries` are the values as they were read.
let checked = false;
// Stored values that are no entry: never shown, and written back as they were, so that nothing
// stored is lost.
let setAside = [];
let idCount = 0;
// Counts the changes to the entries (here or in another tab), so that a plan made against them
// is known to still hold.
let changes = 0;
// The entries drawn so far, newest first: a long notebook is drawn as it is scrolled.
let shownOrder = [];
let drawn = 0;
let endWatch = null;
// The first entries drawn when the tab opens (more than a tall screen shows), and how many more
// each time the list is scrolled near its end.
const FirstDrawn = 40;
const MoreDrawn = 100;
// The last deletion or import, until it is undone or another change comes: {undo: (entries) =>
// the entries without it, said: what undoing says, refused: what a refused undo adds, focus:
// () => where the focus goes after it}.
let undoable = null;
let plannedImport = null;  // what the file being asked about would add
let labelLimit = null;     // the most characters a label holds, as the core keeps it
let loadEntry = () => {};
let fieldPassword = () => '';

function storage() {
  try {
    return window.localStorage;
  } catch {
    return null;  // storage switched off altogether
  }
}

function storedEntries(stored) {
  if (Array.isArray(stored)) {
    return stored;
  }
  if (stored?.version === StoredVersion && Array.isArray(stored.entries)) {
    return stored.entries;
  }
  throw new TypeError('not a notebook of this version');
}

function readStored() {
  const store = storage();
  changes += 1;
  unreadable = false;
  checked = false;
  setAside = [];
  if (store === null) {
    entries = [];
    return;
  }
  let text = null;
  try {
    text = store.getItem(StorageKey);
    entries = storedEntries(text === null ? [] : JSON.parse(text));
  } catch {
    entries = [];
    unreadable = text !== null;
  }
}

// The stored values as the core reads them: those that are no entry set aside, the rest cleaned,
// each with an id of its own, so that a row never shows one entry's password beside another's
// name or state.
function checkStored() {
  if (checked) {
    return;
  }
  checked = true;
  changes += 1;
  const check = coreCall('checkStoredNotebook', JSON.stringify(entries));
  const aside = new Set(check.set_aside);
  const mended = new Map(check.mended.map((entry) => [entry.index, entry]));
  const needId = new Set(check.new_ids);
  setAside = entries.filter((_, index) => aside.has(index));
  entries = entries.flatMap((value, index) => {
    if (aside.has(index)) {
      return [];
    }
    const clean = mended.get(index);
    return [{...value, id: needId.has(index) ? newId() : value.id,
      ...(clean ? {password: clean.password, label: clean.label, savedAt: clean.saved_at} : {})}];
  });
  showSetAside();
}

function showSetAside() {
  if (setAside.length > 0) {
    setWordNote('Notebook_SetAside', 'page.notebook.set_aside', {count: setAside.length});
  } else {
    setNote('Notebook_SetAside', '');
  }
}

// Checking a long notebook takes the core a while (a tenth of a second for thousands of
// entries): done when the page has nothing else to do, so that opening the tab finds it done.
export function checkNotebookWhenIdle() {
  const later = window.requestIdleCallback ?? ((run) => window.setTimeout(run, 0));
  later(() => {
    if (coreLoaded()) {
      checkStored();
    }
  });
}

// The entries, checked once the core is there.
function current() {
  if (coreLoaded()) {
    checkStored();
  }
  return entries;
}

// The notebook as the core reads it, one entry a line.
function knownText() {
  return exportText();
}

// A refusal takes the place of the last status: what that said (a deletion, an undo) is no
// longer the latest news. `kept` is the catalogue's key of what stays as it was.
function refuse(key, values = {}, kept = null) {
  refuseText(word(key, values) + (kept === null ? '' : word(kept)));
}

function refuseText(text) {
  say();
  setNote('Notebook_Error', text);
}

// Stores `next` in place of the entries; false, with the reason shown, when the browser refuses.
// The entries in memory change only when the store took them, so what is shown is what is kept.
function store(next, keptNote) {
  const where = storage();
  if (unreadable) {
    refuse('page.notebook.unreadable_kept', {}, keptNote);
    return false;
  }
  try {
    if (where === null) {
      throw new Error('no storage');
    }
    where.setItem(StorageKey,
        JSON.stringify({version: StoredVersion, entries: [...next, ...setAside]}));
  } catch {
    refuse('page.notebook.refused', {}, keptNote);
    return false;
  }
  entries = next;
  changes += 1;
  setNote('Notebook_Error', '');
  setNote('Notebook_ImportError', '');
  if (next.length > 0) {
    askToKeepStorage().then(showBackup);
  }
  return true;
}

function labelMaxChars() {
  labelLimit ??= coreCall('notebookLimits').label_max_chars;
  return labelLimit;
}

function showBackup() {
  showBackupLine(entries.length, shownDate);
}

// Distinct within the page however many are made at once, and across pages by the time.
function newId() {
  idCount += 1;
  const chance = Math.random().toString(36).slice(2, 6);
  return `${Date.now().toString(36)}-${idCount.toString(36)}${chance}`;
}

function pad(number) {
  return String(number).padStart(2, '0');
}

// The local time as a player writes it beside a password.
function shownDate(iso) {
  const d = new Date(iso);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ` +
      `${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

// What the core said of each password drawn, in the page's language, so that drawing the list
// again asks only about passwords it has not drawn yet.
const judged = new Map();

// What the core says of saved passwords now, one row each: display, summary and the mark.
function judge(passwords) {
  const asked = [...new Set(passwords.filter((password) => !judged.has(password)))];
  if (asked.length > 0) {
    judgeAfresh(asked).forEach((row, i) => judged.set(asked[i], row));
  }
  return passwords.map((password) => judged.get(password));
}

function judgeAfresh(passwords) {
  const rows = coreCall('notebookRows', passwords.join('\n'));
  if (rows.length !== passwords.length) {
    // A row beside another entry's password would mislead: nothing is drawn rather.
    throw new RangeError(`${rows.length} rows for ${passwords.length} passwords`);
  }
  return rows.map((row) => ({
    display: row.display,
    summary: [row.summary ?? word('page.notebook.no_state'), ...row.notes].join(' '),
    mark: row.errors > 0 ? {text: counted('page.lines.errors', row.errors), level: 'error'} :
      row.warnings > 0 ? {text: counted('page.lines.warnings', row.warnings), level: 'warning'} :
        {text: '', level: ''},
  }));
}

// The name a password saved without one takes: when it was saved and what it holds.
function defaultLabel(savedAt, summary) {
  return `${shownDate(savedAt)} ${summary ?? word('page.notebook.no_state')}`;
}

function newestFirst() {
  return entries.slice().sort((a, b) => (a.savedAt < b.savedAt ? 1 : a.savedAt > b.savedAt ? -1 : 0));
}

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) {
    made.className = className;
  }
  if (text !== undefined) {
    made.textContent = text;
  }
  return made;
}

// One entry as markup: a list of hundreds is parsed at once far quicker than built element by
// element, and one listener on the list serves every entry.
// `at` is its place in the whole list, which a screen reader tells though the rest is not drawn.
function entryMarkup(entry, shown, at, count) {
  const label = escapeHtml(entry.label);
  const mark = shown.mark.text ?
    `<span class="mark ${shown.mark.level}">${shown.mark.text}</span>` : '';
  return `<li class="entry" data-id="${escapeHtml(entry.id)}" aria-posinset="${at + 1}" ` +
      `aria-setsize="${count}">` +
      `<button type="button" class="load" data-action="load"><span class="label">${label}</span>` +
      `<span class="password">${escapeHtml(shown.display)}</span>` +
      `<span class="meta summary">${escapeHtml(listed([shown.summary, shownDate(entry.savedAt)]))}` +
      '</span>' +
      `${mark}</button><span class="entry-actions">` +
      `<a class="share-entry" href="#p=${escapeHtml(encodeURIComponent(entry.password))}" ` +
      `aria-label="${word('page.notebook.share_label', {label})}">${word('page.share.link')}</a>` +
      `<button type="button" data-action="rename" aria-label="` +
      `${word('page.notebook.rename_label', {label})}">${word('page.notebook.rename')}</button>` +
      `<button type="button" data-action="remove" aria-label="` +
      `${word('page.notebook.remove_label', {label})}">${word('page.notebook.remove')}</button>` +
      '</span></li>';
}

// The element of the entry `id` that can take the focus: its load button, or its name field
// while it is renamed.
function entryControl(id, action = 'load') {
  const at = shownOrder.findIndex((entry) => entry.id === id);
  if (at >= drawn) {
    drawUpTo(at + 1);
  }
  const item = at < 0 ? null : $('Notebook_List').children[at];
  return item ? item.querySelector(`[data-action=${action}]`) ?? item.querySelector('input') :
    null;
}

function onListClick(event) {
  const action = event.target.closest('[data-action]');
  const item = event.target.closest('li.entry');
  const entry = item && entries.find((e) => e.id === item.dataset.id);
  if (!action || !entry) {
    return;
  }
  if (action.dataset.action === 'load') {
    loadEntry(entry.password);
  } else if (action.dataset.action === 'rename') {
    startRename(item, entry);
  } else {
    removeEntry(entry.id);
  }
}

// Draws the entries after those drawn, up to `end` of them, each with what the core says of its
// password now.
function drawUpTo(end) {
  const last = Math.min(shownOrder.length, end);
  if (last <= drawn) {
    return;
  }
  const more = shownOrder.slice(drawn, last);
  const rows = judge(more.map((e) => e.password));
  $('Notebook_List').insertAdjacentHTML('beforeend',
      more.map((e, i) => entryMarkup(e, rows[i], drawn + i, shownOrder.length)).join(''));
  drawn = last;
  watchTheEnd();
}

// More is drawn before the end of what is drawn comes into view, or takes the focus.
function watchTheEnd() {
  endWatch?.disconnect();
  endWatch = null;
  const list = $('Notebook_List');
  if (drawn >= shownOrder.length || !('IntersectionObserver' in window)) {
    return;
  }
  endWatch = new window.IntersectionObserver((seen) => {
    if (seen.some((entry) => entry.isIntersecting)) {
      drawUpTo(drawn + MoreDrawn);
    }
  }, {rootMargin: '0px 0px 1200px 0px'});
  endWatch.observe(list.children[drawn - 1]);
}

// The keyboard reaches the entries after those drawn too: the focus near the end draws more, so
// that the next Tab finds the next entry rather than the buttons below the list.
function onListFocus(event) {
  const item = event.target.closest('li.entry');
  const list = $('Notebook_List');
  if (item && drawn < shownOrder.length &&
      Array.prototype.indexOf.call(list.children, item) >= drawn - 10) {
    drawUpTo(drawn + MoreDrawn);
  }
}

// Lists the entries afresh. The focus, when it was on a control of an entry that is still
// listed, stays on that control rather than fall to the page's body with the old list.
export function renderNotebook() {
  current();
  const focused = document.activeElement?.closest?.('#Notebook_List [data-action]');
  const focusedId = focused?.closest('li.entry')?.dataset.id;
  const wasDrawn = drawn;
  shownOrder = newestFirst();
  drawn = 0;
  $('Notebook_List').replaceChildren();
  drawUpTo(Math.max(FirstDrawn, wasDrawn));
  $('Notebook_Empty').hidden = entries.length > 0;
  $('Edit_NotebookLabel').maxLength = labelMaxChars();
  showBackup();
  if (focusedId !== undefined) {
    (entryControl(focusedId, focused.dataset.action) ?? $('Button_NotebookExport')).focus();
  }
}

// The status line: its parts, each a key of the catalogue's words and its values, so that a
// switch of language says the same again.
let said = [];
function showSaid() {
  $('Notebook_Status').textContent = said.map(([key, values]) => word(key, values)).join('');
}
function say(...parts) {
  said = parts;
  showSaid();
}

function offerUndo(next) {
  undoable = next;
  $('Button_NotebookUndo').hidden = next === null;
}

function saveFromField() {
  current();
  const password = coreCall('fold', fieldPassword()).password;
  if (password === '') {
    say(['page.notebook.nothing_to_save']);
    return;
  }
  const labelField = $('Edit_NotebookLabel');
  const savedAt = new Date().toISOString();
  const label = labelField.value.replace(/\s+/g, ' ').trim() ||
      defaultLabel(savedAt, judge([password])[0].summary);
  if (coreCall('notebookHolds', knownText(), password, label).held) {
    setNote('Notebook_Error', '');
    say(['page.notebook.already_saved', {label}]);
    return;
  }
  const entry = {id: newId(), password, label, savedAt};
  if (store([...entries, entry], 'page.notebook.kept_in_field')) {
    labelField.value = '';
    offerUndo(null);
    say(['page.notebook.saved', {label}]);
    renderNotebook();
  }
}

function startRename(item, entry) {
  const input = element('input', 'rename');
  input.type = 'text';
  input.value = entry.label;
  input.maxLength = labelMaxChars();
  input.setAttribute('aria-label', word('page.notebook.new_name'));
  let done = false;
  // `returnFocus` when the player ended the renaming here (Enter, Escape), rather than by
  // moving on to another control, which keeps the focus it took.
  const finish = (keep, returnFocus) => {
    if (done) {
      return;
    }
    done = true;
    const label = input.value.replace(/\s+/g, ' ').trim();
    if (keep && label !== '' && label !== entry.label) {
      const next = entries.map((e) => (e.id === entry.id ? {...e, label} : e));
      if (store(next, 'page.notebook.name_kept')) {
        say(['page.notebook.renamed', {label}]);
      }
    }
    renderNotebook();
    if (returnFocus) {
      entryControl(entry.id)?.focus();
    }
  };
  input.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing) {
      // Else the key, once the entry's button has the focus, would press it and load it.
      event.preventDefault();
      finish(true, true);
    } else if (event.key === 'Escape') {
      finish(false, true);
    }
  });
  input.addEventListener('blur', () => finish(true, false));
  // In place of the whole entry button: a field inside a button would load the entry on a tap.
  item.querySelector('.load').replaceWith(input);
  input.focus();
  input.select();
}

function removeEntry(id) {
  current();
  const at = entries.findIndex((e) => e.id === id);
  if (at < 0) {
    return;
  }
  const entry = entries[at];
  if (store(entries.filter((e) => e.id !== id), 'page.notebook.unchanged')) {
    say(['page.notebook.removed', {label: entry.label}]);
    offerUndo({
      undo: (now) => {
        const next = now.slice();
        next.splice(Math.min(at, next.length), 0, entry);
        return next;
      },
      said: ['page.notebook.restored', {label: entry.label}],
      refused: 'page.notebook.restore_refused',
      focus: () => entryControl(entry.id),
    });
    renderNotebook();
    // The entry and its button are gone: the way back is the next thing a player may want.
    $('Button_NotebookUndo').focus();
  }
}

function undoLast() {
  if (undoable === null) {
    return;
  }
  const last = undoable;
  if (store(last.undo(current()), last.refused)) {
    say(last.said);
    offerUndo(null);
    renderNotebook();
    (last.focus() ?? $('Button_NotebookExport')).focus();
  }
}

// One entry a line, oldest first: password, label and time (UTC, ISO 8601), tab-separated.
export function exportText() {
  const lines = current().map((e) => [e.password, e.label, e.savedAt].join('\t'));
  return [word('page.notebook.file_header'), ...lines].join('\n') + '\n';
}

function exportFile() {
  const when = new Date().toISOString();
  const link = element('a');
  link.href = URL.createObjectURL(new Blob([exportText()], {type: 'text/plain;charset=utf-8'}));
  link.download = ExportName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
  noteExported(when);
  say(['page.notebook.exported', {count: entries.length, file: ExportName}]);
  showBackup();
}

// Adds the entries of `plan` that are still new (another tab may have added some since it was
// made), as one change that can be undone. A password alone is named as a save without a name.
function addPlanned(plan) {
  const now = plan.changes === changes ? plan : planImport(plan.bytes, knownText());
  const fresh = now.refusal === null ? now.fresh : [];
  const importedAt = new Date().toISOString();
  const added = fresh.map((entry) => ({id: newId(), password: entry.password,
    label: entry.label ?? defaultLabel(importedAt, entry.summary),
    savedAt: entry.saved_at ?? importedAt}));
  const already = plan.already + plan.fresh.length - added.length;
  if (added.length > 0 && !store([...entries, ...added], 'page.notebook.nothing_imported')) {
    return false;
  }
  const ids = new Set(added.map((entry) => entry.id));
  say(['page.notebook.imported', {count: added.length}],
      ...(already > 0 ? [['page.notebook.imported_already', {count: already}]] : []),
      plan.badCount > 0 ? ['page.notebook.imported_bad', {count: plan.badCount}] :
        ['page.notebook.imported_end']);
  offerUndo(added.length === 0 ? null : {
    undo: (now) => now.filter((entry) => !ids.has(entry.id)),
    said: ['page.notebook.import_undone', {count: added.length}],
    refused: 'page.notebook.import_undo_refused',
    focus: () => $('Notebook_Import'),
  });
  renderNotebook();
  return true;
}

// A file's bytes as they are on the disk: the core tells its encoding, not the browser.
function askAboutFile(bytes) {
  hideImportPreview();
  setNote('Notebook_Error', '');
  refuseImport('');
  const plan = {...planImport(bytes, knownText()), changes};
  if (plan.refusal !== null) {
    plannedImport = null;
    refuseImport(plan.refusal);
    return;
  }
  plannedImport = plan;
  showImportPreview(plan, (entry) => entry.label ?? defaultLabel(new Date().toISOString(),
      entry.summary));
}

// Why a file was not taken, beside the button that chose it, where the player looks, and with
// the focus, so that a screen reader reads it too.
function refuseImport(text) {
  setNote('Notebook_ImportError', text);
  if (text !== '') {
    say();
    $('Notebook_ImportError').focus();
  }
}

function confirmImport() {
  if (plannedImport !== null && addPlanned(plannedImport)) {
    plannedImport = null;
    hideImportPreview();
    const undo = $('Button_NotebookUndo');
    (undo.hidden ? $('Notebook_Import') : undo).focus();
  }
}

function cancelImport() {
  plannedImport = null;
  hideImportPreview();
  say(['page.notebook.nothing_imported']);
  $('Notebook_Import').focus();
}

// For scripts and measurements: a text in the exported form, added at once without asking.
export function importText(text) {
  const known = knownText();
  return addPlanned({...planImport(new TextEncoder().encode(text), known), changes});
}

// Wired before the core is there: what needs the core waits for it.
export function wireNotebook(load, fieldText) {
  loadEntry = load;
  fieldPassword = fieldText;
  readStored();
  if (unreadable) {
    setWordNote('Notebook_Error', 'page.notebook.unreadable');
  }
  $('Notebook_List').addEventListener('click', onListClick);
  $('Notebook_List').addEventListener('focusin', onListFocus);
  $('Button_NotebookSave').addEventListener('click', saveFromField);
  $('Edit_NotebookLabel').addEventListener('keydown', (event) => {
    // The save button waits for the core; so does Enter.
    if (event.key === 'Enter' && !event.isComposing && coreLoaded()) {
      saveFromField();
    }
  });
  $('Button_NotebookUndo').addEventListener('click', undoLast);
  $('Button_NotebookExport').addEventListener('click', exportFile);
  $('Notebook_Import').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) {
      return;
    }
    try {
      askAboutFile(new Uint8Array(await file.arrayBuffer()));
    } catch (error) {
      // The file went away before it was read, or is too large for the core's memory.
      hideImportPreview();
      refuseImport(word('page.notebook.file_unreadable', {file: file.name}));
      console.warn(error);
    }
  });
  $('Button_NotebookImportConfirm').addEventListener('click', confirmImport);
  $('Button_NotebookImportCancel').addEventListener('click', cancelImport);
  checkKeptStorage().then(() => {
    if (labelLimit !== null) {
      showBackup();  // the list is shown already
    }
  });
  onLanguageChange(() => {
    judged.clear();
    showSaid();
    showSetAside();
    if (coreLoaded() && !$('TabSheet_Notebook').hidden) {
      renderNotebook();
    }
  });
  // Another tab of the page saved or deleted: show what is stored now.
  window.addEventListener('storage', (event) => {
    if (event.key === StorageKey) {
      readStored();
      if (coreLoaded()) {
        renderNotebook();  // else the list is first shown once the core is there
      }
    }
  });
}
