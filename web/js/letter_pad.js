// The letter pad: the 32 letters the caret's position can hold, for anyone without a Japanese
// input method. It writes into the password field as typing would, so the field's own rules
// (replacing the page's password, fitting, the live verdict) apply to it unchanged. On a phone
// it stands in for the system keyboard, which stays one tap away.
import {$} from './dom.js';
import {coreCall} from './core.js';

const PasswordLetters = 14;
const field = $('Edit_Password');
const pad = $('LetterPad');
const toggle = $('Button_LetterPad');
const touch = window.matchMedia('(pointer: coarse)');

let alphabets = null;      // {odd, even} from the core, in the order of the alphabets
let keyboardChosen = false;  // the player asked for the system keyboard on a phone

// The position (1 to 14) the next letter typed at the caret fills; 15 when all are there.
function caretPosition() {
  const end = field.selectionStart ?? field.value.length;
  return Array.from(coreCall('fold', field.value.slice(0, end)).password).length + 1;
}

function showKeys() {
  if (pad.hidden || alphabets === null) {
    return;
  }
  const position = caretPosition();
  const full = position > PasswordLetters;
  const alphabet = position % 2 !== 0 ? alphabets.odd : alphabets.even;
  $('LetterPad_Position').textContent = full ? '14文字そろっています。' :
    `${position}文字目（${alphabet.range}）`;
  Array.from($('LetterPad_Keys').children).forEach((key, i) => {
    key.textContent = alphabet.letters[i];
    key.disabled = full;
  });
}

// Writes `text` over the selection, or deletes before the caret when `text` is empty, and
// tells the field as a keystroke would.
function edit(text, inputType) {
  let start = field.selectionStart ?? field.value.length;
  const end = field.selectionEnd ?? start;
  if (text === '' && start === end) {
    // The grouping spaces the page writes are no letters: a backspace takes the letter too.
    const before = Array.from(field.value.slice(0, start));
    let cut = 0;
    while (before.length > 0 && /\s/.test(before[before.length - 1])) {
      cut += before.pop().length;
    }
    cut += (before.pop() || '').length;
    start -= cut;
  }
  field.setRangeText(text, start, end, 'end');
  field.dispatchEvent(new InputEvent('input', {inputType, data: text || null, bubbles: true}));
  showKeys();
}

function open(shown) {
  pad.hidden = !shown;
  toggle.setAttribute('aria-expanded', String(shown));
  // On a phone the pad is the keyboard: the system one stays away while it is open.
  field.inputMode = shown && touch.matches ? 'none' : 'text';
  showKeys();
}

// `replacePageText` empties the field first when it holds what the page wrote, as the field
// does for typed keys.
export function wireLetterPad(replacePageText) {
  alphabets = coreCall('alphabets');
  const keys = Array.from({length: alphabets.odd.letters.length}, () => {
    const key = document.createElement('button');
    key.type = 'button';
    key.addEventListener('click', () => {
      replacePageText();
      edit(key.textContent, 'insertText');
    });
    return key;
  });
  $('LetterPad_Keys').replaceChildren(...keys);
  for (const button of pad.querySelectorAll('button')) {
    // A tap on the pad leaves the focus (and the caret) in the field.
    button.addEventListener('mousedown', (event) => {
      if (document.activeElement === field) {
        event.preventDefault();
      }
    });
  }
  $('LetterPad_Back').addEventListener('click', () => edit('', 'deleteContentBackward'));
  $('LetterPad_Keyboard').addEventListener('click', () => {
    keyboardChosen = true;
    open(false);
    field.focus();
  });
  toggle.addEventListener('click', () => {
    keyboardChosen = false;
    open(pad.hidden);
  });
  field.addEventListener('focus', () => {
    if (touch.matches && !keyboardChosen && pad.hidden) {
      open(true);
    }
  });
  for (const type of ['input', 'keyup', 'click', 'select']) {
    field.addEventListener(type, showKeys);
  }
  toggle.hidden = false;
}
