// The password field: who wrote its text (the page or the player), what the player typed, and
// what the field says it will not read. Typing works before the core is there and is kept.
import {$, selectOnFocus, setNote, setWordNote} from './dom.js';
import {coreCall, coreLoaded} from './core.js';
import {formLimits} from './state_form.js';

export const field = $('Edit_Password');
const {letters: PasswordLetters, field_bytes: FieldBytes} = formLimits.password;

// `input` is the text whose fold is the password the analysis reads; `pageWrote` says the field
// holds what the page put there, not what the player typed; `typedEarly` that the player typed
// before the core was ready.
export const entry = {input: '', pageWrote: true, typedEarly: false};

// On leaving, the field shows the fold of what was typed: what the analysis reads.
export function leavePasswordField() {
  if (!coreLoaded()) {
    return;
  }
  const folded = coreCall('fold', field.value);
  entry.input = field.value;
  field.value = folded.field;
  // The field now holds what is read: a note about letters it did not read no longer holds.
  setNote('Password_Note', '');
}

// Typing over the password the page wrote replaces it, wherever the caret was put (a tap, a
// click, Tab, or a driver that moves the caret to the end after focusing).
export function replacePageText() {
  if (entry.pageWrote) {
    field.value = '';
    entry.pageWrote = false;
  }
}

// Cuts what the field cannot hold; true when it did.
export function fitField() {
  const fit = coreCall('fitField', field.value);
  if (fit.cut) {
    field.value = fit.text;
  }
  return fit.cut;
}

// Says what the field refused or will not read of `letters` letters, or nothing.
export function sayWhatIsNotRead(cut, letters) {
  if (cut) {
    setWordNote('Password_Note', 'page.field.full', {bytes: FieldBytes});
  } else if (letters > PasswordLetters) {
    setWordNote('Password_Note', 'page.field.unread', {next: PasswordLetters + 1, letters});
  } else {
    setNote('Password_Note', '');
  }
}

// The field shows what the page wrote: `display`, the fold of `input`.
export function putPassword(display, input) {
  field.value = display;
  entry.input = input;
  entry.pageWrote = true;
  setNote('Password_Note', '');
}

// `readTyped` reads the field's text at each keystroke, `analyze` on Enter. Typing before the
// core is ready is only noted: the first show reads it.
export function wireField(readTyped, analyze) {
  field.addEventListener('beforeinput', (event) => {
    // A composition in progress is left to the input method; it replaces the selection that
    // its first key made (below).
    if (event.inputType.startsWith('insert') && event.inputType !== 'insertCompositionText') {
      replacePageText();
    }
  });
  field.addEventListener('keydown', (event) => {
    if (entry.pageWrote && event.key === 'Process') {
      field.select();  // an input method's first key: what it composes replaces the page's text
    }
  });
  field.addEventListener('input', (event) => {
    entry.pageWrote = false;
    if (!coreLoaded()) {
      entry.typedEarly = true;
      return;
    }
    if (!event.isComposing) {
      readTyped();
    }
  });
  field.addEventListener('compositionend', () => {
    if (coreLoaded()) {
      readTyped();
    }
  });
  field.addEventListener('focus', () => {
    if (entry.pageWrote) {
      selectOnFocus(field);  // typing replaces what the page put there
    }
  });
  field.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing && coreLoaded()) {
      analyze();
    }
  });
}
