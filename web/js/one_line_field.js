// The password field wraps like a text area on a narrow screen but is one line: Enter is the
// field's done key, never a line break, and pasted lines join as a single line field joins them.

// `done` runs for the Enter of a keyboard that sends no key event of its own (a phone's go key
// sends only the line break it asks for); a physical Enter is left to the field's own key rule.
export function keepOneLine(input, done) {
  input.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
    }
  });
  input.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      event.preventDefault();
      done();
    }
  });
  input.addEventListener('input', () => {
    if (/[\r\n]/.test(input.value)) {
      const caret = input.selectionStart - (input.value.slice(0, input.selectionStart)
          .match(/[\r\n]/g) || []).length;
      input.value = input.value.replace(/[\r\n]/g, '');
      input.setSelectionRange(caret, caret);
    }
  });
}
