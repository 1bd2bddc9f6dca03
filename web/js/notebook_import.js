// Reading a notebook file before anything of it is added: the core reads the file's bytes (in
// whatever encoding it was saved), says which lines are entries and holds them against the
// notebook; the player sees what the file would add and skip, and decides.
import {$} from './dom.js';
import {coreCall} from './core.js';
import {putWord, word} from './words.js';

// How many of the entries a file adds the preview names.
const AddsShown = 5;

// What the file holds against the notebook whose own text is `known`: the new entries (each
// once; a password alone with a null label and time, and the summary of its state), how many
// are there already, and its bad lines, or the one reason the file is refused whole.
export function planImport(bytes, known) {
  const read = coreCall('planNotebookImport', bytes, known);
  if (!read.readable) {
    return {refusal: read.refusal};
  }
  return {refusal: null, bytes, fresh: read.entries, already: read.already,
    badCount: read.bad_line_count, badLines: read.bad_lines.map((line) => line.text)};
}

export function hideImportPreview() {
  $('Notebook_Preview').hidden = true;
  $('Notebook_ImportLines').replaceChildren();
  $('Notebook_ImportAdds').replaceChildren();
}

function listItem(text, className) {
  const item = document.createElement('li');
  item.className = className;
  item.textContent = text;
  return item;
}

// Shows what the file would do and moves the focus to the choice it asks for: the first entries
// it adds (named by `labelOf`), and the lines it skips with the reason of each.
export function showImportPreview(plan, labelOf) {
  $('Notebook_PreviewSummary').textContent = word('page.notebook.preview.summary',
      {fresh: plan.fresh.length, already: plan.already, bad: plan.badCount}) +
      word(plan.fresh.length > 0 ? 'page.notebook.preview.ask' : 'page.notebook.preview.nothing');
  const adds = plan.fresh.slice(0, AddsShown).map((entry) =>
    listItem(`${entry.password} ${labelOf(entry)}`, 'adds'));
  if (plan.fresh.length > AddsShown) {
    adds.push(listItem(word('page.notebook.preview.adds_more',
        {count: plan.fresh.length - AddsShown}), 'adds'));
  }
  $('Notebook_ImportAdds').replaceChildren(...adds);
  $('Notebook_AddsLabel').hidden = adds.length === 0;
  $('Notebook_ImportLines').replaceChildren(
      ...plan.badLines.map((text) => listItem(text, 'error')));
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
