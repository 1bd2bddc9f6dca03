// The state boxes, the bullet field and the encryption list: the working copy of one state, built
// from the core's table in the window's order, with the core's limits and defaults.
import {$, escapeHtml, setNote, setWordNote} from './dom.js';
import {coreCall} from './core.js';
import CoreRecords from 'ww-core-records';
import {putWord, word} from './words.js';

export const boxes = new Map();  // settings key -> check box
// The core's table of groups and flags in the window's order, and its limits and defaults of the
// form, asked of the core when the page was built: the boxes need not wait for the core to load.
export const groupTable = CoreRecords.flagTable;
export const formLimits = CoreRecords.formLimits;
export const bullet = $('Edit_Bullet');
export const encryption = $('ComboBox_Encryption');

// The catalogue's name of a box, as markup that a switch of language rewrites.
export function boxNameMarkup(flag) {
  return `<span data-word="box.${flag.key}">${escapeHtml(word(`box.${flag.key}`))}</span>`;
}

// The group boxes as markup: one parse is much quicker than building each element, and the
// boxes are on the critical path of a shared link.
export function groupMarkup(group, id, row) {
  const key = `group.${group.name}`;
  return `<fieldset id="${id}${group.name}" class="group"><legend data-word="${key}">` +
      `${escapeHtml(word(key))}</legend>${group.flags.map(row).join('')}</fieldset>`;
}

export function buildGroups() {
  const box = (flag) => `<div class="check"><input type="checkbox" id="${flag.key}">` +
      `<label for="${flag.key}" id="Label_${flag.key}">${boxNameMarkup(flag)}</label></div>`;
  const markup = (list) => list.map((group) => groupMarkup(group, 'GroupBox_', box)).join('');
  $('StateGroups').innerHTML = markup(groupTable.filter((group) => group.column !== 'ships'));
  $('ShipGroups').innerHTML = markup(groupTable.filter((group) => group.column === 'ships'));
  for (const group of groupTable) {
    for (const flag of group.flags) {
      boxes.set(flag.key, $(flag.key));
    }
  }
  buildLimits();
}

// A default replaces only what the player has not changed while the core loaded.
function setDefault(control, property, value) {
  const initial = property === 'checked' ? 'defaultChecked' : 'defaultValue';
  if (control[property] === control[initial]) {
    control[property] = value;
  }
  control[initial] = value;
}

// The encryption list, the bullet fields' lengths and the defaults, as the core gives them.
function buildLimits() {
  const chosen = encryption.value;
  encryption.replaceChildren(...formLimits.encryption_items.map((item) => {
    const option = document.createElement('option');
    option.value = String(item.value);
    // The one item that is no number is named in the page's language.
    if (item.value === 0) {
      putWord(option, 'page.encryption.random');
    } else {
      option.textContent = item.caption;
    }
    return option;
  }));
  encryption.value = chosen === '' ? '0' : chosen;
  bullet.maxLength = formLimits.bullet_field.max_length;
  setDefault(bullet, 'value', formLimits.bullet_field.default);
  $('Filter_Bullet').maxLength = formLimits.bullet_filter.max_length;
  setDefault($('CheckBox_RT_Fabrication'), 'checked', formLimits.real_time_fabrication);
}

// The core's normal form of the last bullet text asked for: a keystroke that leaves the count as
// it was asks the core nothing.
let lastBullet = {text: null, normal: null};
function normalBullet(text) {
  if (lastBullet.text !== text) {
    lastBullet = {text, normal: coreCall('normalizeBullet', text)};
  }
  return lastBullet.normal;
}

// Full-width digits count as the digits they are; anything else that is no whole number is
// refused with a message rather than read as 0. Returns the folded text, or null.
export function readNumber(text) {
  const folded = text.replace(/[０-９]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0))
      .replace(/[－ー]/g, '-').trim();
  return /^-?[0-9]*$/.test(folded) ? folded : null;
}

// The bullet field holds a count again: what said it did not goes.
function acceptBullet() {
  setNote('Bullet_Note', '');
  bullet.removeAttribute('aria-invalid');
}

// Normalizes the bullet field as the window does; false (with a message beside the field) when
// its text is no number, which then stays as typed so that the player can mend it.
export function normalizeBulletField() {
  const text = readNumber(bullet.value);
  if (text === null) {
    setWordNote('Bullet_Note', 'page.bullet.not_number');
    bullet.setAttribute('aria-invalid', 'true');
    return false;
  }
  acceptBullet();
  const normal = normalBullet(text);
  if (normal.was_empty) {
    bullet.classList.remove('error', 'warning');
  }
  bullet.value = normal.text;
  return true;
}

export function readState() {
  const state = {};
  for (const [key, box] of boxes) {
    state[key] = box.checked;
  }
  normalizeBulletField();
  state.BULLET = Number(bullet.value) || 0;
  state.ENCRYPTION = Number(encryption.value);
  return state;
}

export function writeState(state) {
  for (const [key, box] of boxes) {
    const checked = Boolean(state[key]);
    if (box.checked !== checked) {
      box.checked = checked;
    }
  }
  // The core's count is a plain decimal already, as the window writes it: nothing to normalize.
  bullet.value = String(state.BULLET);
  acceptBullet();
  if (state.ENCRYPTION > 0) {
    encryption.value = String(state.ENCRYPTION);
  }
}
