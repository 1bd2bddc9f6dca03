// The repair list: passwords a few misreadings away, most likely first, as `wwpass repair`
// lists them; the core ranks them and words their edits.
import {$, grouped, setHidden} from './dom.js';
import {coreCall} from './core.js';
import {word} from './words.js';

const RepairEdits = 2;
const RepairLimit = 10;

// The display form with the letters the edits set marked.
export function markedDisplay(candidate) {
  const out = document.createElement('span');
  out.className = 'password';
  const changed = new Set(candidate.changed);
  Array.from(candidate.password).forEach((letter, i) => {
    if (i === 5 || i === 10) {
      out.append('　');
    }
    if (changed.has(i + 1)) {
      const mark = document.createElement('mark');
      mark.textContent = letter;
      out.append(mark);
    } else {
      out.append(letter);
    }
  });
  return out;
}

// What a fix changes of the state the typed letters decode to, as the core words it; the whole
// state when they decode to none.
export function changesText(candidate) {
  if (candidate.changes === null) {
    return candidate.summary;
  }
  return candidate.changes.length > 0 ? candidate.changes.map((change) => change.text).join('　') :
    word('page.repair.same_state');
}

// A candidate: its letters with the changed ones marked, its edits in words and what it changes
// of the state, to be loaded with one tap; its whole state one more tap away.
function candidateItem(candidate, load) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'candidate';
  button.append(markedDisplay(candidate));
  const meta = document.createElement('span');
  meta.className = 'meta';
  meta.textContent = word('page.repair.meta', {cost: candidate.cost, encryption: candidate.encryption}) +
      (candidate.has_error ? word('page.repair.has_error') : '');
  const edits = document.createElement('ul');
  edits.className = 'edits';
  for (const edit of candidate.edits) {
    const line = document.createElement('li');
    line.textContent = edit.text;
    edits.append(line);
  }
  const changes = document.createElement('span');
  changes.className = 'changes';
  changes.textContent = changesText(candidate);
  button.append(meta, edits, changes);
  button.addEventListener('click', () => load(candidate.display));
  const whole = document.createElement('details');
  whole.className = 'whole-state';
  const opener = document.createElement('summary');
  opener.textContent = word('page.repair.whole_state');
  const summary = document.createElement('p');
  summary.className = 'meta summary';
  summary.textContent = candidate.summary;
  whole.append(opener, summary);
  const item = document.createElement('li');
  item.append(button, whole);
  return item;
}

export function hideRepair() {
  setHidden($('Repair'), true);
}

// Lists the candidates for `input` and returns the first one, or null when there is none.
export function showRepair(input, load) {
  const result = coreCall('repair', input, RepairEdits, RepairLimit);
  const list = $('Repair_List');
  $('Repair').hidden = false;
  $('Repair_Note').textContent = result.note !== '' ? result.note :
    word('page.count.found', {count: grouped(result.total)});
  list.replaceChildren(...result.candidates.map((candidate) => candidateItem(candidate, load)));
  return result.candidates.length > 0 ? result.candidates[0] : null;
}
