// The anatomy of a password: which state each of its 14 letters carries, and which letters carry
// a box or the bullet count. Everything comes from the core's `explain`, which reads the same
// bit layout as the encoder and the decoder, so the page holds no table of its own.
import {$} from './dom.js';
import {coreCall} from './core.js';
import {groupTable} from './state_form.js';

let record = null;       // the explain record of the password shown
let letterAt = 0;        // the letter whose bits are lit, 0 for none
let carried = null;      // the field name whose letters are marked, null for none

const numberNames = {
  BULLET: '弾丸',
  HELD_KEYS: '鍵の数（仲間の数から決まる）',
  CHECKSUM_A: 'チェックサム（A）',
  CHECKSUM_B: 'チェックサム（B）',
};

// The controls that show a field: a box's label, or the bullet or checksum field.
function controlsOf(name) {
  if (name === 'BULLET') {
    return ['Label_Bullet', 'Edit_Bullet'];
  }
  if (name === 'CHECKSUM_A' || name === 'CHECKSUM_B') {
    return ['Label_CheckSum', 'Edit_CheckSum'];
  }
  return name in numberNames ? [] : ['Label_' + name];
}

function captionOf(name) {
  for (const group of groupTable) {
    const flag = group.flags.find((f) => f.key === name);
    if (flag) {
      return `${group.caption}「${flag.caption}」`;
    }
  }
  return numberNames[name] || name;
}

function bitText(bit) {
  if (bit.carries === null) {
    return `ビット${bit.bit}: 何も運びません`;
  }
  const index = bit.index === null ? '' : ` の ${bit.index} ビット目`;
  const value = bit.set === null ? '' : ` = ${bit.set ? 1 : 0}`;
  return `ビット${bit.bit}: ${captionOf(bit.carries)}${index}${value}`;
}

function unlight() {
  for (const element of document.querySelectorAll('.lit')) {
    element.classList.remove('lit');
  }
}

function describe(lines) {
  $('Anatomy_Detail').replaceChildren(...lines.map((line) => {
    const item = document.createElement('li');
    item.textContent = line;
    return item;
  }));
}

// Lights what letter `position` carries: the boxes and fields of its five bits.
function showLetter(position) {
  unlight();
  letterAt = position;
  carried = null;
  const letter = record.letters[position - 1];
  const under = record.encryption === null ? '暗号化は決まりません（文字が足りないか読めません）' :
    `暗号化 ${record.encryption} の基準パスワードと比べた値`;
  $('Anatomy_Title').textContent = `${position}文字目「${letter.letter || '　'}」（${under}）`;
  for (const bit of letter.bits) {
    for (const id of bit.carries === null ? [] : controlsOf(bit.carries)) {
      $(id)?.classList.add('lit');
    }
  }
  describe(letter.bits.map(bitText));
  markStrip();
}

// Marks the letters that carry `name`, a box's key or BULLET.
export function showCarriers(name) {
  if (record === null) {
    return;
  }
  unlight();
  letterAt = 0;
  carried = name;
  const positions = record.fields[name] || [];
  $('Anatomy_Title').textContent =
      `${captionOf(name)}を運ぶ文字: ${positions.map((p) => `${p}文字目`).join('・')}`;
  describe([]);
  markStrip();
}

function markStrip() {
  const marked = new Set(carried === null ? [] : record.fields[carried] || []);
  const readAgain = new Set(record.read_again);
  for (const button of $('Anatomy_Strip').children) {
    const position = Number(button.dataset.position);
    button.setAttribute('aria-pressed', String(position === letterAt));
    button.classList.toggle('carrier', marked.has(position));
    button.classList.toggle('read-again', readAgain.has(position));
  }
}

// Shows the strip for a password; what was selected stays selected.
export function showAnatomy(password) {
  record = coreCall('explain', password);
  const strip = $('Anatomy_Strip');
  strip.replaceChildren(...record.letters.map((letter) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.position = String(letter.position);
    button.textContent = letter.letter || '・';
    button.setAttribute('aria-label', `${letter.position}文字目 ${letter.letter || 'なし'}`);
    button.addEventListener('click', () => showLetter(letter.position));
    return button;
  }));
  $('Anatomy_ReadAgain').textContent = record.read_again.length === 0 ? '' :
    `チェックサムが合いません。印の付いた文字（${record.read_again.join('・')}文字目）を画面で読み直してください。`;
  $('Anatomy_ReadAgain').hidden = record.read_again.length === 0;
  if (letterAt > 0) {
    showLetter(letterAt);
  } else if (carried !== null) {
    showCarriers(carried);
  } else {
    markStrip();
  }
}

export function wireAnatomy(boxes, bullet) {
  for (const [key, box] of boxes) {
    // A tap on a box need not focus it everywhere; the click that ticks it always comes.
    box.addEventListener('focus', () => showCarriers(key));
    box.addEventListener('click', () => showCarriers(key));
  }
  bullet.addEventListener('focus', () => showCarriers('BULLET'));
}
