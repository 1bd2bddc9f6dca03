// Small helpers every part of the page uses.
import {putText, putWord} from './words.js';

export const $ = (id) => document.getElementById(id);

export function escapeHtml(text) {
  return text.replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);
}

// 22226325209088 -> "22,226,325,209,088", as a player reads large counts.
export function grouped(number) {
  return Number(number).toLocaleString('en-US');
}

// The class a finding's line takes: its level as the core gives it in the record.
export function levelClass(finding) {
  return finding.level === 'Error' ? 'error' : 'warning';
}

// Shows or hides `element`, writing nothing when it is so already.
export function setHidden(element, hidden) {
  if (element.hidden !== hidden) {
    element.hidden = hidden;
  }
}

// Lines for a person, each coloured by its class in `classes` (a note's lines all warn); a list
// that holds them already is left as it is.
export function showLines(list, lines, classes = lines.map(() => 'warning')) {
  const items = list.children;
  if (items.length === lines.length && lines.every((line, index) =>
    items[index].textContent === line && items[index].className === classes[index])) {
    return;
  }
  list.replaceChildren(...lines.map((line, index) => {
    const item = document.createElement('li');
    item.textContent = line;
    item.className = classes[index];
    return item;
  }));
}

// Selects a field's text as it takes the focus, and keeps it selected through the click or tap
// that gave the focus.
export function selectOnFocus(input) {
  input.select();
  input.addEventListener('mouseup', (event) => event.preventDefault(), {once: true});
}

// A note beside a field: shown with its text, hidden when empty.
export function setNote(id, text) {
  const note = $(id);
  putText(note, text);
  setHidden(note, text === '');
}

// A note in the catalogue's words, which a switch of language rewrites.
export function setWordNote(id, key, values = {}) {
  const note = $(id);
  putWord(note, key, values);
  setHidden(note, false);
}
