// The letter pad: the 32 letters the caret's position can hold, for anyone without a Japanese
// input method. It writes into its field as typing would, so the field's own rules (replacing
// the page's password, fitting, the live verdict) apply to it unchanged. On a phone it stands in
// for the system keyboard, which stays one tap away. One pad serves every field it is attached
// to: the one that last took the focus, below whose row it opens.
import {$} from './dom.js';
import {coreCall} from './core.js';
import {onLanguageChange, word} from './words.js';

const padPanel = $('LetterPad');
const coarsePointer = window.matchMedia('(pointer: coarse)');

let padAlphabets = null;  // {length, odd, even} from the core, in the order of the alphabets
let target = null;        // the attached field the pad serves now

// The position (from 1) the next letter typed at the caret fills: the letters folded from the
// text before the caret, and one more.
function foldedCaretPosition(input) {
  const end = input.selectionStart ?? input.value.length;
  return Array.from(coreCall('fold', input.value.slice(0, end)).password).length + 1;
}

function caretPosition() {
  return target.holdsPageText() ? 1 : target.caretPosition(target.input);
}

// The keys of the caret's position as the field stands now; a closed pad waits until it opens.
export function followCaret() {
  if (padPanel.hidden || padAlphabets === null || target === null) {
    return;
  }
  const position = caretPosition();
  const full = position > padAlphabets.length;
  const alphabet = position % 2 !== 0 ? padAlphabets.odd : padAlphabets.even;
  $('LetterPad_Position').textContent = full ?
    word('page.pad.full', {letters: padAlphabets.length}) :
    word('page.pad.position', {position, range: alphabet.range});
  Array.from($('LetterPad_Keys').children).forEach((key, i) => {
    if (key.textContent !== alphabet.letters[i]) {
      key.textContent = alphabet.letters[i];
    }
    key.disabled = full;
  });
}

// Writes `text` over the selection, or deletes before the caret when `text` is empty, and
// tells the field as a keystroke would.
function editAtCaret(text, inputType) {
  const input = target.input;
  let start = input.selectionStart ?? input.value.length;
  const end = input.selectionEnd ?? start;
  if (text === '' && start === end) {
    // The grouping spaces the page writes are no letters: a backspace takes the letter too.
    const before = Array.from(input.value.slice(0, start));
    let cut = 0;
    while (before.length > 0 && /\s/.test(before[before.length - 1])) {
      cut += before.pop().length;
    }
    cut += (before.pop() || '').length;
    start -= cut;
  }
  input.setRangeText(text, start, end, 'end');
  input.dispatchEvent(
      new window.InputEvent('input', {inputType, data: text || null, bubbles: true}));
  followCaret();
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

function showPad(shown) {
  if (shown && padAlphabets === null) {
    buildPadKeys();
  }
  padPanel.hidden = !shown;
  target.toggle.setAttribute('aria-expanded', String(shown));
  // Open, the pad makes the band too tall to stay over the page.
  padPanel.closest('.common')?.classList.toggle('with-pad', shown);
  // On a phone the pad is the keyboard: the system one stays away while it is open.
  target.input.inputMode = shown && coarsePointer.matches ? 'none' : 'text';
  followCaret();
}

// The pad serves `attached` from now on, right below the row of its field.
function serve(attached) {
  if (target === attached) {
    return;
  }
  if (target !== null && !padPanel.hidden) {
    showPad(false);
  }
  target = attached;
  attached.place.after(padPanel);
}

export function closeLetterPad() {
  if (target !== null && !padPanel.hidden) {
    showPad(false);
  }
}

// A finger or a button still down on the page when the focus left: closing the pad now would
// move what it pressed from under it, and the click would be lost. The pad closes once it is up.
let pressing = false;
let closeOnRelease = false;
document.addEventListener('pointerdown', () => {
  pressing = true;
}, true);
for (const type of ['pointerup', 'pointercancel']) {
  document.addEventListener(type, () => {
    pressing = false;
    if (closeOnRelease) {
      closeOnRelease = false;
      window.setTimeout(closeUnlessFocused, 0);  // after the click that the release makes
    }
  }, true);
}

function closeUnlessFocused() {
  if (target !== null && !keepsThePad(document.activeElement)) {
    closeLetterPad();
  }
}

function closeWhenLeft(goingTo) {
  if (target === null || keepsThePad(goingTo)) {
    return;
  }
  if (pressing) {
    closeOnRelease = true;
  } else {
    closeLetterPad();
  }
}

// Inside the field's row or the pad the focus stays with the pad; anywhere else it closes.
function keepsThePad(element) {
  return element !== null && element !== document.body &&
    (target.row.contains(element) || padPanel.contains(element));
}

// Attaches the pad to `input`, opened and closed by `toggle`, below the row that holds both (or
// below `after`).
// `holdsPageText()` says that the field holds what the page wrote (the pad then starts at the
// first position), `replacePageText()` empties it first as the field does for typed keys, and
// `caretPosition(input)` gives the position the caret's next letter fills (by default the
// letters folded from the text before the caret, and one more).
export function attachLetterPad(input, {toggle, after = toggle.parentElement,
  holdsPageText = () => false, replacePageText = () => {}, caretPosition = foldedCaretPosition}) {
  const attached = {input, toggle, row: toggle.parentElement, place: after, holdsPageText,
    replacePageText, caretPosition, keyboardChosen: false};
  toggle.addEventListener('click', () => {
    serve(attached);
    attached.keyboardChosen = false;
    const shown = padPanel.hidden;
    showPad(shown);
    if (shown) {
      input.focus({preventScroll: true});
    }
  });
  input.addEventListener('focus', () => {
    serve(attached);
    if (coarsePointer.matches && !attached.keyboardChosen && padPanel.hidden) {
      showPad(true);
    }
  });
  attached.row.addEventListener('focusout', (event) => {
    if (target === attached) {
      closeWhenLeft(event.relatedTarget);
    }
  });
  // The caret moves with keys, taps, selections and edits; the page's own writes call
  // followCaret.
  for (const type of ['input', 'keyup', 'click', 'select', 'selectionchange']) {
    input.addEventListener(type, () => target === attached && followCaret());
  }
  toggle.hidden = false;
  return attached;
}

// The pad's own keys, wired once; they act on the field it serves.
function wirePadKeys() {
  $('LetterPad_Keys').addEventListener('click', (event) => {
    const key = event.target.closest('button');
    if (key !== null && target !== null) {
      target.replacePageText();
      editAtCaret(key.textContent, 'insertText');
    }
  });
  // A tap on the pad leaves the focus (and the caret) in the field.
  padPanel.addEventListener('mousedown', (event) => {
    if (event.target.closest('button') !== null && target !== null &&
        document.activeElement === target.input) {
      event.preventDefault();
    }
  });
  padPanel.addEventListener('focusout', (event) => closeWhenLeft(event.relatedTarget));
  $('LetterPad_Back').addEventListener('click', () => editAtCaret('', 'deleteContentBackward'));
  $('LetterPad_Keyboard').addEventListener('click', () => {
    target.keyboardChosen = true;
    closeLetterPad();
    target.input.focus();
  });
  onLanguageChange(followCaret);
}

// The password field's pad. `replacePageText` empties the field first when it holds what the
// page wrote (which `pageText` tells), as the field does for typed keys.
export function wireLetterPad(replacePageText, pageText) {
  wirePadKeys();
  attachLetterPad($('Edit_Password'), {toggle: $('Button_LetterPad'),
    after: $('Password_Romaji'), holdsPageText: pageText, replacePageText});
}
