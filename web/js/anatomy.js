// The anatomy of a password: which state each of its 14 letters carries, and which letters carry
// a box or the bullet count. Everything comes from the core, which reads the same bit layout as
// the encoder and the decoder: the strip from its field reading, a letter's bits from `explain`,
// the carriers of each field from its build. The page holds no table of its own.
import {$, setNote} from './dom.js';
import {coreCall} from './core.js';
import CoreRecords from 'ww-core-records';
import {formLimits, groupTable} from './state_form.js';
import {coreLanguage, listed, onLanguageChange, putText, word} from './words.js';

// Each field's name and the positions of the letters that carry it: the same for every
// password, asked of the core when the page was built.
const carriers = CoreRecords.carriers;

let record = null;       // the strip of the password shown: its letters, encryption, read_again
let explained = '';      // the text the core read for it
let bits = {text: null, language: null, letters: null};  // the explain record's letters of it
let letterAt = 0;        // the letter whose bits are lit, 0 for none
let carried = null;      // the field name whose letters are marked, null for none
let misplacedAt = [];    // the positions holding a letter of the other alphabet
let misplacedOf = [];    // the letters of those positions, as the core gave them

// The fields that are numbers rather than boxes, each named by the catalogue's
// "page.anatomy.<field>".
const numberNames = ['BULLET', 'HELD_KEYS', 'CHECKSUM_A', 'CHECKSUM_B'];

// Why a count that is no box of its own reads as it does: the catalogue's key of it.
const numberWhy = {
  HELD_KEYS: 'page.anatomy.why.HELD_KEYS',
  CHECKSUM_A: 'page.anatomy.why.checksum',
  CHECKSUM_B: 'page.anatomy.why.checksum',
};

function whyOf(name) {
  return name in numberWhy ? word(numberWhy[name]) : '';
}

// The controls that show a field: a box's label, or the bullet or checksum field.
function controlsOf(name) {
  if (name === 'BULLET') {
    return ['Label_Bullet', 'Edit_Bullet'];
  }
  if (name === 'CHECKSUM_A' || name === 'CHECKSUM_B') {
    return ['Label_CheckSum', 'Edit_CheckSum'];
  }
  return numberNames.includes(name) ? [] : ['Label_' + name];
}

function captionOf(name) {
  for (const group of groupTable) {
    const flag = group.flags.find((f) => f.key === name);
    if (flag) {
      return word('anatomy.box', {group: word(`group.${group.name}`), box: word(`box.${name}`)});
    }
  }
  return numberNames.includes(name) ? word(`page.anatomy.${name}`) : name;
}

function unlight() {
  setNote('Anatomy_Why', '');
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

// The five bits of letter `position`, what each carries and its words. A keystroke's reading
// leaves them out (they are most of it, and no keystroke shows them), so they are asked of the
// core when a letter is shown, once for each text and language.
function bitsOf(position) {
  const language = coreLanguage();
  if (bits.text !== explained || bits.language !== language) {
    bits = {text: explained, language, letters: coreCall('explain', explained).letters};
  }
  return bits.letters[position - 1].bits;
}

// Lights what letter `position` carries: the boxes and fields of its five bits.
function showLetter(position) {
  unlight();
  letterAt = position;
  carried = null;
  $('Anatomy_Look').value = '';
  const letter = record.letters[position - 1];
  const under = record.encryption === null ? word('page.anatomy.unread') :
    word('page.anatomy.read_as', {encryption: record.encryption});
  putText($('Anatomy_Title'), word('page.anatomy.letter',
      {position, letter: letter.letter || '\u3000', under}));
  const letterBits = bitsOf(position);
  const lit = [];
  for (const bit of letterBits) {
    for (const id of bit.carries === null ? [] : controlsOf(bit.carries)) {
      $(id)?.classList.add('lit');
      lit.push($(id));
    }
  }
  const why = letterBits.map((bit) => whyOf(bit.carries)).filter(Boolean);
  describe(letterBits.map((bit) => bit.words));
  setNote('Anatomy_Why', [...new Set(why), ...offScreen(lit)].join('\n'));
  markStrip();
}

// The lit controls a phone has scrolled out of view, named so that nothing lit goes unseen.
function offScreen(elements) {
  const band = document.querySelector('.common').getBoundingClientRect();
  const top = window.getComputedStyle(document.querySelector('.common')).position === 'sticky' ?
    band.bottom : 0;
  const hidden = elements.filter((element) => {
    const box = element.getBoundingClientRect();
    return box.bottom <= top || box.top >= window.innerHeight;
  });
  const names = [...new Set(hidden.map((element) => element.labels?.[0]?.textContent ||
    element.textContent).filter(Boolean))];
  return names.length === 0 ? [] : [word('page.anatomy.off_screen', {names: listed(names)})];
}

// Marks the letters that carry `name`, a box's key or BULLET.
export function showCarriers(name) {
  if (record === null) {
    return;
  }
  unlight();
  letterAt = 0;
  carried = name;
  $('Anatomy_Look').value = name;  // the list says what is marked, however it was chosen
  const positions = carriers[name] || [];
  const letters = positions.map((p) => word('page.anatomy.position', {position: p}));
  putText($('Anatomy_Title'),
      word('page.anatomy.carriers', {caption: captionOf(name), positions: listed(letters)}));
  describe([]);
  setNote('Anatomy_Why', whyOf(name));
  markStrip();
}

function markStrip() {
  const marked = new Set(carried === null ? [] : carriers[carried] || []);
  const readAgain = new Set(record.read_again);
  const misplaced = new Set(misplacedAt);
  for (const button of $('Anatomy_Strip').children) {
    const position = Number(button.dataset.position);
    const pressed = String(position === letterAt);
    if (button.getAttribute('aria-pressed') !== pressed) {
      button.setAttribute('aria-pressed', pressed);
    }
    button.classList.toggle('carrier', marked.has(position));
    button.classList.toggle('read-again', readAgain.has(position));
    button.classList.toggle('misplaced', misplaced.has(position));
  }
}

// Shows the strip of `text` (the `explain` of the core's field reading), with the letters their
// positions cannot hold marked; what was selected stays selected.
export function showAnatomy(explainRecord, text, misplaced = []) {
  record = explainRecord;
  explained = text;
  misplacedOf = misplaced;
  misplacedAt = misplaced.map((letter) => letter.position);
  const strip = $('Anatomy_Strip');
  // The 14 buttons stay from one password to the next (a keystroke changes a letter or two), so
  // that only what changed is written and nothing is built again.
  if (strip.children.length !== record.letters.length) {
    strip.replaceChildren(...record.letters.map(() => {
      const button = document.createElement('button');
      button.type = 'button';
      return button;
    }));
  }
  record.letters.forEach((letter, i) => {
    const button = strip.children[i];
    const position = String(letter.position);
    const text = letter.letter || '・';
    const misplaced = misplacedAt.includes(letter.position) ? word('page.anatomy.misplaced') : '';
    const label = word('page.anatomy.letter_label', {position: letter.position,
      letter: letter.letter || word('page.anatomy.no_letter'), misplaced});
    if (button.dataset.position !== position) {
      button.dataset.position = position;
    }
    if (button.textContent !== text) {
      button.textContent = text;
    }
    if (button.getAttribute('aria-label') !== label) {
      button.setAttribute('aria-label', label);
    }
  });
  setNote('Anatomy_ReadAgain', record.read_again.length === 0 ? '' :
    word('page.anatomy.read_again', {positions: listed(record.read_again)}));
  if (letterAt > 0) {
    showLetter(letterAt);
  } else if (carried !== null) {
    showCarriers(carried);
  } else {
    markStrip();
  }
}

// Looking at a field through the list beside the strip marks its letters and nothing else: no
// box is ticked and no field edited, whatever リアルタイム捏造 says.
function fillLookList() {
  const look = $('Anatomy_Look');
  const option = (name) => {
    const item = document.createElement('option');
    item.value = name;
    item.textContent = captionOf(name);
    return item;
  };
  const names = groupTable.flatMap((group) => group.flags.map((flag) => flag.key));
  look.append(...[...names, ...numberNames].map(option));
  onLanguageChange(() => {
    for (const item of look.options) {
      if (item.value !== '') {
        item.textContent = captionOf(item.value);
      }
    }
    if (record !== null) {
      showAnatomy(record, explained, misplacedOf);
    }
  });
  look.addEventListener('change', () => {
    if (look.value === '') {
      unlight();
      carried = null;
      letterAt = 0;
      describe([]);
      setNote('Anatomy_Why', '');
      if (record !== null) {
        markStrip();
      }
    } else {
      showCarriers(look.value);
    }
  });
}

export function wireAnatomy(boxes, bullet) {
  fillLookList();
  const strip = $('Anatomy_Strip');
  const stripLabel = () => strip.setAttribute('aria-label',
      word('page.anatomy.strip', {letters: formLimits.password.letters}));
  stripLabel();
  onLanguageChange(stripLabel);
  strip.addEventListener('click', (event) => {
    const button = event.target.closest('button[data-position]');
    if (button !== null && record !== null) {
      showLetter(Number(button.dataset.position));
    }
  });
  for (const [key, box] of boxes) {
    // A tap on a box need not focus it everywhere; the click that ticks it always comes.
    box.addEventListener('focus', () => showCarriers(key));
    box.addEventListener('click', () => showCarriers(key));
  }
  bullet.addEventListener('focus', () => showCarriers('BULLET'));
}
