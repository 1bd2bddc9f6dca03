// What the core read in the password field, shown: the verdict, its lines and colours, the state,
// the anatomy strip, the address and the repair list all describe the field's text.
import {$, setNote} from './dom.js';
import {coreCall} from './core.js';
import {showAnatomy} from './anatomy.js';
import {entry, field, fitField, leavePasswordField, sayWhatIsNotRead} from './password_field.js';
import {hideRepair, showRepair} from './repair.js';
import {newHistoryEntry, noteChosen} from './session.js';
import {setShareLink, setShareLinkWhileTyping} from './share_link.js';
import {encryption, writeState} from './state_form.js';
import {selectTab} from './tabs.js';
import {clearPasswordColour, rewordWith, showReport, showRomaji, showStateLine, showVerdict,
  warningVerdict} from './verdict.js';
import {counted, sentences, word} from './words.js';

let repairLater = 0;   // the timer of a repair listing still to come for a typed text
let anatomyLater = 0;  // the timer of a strip still to be drawn for a shown text

// What was shown or still to come for an earlier text no longer describes the field.
export function cancelPending() {
  window.clearTimeout(repairLater);
  window.clearTimeout(anatomyLater);
  hideRepair();
}

// The anatomy strip for a reading; `later` (a page's first show) draws it in the next task, so
// that the verdict and the state are drawn first.
function showAnatomyOf(reading, input, later) {
  const draw = () => showAnatomy(reading.explain, input, reading.misplaced);
  if (later) {
    anatomyLater = window.setTimeout(draw, 0);
  } else {
    draw();
  }
}

// A password still being typed: how many letters are to come, and any letter its position
// cannot hold, named at once.
function showPartial(reading) {
  showStateLine('');
  $('Edit_CheckSum').value = '';
  if (reading.misplaced.length === 0) {
    clearPasswordColour();  // nothing is wrong yet, only unfinished
  }
  const missing = reading.missing > 0 ? [counted('page.reading.missing', reading.missing)] : [];
  showVerdict(sentences([...missing, ...reading.misplaced.map((letter) => letter.line)]),
      reading.misplaced.length > 0 ? 'error' : 'pending');
}

// Shows what the core read in the field's text: every line on the page then describes it.
// `live` is a keystroke: a text still short of 14 letters gets no repair list yet. `reword`
// shows the same reading again in another language: only its texts are written.
function showReading(reading, options = {}) {
  cancelPending();
  const record = reading.analysis;
  const input = entry.input;
  rewordWith(() => showReading(readingOf(input),
      {...options, keepAddress: true, reword: true}));
  if (options.reword) {
    // The field's own text stays; what was read of it is shown again.
  } else if (record.ok && record.state) {
    writeState(record.state);
    encryption.value = String(record.encryption);
    $('Edit_CheckSum').value = record.checksum_text;
  }
  const {errors, warnings, firstWarning} = showReport(record, reading.shown_marks);
  setNote('Link_Note', '');  // a note about a link holds until the next result
  if (record.separation_failed && !options.live && !options.reword) {
    window.alert(record.lines.join('\n'));
  }
  if (options.reword) {
    // The address and the link describe the same password in every language.
  } else if (options.live) {
    setShareLinkWhileTyping(record.password);
  } else if (!options.keepAddress) {
    setShareLink(record.password);
  }
  showAnatomyOf(reading, input, options.anatomyLater);
  showRomaji(reading.romaji);
  if (options.live && reading.missing > 0) {
    showPartial(reading);
    return record;
  }
  showStateLine(reading.summary);
  if (errors > 0) {
    showVerdict(counted('page.verdict.errors', errors), 'error');
  } else if (warnings > 0) {
    showVerdict(warningVerdict(word('page.verdict.fits'), firstWarning), 'warning');
  } else {
    showVerdict(word('page.verdict.fits'), 'ok');
  }
  if (record.ok && record.score === 0) {
    return record;
  }
  const list = () => {
    const best = showRepair(input, loadAndFocus);
    if (errors > 0 && best) {
      showVerdict(counted('page.verdict.errors_fix', errors), 'error', best, loadAndFocus);
      showStateLine(best.short_summary);  // the line under the fix offered describes that fix
    }
  };
  // A keystroke shows the verdict at once; the repair, several times the cost of the analysis,
  // follows as the next task unless another keystroke has come first.
  if (options.live) {
    repairLater = window.setTimeout(list, 0);
  } else {
    list();
  }
  return record;
}

// The core's reading of the field's text `input`.
function readingOf(input) {
  return coreCall('fieldReading', input);
}

// Analyses the field's text, as ↓解析 does; `keepAddress` leaves the address as it is, and
// `anatomyLater` leaves drawing the anatomy strip for the next task.
export function analyze(options = {}) {
  if (document.activeElement !== field && entry.pageWrote) {
    return showReading(readingOf(entry.input), options);
  }
  // The analysis reads the fold of the field's text, and the field shows that fold, as leaving
  // the field would: one call of the core does both.
  entry.input = field.value;
  const reading = readingOf(entry.input);
  field.value = reading.field;
  // What was not read (romaji short of its vowel, the rest of a long text) is said once here.
  setNote('Password_Note', sentences(reading.notes));
  return showReading(reading, options);
}

// Each keystroke: the text as it stands is fitted, read once and shown, without touching what
// was typed.
export function analyzeTyped() {
  const cut = fitField();
  entry.input = field.value;
  const reading = readingOf(entry.input);
  sayWhatIsNotRead(cut, reading.letters);
  showReading(reading, {live: true});
}

// Puts a password into the field and analyses it, as typing it and pressing ↓解析 would.
export function loadPassword(text) {
  field.value = text;
  entry.pageWrote = false;
  leavePasswordField();
  const record = analyze();
  entry.pageWrote = true;
  noteChosen();  // the player's choice: theirs after a reload too
  return record;
}

// After a tap on a candidate or a match: the password in view with the focus in its field, in a
// history entry of its own.
export function loadAndFocus(text) {
  newHistoryEntry();  // Back returns to what was there before the choice
  selectTab('Tab_Analysis');
  const record = loadPassword(text);
  field.focus({preventScroll: true});
  field.scrollIntoView({block: 'nearest'});
  return record;
}
