// The letter pad: the 32 letters the caret's position can hold, for anyone without a Japanese
// input method. It writes into the password field as typing would, so the field's own rules
// (replacing the page's password, fitting, the live verdict) apply to it unchanged. On a phone
// it stands in for the system keyboard, which stays one tap away.
import {$} from './dom.js';
import {coreCall} from './core.js';
import {onLanguageChange, word} from './words.js';

const passwordField = $('Edit_Password');
const padPanel = $('LetterPad');
const padToggle = $('Button_LetterPad');
const padHome = padPanel.previousElementSibling;  // where the pad stands for the password field
let padField = passwordField;  // the field the pad writes into, and the toggle that opened it
let fieldToggle = padToggle;
const coarsePointer = window.matchMedia('(pointer: coarse)');

let padAlphabets = null;      // {length, odd, even} from the core, in the order of the alphabets
let keyboardChosen = false;  // the player asked for the system keyboard on a phone
let holdsPageText = () => false;  // the field holds what the page wrote, which a key replaces
let replaceText = () => {};

// The position (from 1) the next letter typed at the caret fills; one past the password's
// length when all are there.
function padCaretPosition() {
  if (padField === passwordField && holdsPageText()) {
    return 1;
  }
  const end = padField.selectionStart ?? padField.value.length;
  return Array.from(coreCall('fold', padField.value.slice(0, end)).password).length + 1;
}

function showPadKeys() {
  if (padPanel.hidden || padAlphabets === null) {
    return;
  }
  const position = padCaretPosition();
  const full = position > padAlphabets.length;
  const alphabet = position % 2 !== 0 ? padAlphabets.odd : padAlphabets.even;
  $('LetterPad_Position').textContent = full ?
    word('page.pad.full', {letters: padAlphabets.length}) :
    word('page.pad.position', {position, range: alphabet.range});
  Array.from($('LetterPad_Keys').children).forEach((key, i) => {
    key.textContent = alphabet.letters[i];
    key.disabled = full;
  });
}

// Writes `text` over the selection, or deletes before the caret when `text` is empty, and
// tells the field as a keystroke would.
function editAtCaret(text, inputType) {
  let start = padField.selectionStart ?? padField.value.length;
  const end = padField.selectionEnd ?? start;
  if (text === '' && start === end) {
    // The grouping spaces the page writes are no letters: a backspace takes the letter too.
    const before = Array.from(padField.value.slice(0, start));
    let cut = 0;
    while (before.length > 0 && /\s/.test(before[before.length - 1])) {
      cut += before.pop().length;
    }
    cut += (before.pop() || '').length;
    start -= cut;
  }
  padField.setRangeText(text, start, end, 'end');
  padField.dispatchEvent(
      new window.InputEvent('input', {inputType, data: text || null, bubbles: true}));
  showPadKeys();
}

// The keys are built when the pad first opens: most players never open it, and a shared link
// shows sooner without them.
function buildPadKeys() {
  padAlphabets = coreCall('alphabets');
  $('LetterPad_Keys').replaceChildren(...padAlphabets.odd.letters.map(() => {
    const key = document.createElement('button');
    key.type = 'button';
    return key;
  }));
}

function openPad(shown) {
  if (shown && padAlphabets === null) {
    buildPadKeys();
  }
  padPanel.hidden = !shown;
  fieldToggle.setAttribute('aria-expanded', String(shown));
  // Open, the pad makes the band too tall to stay over the page.
  padPanel.closest('.common')?.classList.toggle('with-pad', shown);
  // On a phone the pad is the keyboard: the system one stays away while it is open.
  padField.inputMode = shown && coarsePointer.matches ? 'none' : 'text';
  showPadKeys();
}

// The pad writes into `field` from now on, and stands under the row of its toggle.
function padFor(field, toggle) {
  if (padField === field) {
    return;
  }
  openPad(false);
  padField = field;
  fieldToggle = toggle;
  (field === passwordField ? padHome : toggle.parentElement).after(padPanel);
}

// A field of letters the pad writes into, the password field or another such as a search's
// pattern, whose places count as the password's letters do: the pad opens from `toggle`, under
// its row, and on a phone when `field` takes the focus.
export function wireLetterPadField(field, toggle) {
  toggle.addEventListener('click', () => {
    keyboardChosen = false;
    padFor(field, toggle);
    openPad(padPanel.hidden);
  });
  field.addEventListener('focus', () => {
    if (coarsePointer.matches && !keyboardChosen && (padPanel.hidden || padField !== field)) {
      padFor(field, toggle);
      openPad(true);
    }
  });
  for (const type of ['input', 'keyup', 'click', 'select']) {
    field.addEventListener(type, showPadKeys);
  }
  toggle.hidden = false;
}

// `replacePageText` empties the field first when it holds what the page wrote (which
// `pageText` tells), as the field does for typed keys.
export function wireLetterPad(replacePageText, pageText) {
  holdsPageText = pageText;
  replaceText = replacePageText;
  $('LetterPad_Keys').addEventListener('click', (event) => {
    const key = event.target.closest('button');
    if (key !== null) {
      if (padField === passwordField) {
        replaceText();
      }
      editAtCaret(key.textContent, 'insertText');
    }
  });
  // A tap on the pad leaves the focus (and the caret) in the field.
  padPanel.addEventListener('mousedown', (event) => {
    if (event.target.closest('button') !== null && document.activeElement === padField) {
      event.preventDefault();
    }
  });
  $('LetterPad_Back').addEventListener('click', () => editAtCaret('', 'deleteContentBackward'));
  $('LetterPad_Keyboard').addEventListener('click', () => {
    keyboardChosen = true;
    openPad(false);
    padField.focus();
  });
  wireLetterPadField(passwordField, padToggle);
  onLanguageChange(showPadKeys);
}
