// The verdict under the password field, the one-line summary of the lines that opens into the
// list, and the colours the core gives the controls.
import {$, levelClass, setHidden, showLines} from './dom.js';
import {coreCall} from './core.js';
import {markedDisplay} from './repair.js';
import {counted, listed, onLanguageChange, putText, word, withoutLevel} from './words.js';

const fixedTargets = {
  Password: ['Label_Password', 'Edit_Password'],
  CheckSum: ['Label_CheckSum', 'Edit_CheckSum'],
  KeyGroup: ['GroupBox_Key'],
  BULLET: ['Label_Bullet', 'Edit_Bullet'],
};

// A control in `colour` (error, warning or null for none); a class toggled to what it is already
// leaves the control untouched.
function paint(element, colour) {
  element.classList.toggle('error', colour === 'error');
  element.classList.toggle('warning', colour === 'warning');
}

// The controls a mark's colour is on now: the next marks need only clear these.
const coloured = new Set();

function colourControl(element, colour) {
  paint(element, colour);
  if (colour) {
    coloured.add(element);
  } else {
    coloured.delete(element);
  }
}

export function setColour(ids, colour) {
  for (const id of ids) {
    colourControl($(id), colour);
  }
}

export function clearPasswordColour() {
  setColour(fixedTargets.Password, null);
}

export function clearBulletColour() {
  setColour(fixedTargets.BULLET, null);
}

// The colours of the last marks asked for: most keystrokes leave the marks as they were.
let lastMarks = {text: null, shown: null};
function shownOf(text) {
  if (lastMarks.text !== text) {
    lastMarks = {text, shown: coreCall('shownMarks', text)};
  }
  return lastMarks.shown;
}

// The core says which colour each target shows; a key box without a colour of its own shows
// its group's, as in the window.
// `shown` is what the core gave already with the record, else it is asked.
function showMarks(marks, shown = shownOf(JSON.stringify(marks))) {
  const colours = new Map();
  for (const [target, level] of Object.entries(shown)) {
    for (const id of fixedTargets[target] || ['Label_' + target]) {
      colours.set($(id), level === 'Error' ? 'error' : 'warning');
    }
  }
  for (const element of new Set([...coloured, ...colours.keys()])) {
    colourControl(element, colours.get(element) || null);
  }
}

// The counts of a record's findings by their level, and the line of its first warning.
function countFindings(record) {
  const errors = record.findings.filter((finding) => finding.level === 'Error').length;
  const warning = record.findings.findIndex((finding) => finding.level !== 'Error');
  return {errors, warnings: record.findings.length - errors,
    firstWarning: warning >= 0 ? withoutLevel(record.lines[warning], 'Warning') : ''};
}

// The lines of a run: the list stays folded under one summary line so that the sticky band
// never grows with them. `shown` is the colours of its marks when the core gave them with it.
export function showReport(record, shown) {
  showLines($('ComboBox_Warning'), record.lines, record.findings.map(levelClass));
  const {errors, warnings} = countFindings(record);
  const parts = [];
  if (errors > 0) {
    parts.push(counted('page.lines.errors', errors));
  }
  if (warnings > 0) {
    parts.push(counted('page.lines.warnings', warnings));
  }
  const summary = $('Lines_Summary');
  putText(summary, parts.length > 0 ? listed(parts) + word('page.lines.details') :
    word('page.lines.none'));
  paint(summary, errors > 0 ? 'error' : warnings > 0 ? 'warning' : null);
  setHidden($('Lines'), record.lines.length === 0);
  showMarks(record.marks || {}, shown);
  return countFindings(record);
}

// One line of judgement right under the field: the password fits or how many errors it has;
// `best` is a candidate of the repair to offer with one tap. `level` is ok, warning, error or
// pending (a password still being typed).
export function showVerdict(text, level, best = null, load = null) {
  const verdict = $('Verdict');
  putText($('Verdict_Text'), text);
  const className = 'verdict ' + (level || 'ok');
  if (verdict.className !== className) {
    verdict.className = className;
  }
  const offer = $('Verdict_Best');
  setHidden(offer, best === null);
  if (best !== null) {
    $('Verdict_BestPassword').replaceChildren(...markedDisplay(best).childNodes);
    $('Verdict_BestSummary').textContent = best.summary;
    offer.onclick = () => load(best.display);
  }
}

// The few numbers a player tells save points apart by, under the verdict; empty hides the line
// (nothing decoded describes the field's text then).
export function showStateLine(summary) {
  const line = $('Verdict_State');
  putText(line, summary || '');
  setHidden(line, !summary);
}

// The sound of the field's letters, for a reader whose language gets it from the core; null
// hides the line.
export function showRomaji(romaji) {
  const line = $('Password_Romaji');
  putText(line, romaji ? word('page.romaji', {romaji}) : '');
  setHidden(line, !romaji);
}

// The verdict's words for a password that has lines but no errors: the first warning named, so
// that a phone player sees it without opening the list.
export function warningVerdict(lead, firstWarning) {
  return word('page.verdict.but', {lead, warning: firstWarning});
}

// How the password band shows its last result again in another language: the reading or the
// fabrication that wrote it last says, and only the texts change, never a field or the state.
let showAgain = () => {};
export function rewordWith(show) {
  showAgain = show;
}
onLanguageChange(() => showAgain());
