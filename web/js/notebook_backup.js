// The notebook lives in the browser's storage, which a browser may clear to make room or when
// the player clears site data: ask for storage that is kept, and say when the notebook was last
// written to a file, so that losing the browser's copy never comes unannounced.
import {$} from './dom.js';
import {word} from './words.js';

const ExportedKey = 'wwanalyzer.notebookExported';

let persistAsked = false;
let persistent = false;

function kept() {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

// Asked once a page, when there is something to keep: a browser may ask the player, and a
// question about an empty notebook would mean nothing to them.
export async function askToKeepStorage() {
  if (persistAsked || !navigator.storage || !navigator.storage.persist) {
    return;
  }
  persistAsked = true;
  try {
    persistent = await navigator.storage.persist();
  } catch {
    persistent = false;
  }
}

// Whether the browser already keeps this site's storage, without asking anything.
export async function checkKeptStorage() {
  try {
    persistent = Boolean(await navigator.storage?.persisted?.());
  } catch {
    persistent = false;
  }
}

export function noteExported(when) {
  try {
    kept()?.setItem(ExportedKey, when);
  } catch {
    // The notebook itself says when storage refuses; the date is only a reminder.
  }
}

export function lastExported() {
  try {
    return kept()?.getItem(ExportedKey) ?? null;
  } catch {
    return null;
  }
}

// The line on the notebook tab: when it was last written out, in the player's local time.
export function showBackupLine(count, localTime) {
  const line = $('Notebook_Backup');
  line.hidden = count === 0;
  const when = lastExported();
  const at = when === null ? null : localTime(when);
  line.textContent = (at === null ? word('page.notebook.never_exported') :
    word('page.notebook.last_exported', {at})) + (persistent ? '' : word('page.notebook.not_kept'));
}
