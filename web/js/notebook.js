// The password notebook: the passwords a player saves, one per save point, kept on this device
// only (the browser's localStorage). Only the password, its label and the time are stored; what
// the password says (its state, its errors) is asked of the core each time it is shown, so it
// never goes stale when the core learns more.
import {$, escapeHtml, setNote} from './dom.js';
import {coreCall} from './core.js';

const StorageKey = 'wwanalyzer.notebook';
const ExportName = 'wwanalyzer-notebook.txt';
const ExportHeader = '# コナミワイワイワールド パスワード帳: パスワード、名前、保存日時（タブ区切り）';
const Refused = 'この端末に保存できませんでした（ブラウザが保存を断りました。プライベートモードか、' +
    '空き容量が足りません）。';

let entries = [];        // {id, password, label, savedAt}, as stored
let unreadable = false;  // what is stored could not be read: it is never written over
let deleted = null;      // {entry, at}: the last deletion, until it is undone or another comes
let loadEntry = () => {};
let fieldPassword = () => '';

function storage() {
  try {
    return window.localStorage;
  } catch {
    return null;  // storage switched off altogether
  }
}

function readStored() {
  const store = storage();
  unreadable = false;
  if (store === null) {
    entries = [];
    return;
  }
  let text = null;
  try {
    text = store.getItem(StorageKey);
    const parsed = text === null ? [] : JSON.parse(text);
    if (!Array.isArray(parsed)) {
      throw new TypeError('not a list');
    }
    entries = parsed.filter((e) => e && typeof e.password === 'string' &&
        typeof e.label === 'string' && typeof e.savedAt === 'string');
  } catch {
    entries = [];
    unreadable = text !== null;
  }
}

// Stores `next` in place of the entries; false, with the reason shown, when the browser refuses.
// The entries in memory change only when the store took them, so what is shown is what is kept.
function store(next, keptNote) {
  const where = storage();
  if (unreadable) {
    setNote('Notebook_Error', 'この端末に保存されたパスワード帳が読めないため、上書きしません。' + keptNote);
    return false;
  }
  try {
    if (where === null) {
      throw new Error('no storage');
    }
    where.setItem(StorageKey, JSON.stringify(next));
  } catch {
    setNote('Notebook_Error', Refused + keptNote);
    return false;
  }
  entries = next;
  setNote('Notebook_Error', '');
  return true;
}

function newId() {
  return Date.now().toString(36) + Math.random().toString(36).slice(2, 8);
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

// What the core says of saved passwords now, one row each: display, summary and the mark.
function judge(passwords) {
  return coreCall('notebookRows', passwords.join('\n')).map((row) => ({
    display: row.display,
    summary: row.summary ?? '状態は読めません',
    mark: row.errors > 0 ? {text: `エラー ${row.errors} 件`, level: 'error'} :
      row.warnings > 0 ? {text: `警告 ${row.warnings} 件`, level: 'warning'} :
        {text: '', level: ''},
  }));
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
function entryMarkup(entry, shown) {
  const label = escapeHtml(entry.label);
  const mark = shown.mark.text ?
    `<span class="mark ${shown.mark.level}">${shown.mark.text}</span>` : '';
  return `<li class="entry" data-id="${escapeHtml(entry.id)}">` +
      `<button type="button" class="load" data-action="load"><span class="label">${label}</span>` +
      `<span class="password">${escapeHtml(shown.display)}</span>` +
      `<span class="meta summary">${escapeHtml(shown.summary)}・${shownDate(entry.savedAt)}</span>` +
      `${mark}</button><span class="entry-actions">` +
      `<a class="share-entry" href="#p=${escapeHtml(encodeURIComponent(entry.password))}" ` +
      `aria-label="${label} の共有リンク">共有リンク</a>` +
      `<button type="button" data-action="rename" aria-label="${label} の名前を変更">名前を変更</button>` +
      `<button type="button" data-action="remove" aria-label="${label} を削除">削除</button>` +
      '</span></li>';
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

export function renderNotebook() {
  const shownEntries = newestFirst();
  const rows = judge(shownEntries.map((e) => e.password));
  $('Notebook_List').innerHTML = shownEntries.map((e, i) => entryMarkup(e, rows[i])).join('');
  $('Notebook_Empty').hidden = entries.length > 0;
}

function say(text) {
  $('Notebook_Status').textContent = text;
}

function showUndo(show) {
  $('Button_NotebookUndo').hidden = !show;
}

function saveFromField() {
  const password = coreCall('fold', fieldPassword()).password;
  if (password === '') {
    say('保存するパスワードがありません。パスワード欄に入力してください。');
    return;
  }
  const labelField = $('Edit_NotebookLabel');
  const savedAt = new Date().toISOString();
  const label = labelField.value.replace(/\s+/g, ' ').trim() ||
      `${shownDate(savedAt)} ${judge([password])[0].summary}`;
  const entry = {id: newId(), password, label, savedAt};
  if (store([...entries, entry], 'パスワードは入力欄に残っています。')) {
    labelField.value = '';
    showUndo(false);
    say(`「${label}」を保存しました。`);
    renderNotebook();
  }
}

function startRename(item, entry) {
  const input = element('input', 'rename');
  input.type = 'text';
  input.value = entry.label;
  input.setAttribute('aria-label', '新しい名前');
  let done = false;
  const finish = (keep) => {
    if (done) {
      return;
    }
    done = true;
    const label = input.value.replace(/\s+/g, ' ').trim();
    if (keep && label !== '' && label !== entry.label) {
      const next = entries.map((e) => (e.id === entry.id ? {...e, label} : e));
      if (store(next, '名前は変わっていません。')) {
        say(`名前を「${label}」にしました。`);
      }
    }
    renderNotebook();
  };
  input.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing) {
      finish(true);
    } else if (event.key === 'Escape') {
      finish(false);
    }
  });
  input.addEventListener('blur', () => finish(true));
  // In place of the whole entry button: a field inside a button would load the entry on a tap.
  item.querySelector('.load').replaceWith(input);
  input.focus();
  input.select();
}

function removeEntry(id) {
  const at = entries.findIndex((e) => e.id === id);
  if (at < 0) {
    return;
  }
  const entry = entries[at];
  if (store(entries.filter((e) => e.id !== id), 'パスワード帳はそのままです。')) {
    deleted = {entry, at};
    say(`「${entry.label}」を削除しました。`);
    showUndo(true);
    renderNotebook();
  }
}

function undoRemove() {
  if (deleted === null) {
    return;
  }
  const next = entries.slice();
  next.splice(Math.min(deleted.at, next.length), 0, deleted.entry);
  if (store(next, '削除したものは戻せませんでした。')) {
    say(`「${deleted.entry.label}」を元に戻しました。`);
    deleted = null;
    showUndo(false);
    renderNotebook();
  }
}

// One entry a line, oldest first: password, label and time (UTC, ISO 8601), tab-separated.
export function exportText() {
  const lines = entries.map((e) => [e.password, e.label, e.savedAt].join('\t'));
  return [ExportHeader, ...lines].join('\n') + '\n';
}

function exportFile() {
  const link = element('a');
  link.href = URL.createObjectURL(new Blob([exportText()], {type: 'text/plain;charset=utf-8'}));
  link.download = ExportName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
  say(`${entries.length} 件を ${ExportName} に書き出しました。`);
}

// Reads an exported text: the entries of its good lines, and the bad ones by line number.
export function parseImport(text) {
  const good = [];
  const bad = [];
  // A byte order mark, as some editors write one, is no part of the first line.
  text.replace(/^\uFEFF/, '').split(/\r?\n/).forEach((line, i) => {
    if (line.trim() === '' || line.startsWith('#')) {
      return;
    }
    const fields = line.split('\t');
    const number = i + 1;
    if (fields.length !== 3) {
      bad.push(`${number}行目: パスワード、名前、日時の3つがタブで区切られていません。`);
      return;
    }
    const password = coreCall('fold', fields[0]).password;
    const label = fields[1].replace(/\s+/g, ' ').trim();
    const time = Date.parse(fields[2].trim());
    if (password === '') {
      bad.push(`${number}行目: パスワードがありません。`);
    } else if (label === '') {
      bad.push(`${number}行目: 名前がありません。`);
    } else if (Number.isNaN(time)) {
      bad.push(`${number}行目: 日時「${fields[2]}」が読めません。`);
    } else {
      good.push({password, label, savedAt: new Date(time).toISOString()});
    }
  });
  return {good, bad};
}

// Adds what is not there yet: an entry with the same password, label and time is the same.
export function importText(text) {
  const {good, bad} = parseImport(text);
  const key = (e) => `${e.password}\t${e.label}\t${e.savedAt}`;
  const known = new Set(entries.map(key));
  const added = [];
  for (const entry of good) {
    if (!known.has(key(entry))) {
      known.add(key(entry));
      added.push({id: newId(), ...entry});
    }
  }
  const lines = $('Notebook_ImportLines');
  lines.replaceChildren(...bad.map((line) => element('li', 'error', line)));
  if (added.length > 0 && !store([...entries, ...added], '何も取り込んでいません。')) {
    return;
  }
  say(`${added.length} 件を取り込みました` +
      (good.length > added.length ? `（${good.length - added.length} 件は既にありました）` : '') +
      (bad.length > 0 ? `。読めない行が ${bad.length} 行あります。` : '。'));
  renderNotebook();
}

export function wireNotebook(load, fieldText) {
  loadEntry = load;
  fieldPassword = fieldText;
  readStored();
  if (unreadable) {
    setNote('Notebook_Error', 'この端末に保存されたパスワード帳が読めません。上書きはしません。');
  }
  $('Notebook_List').addEventListener('click', onListClick);
  $('Button_NotebookSave').addEventListener('click', saveFromField);
  $('Edit_NotebookLabel').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing) {
      saveFromField();
    }
  });
  $('Button_NotebookUndo').addEventListener('click', undoRemove);
  $('Button_NotebookExport').addEventListener('click', exportFile);
  $('Notebook_Import').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    if (file) {
      importText(await file.text());
    }
    event.target.value = '';
  });
  // Another tab of the page saved or deleted: show what is stored now.
  window.addEventListener('storage', (event) => {
    if (event.key === StorageKey) {
      readStored();
      renderNotebook();
    }
  });
}
