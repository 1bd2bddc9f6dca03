// Reading a notebook file before anything of it is added: the core reads the file's bytes (in
// whatever encoding it was saved) and says which lines are entries; here they are held against
// the notebook, and the player sees what the file would add and decides.
import {$} from './dom.js';
import {coreCall} from './core.js';
import {putWord, word} from './words.js';

// An entry with the same password, label and time is the same entry.
function entryKey(entry) {
  return `${entry.password}\t${entry.label}\t${entry.savedAt}`;
}

// What the file holds against the notebook's `known` entries: the new ones (each once), how
// many are there already, and its bad lines, or the one reason the file is refused whole.
export function planImport(bytes, known) {
  const read = coreCall('readNotebook', bytes);
  if (!read.readable) {
    return {refusal: read.refusal};
  }
  const seen = new Set(known.map(entryKey));
  const fresh = [];
  let already = 0;
  for (const line of read.entries) {
    const entry = {password: line.password, label: line.label, savedAt: line.saved_at};
    if (seen.has(entryKey(entry))) {
      already += 1;
    } else {
      seen.add(entryKey(entry));
      fresh.push(entry);
    }
  }
  return {refusal: null, fresh, already, badCount: read.bad_line_count,
    badLines: read.bad_lines.map((line) => line.text)};
}

// The entries of `plan` that the notebook does not hold by now (another tab may have added
// some since the plan was made).
export function stillNew(plan, known) {
  const seen = new Set(known.map(entryKey));
  return plan.fresh.filter((entry) => !seen.has(entryKey(entry)));
}

export function hideImportPreview() {
  $('Notebook_Preview').hidden = true;
  $('Notebook_ImportLines').replaceChildren();
}

// Shows what the file would do and moves the focus to the choice it asks for.
export function showImportPreview(plan) {
  $('Notebook_PreviewSummary').textContent = word('page.notebook.preview.summary',
      {fresh: plan.fresh.length, already: plan.already, bad: plan.badCount}) +
      word(plan.fresh.length > 0 ? 'page.notebook.preview.ask' : 'page.notebook.preview.nothing');
  $('Notebook_ImportLines').replaceChildren(...plan.badLines.map((text) => {
    const item = document.createElement('li');
    item.className = 'error';
    item.textContent = text;
    return item;
  }));
  const more = plan.badCount - plan.badLines.length;
  $('Notebook_PreviewMore').hidden = more <= 0;
  $('Notebook_PreviewMore').textContent = word('page.notebook.preview.more', {count: more});
  const confirm = $('Button_NotebookImportConfirm');
  confirm.hidden = plan.fresh.length === 0;
  putWord(confirm, 'page.notebook.import_count', {count: plan.fresh.length});
  putWord($('Button_NotebookImportCancel'),
      plan.fresh.length > 0 ? 'page.notebook.import_cancel' : 'page.notebook.import_close');
  $('Notebook_Preview').hidden = false;
  (confirm.hidden ? $('Button_NotebookImportCancel') : confirm).focus();
}
