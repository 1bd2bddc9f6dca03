// The bullet field: digits only as typed (full-width ones folded), and a fabrication only when
// leaving it changed the count.
import {selectOnFocus} from './dom.js';
import {coreLoaded} from './core.js';
import {bullet, normalizeBulletField} from './state_form.js';
import {clearBulletColour} from './verdict.js';

let bulletOnEntry = '';  // the bullet text when the field took the focus

// `changed` runs when the field is left with another count than it had on entry.
export function wireBulletField(changed) {
  bullet.addEventListener('beforeinput', (event) => {
    // Typed keys are digits only, full-width ones too; pasted text is read on leaving.
    if (event.inputType === 'insertText' && /[^0-9０-９]/.test(event.data || '')) {
      event.preventDefault();
    }
  });
  bullet.addEventListener('input', () => {
    const folded = bullet.value.replace(/[０-９]/g,
        (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0));
    if (folded !== bullet.value) {
      bullet.value = folded;
    }
  });
  bullet.addEventListener('focus', () => {
    clearBulletColour();
    bulletOnEntry = bullet.value;
    selectOnFocus(bullet);
  });
  // Leaving the field as it was keeps the password the player typed; the core normalizes the
  // count, so a field left before it is there is read by the page's first show. Enter (a phone
  // keyboard's done key) applies the count as leaving does; leaving afterwards changes nothing.
  const apply = () => {
    if (coreLoaded() && normalizeBulletField() && bullet.value !== bulletOnEntry) {
      bulletOnEntry = bullet.value;
      changed();
    }
  };
  bullet.addEventListener('blur', apply);
  bullet.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing) {
      apply();
    }
  });
}
