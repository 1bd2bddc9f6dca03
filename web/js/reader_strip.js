// The straightened strip of the 14 letters as the photo shows them, each cell under what was
// read in it, the unsure ones marked; a tap on a cell opens the letter pad of its position, with
// the letters the reader found likeliest there marked.
import {element, labelWith} from './reader_dom.js';

const Letters = 14;
const Groups = [5, 5, 4];  // as the password field groups them

// The strip's pixels ({width, height, rgba}) as a canvas, from which each cell is cut.
function stripCanvas(strip) {
  const canvas = document.createElement('canvas');
  canvas.width = strip.width;
  canvas.height = strip.height;
  canvas.getContext('2d').putImageData(new ImageData(strip.rgba, strip.width, strip.height), 0, 0);
  return canvas;
}

// Cell i (from 0) of the strip: the columns [i W / 14, (i + 1) W / 14).
function cellCanvas(whole, i) {
  const from = Math.round((i * whole.width) / Letters);
  const to = Math.round(((i + 1) * whole.width) / Letters);
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, to - from);
  canvas.height = whole.height;
  canvas.getContext('2d').drawImage(whole, from, 0, to - from, whole.height, 0, 0,
      to - from, whole.height);
  canvas.setAttribute('aria-hidden', 'true');
  return canvas;
}

export class TReaderStrip {
  // `host`: the page's words and core (photo_button.js); `onPick(position, letter)`: a letter
  // the player chose for a cell.
  constructor(host, onPick) {
    this.host = host;
    this.onPick = onPick;
    this.cells = element('div', {id: 'Reader_Strip', className: 'reader-strip', role: 'group'});
    labelWith(host, this.cells, 'page.reader.strip');
    this.padTitle = element('p', {id: 'Reader_PadPosition', className: 'note'});
    this.padKeys = element('div', {className: 'pad-keys'});
    const cancel = element('button', {type: 'button', id: 'Reader_PadCancel'});
    host.putWord(cancel, 'page.reader.pick.cancel');
    cancel.addEventListener('click', () => this.closePad(true));
    this.pad = element('div', {id: 'Reader_Pad', className: 'letter-pad reader-pad', role: 'group',
      hidden: true}, this.padTitle, this.padKeys, cancel);
    labelWith(host, this.pad, 'page.pad');
    this.padKeys.addEventListener('click', (event) => {
      const key = event.target.closest('button');
      if (key !== null && this.padPosition !== null) {
        const position = this.padPosition;
        this.closePad(false);
        this.onPick(position, key.textContent);  // which draws the cells again
        this.cellButton(position)?.focus();
      }
    });
    this.padPosition = null;
    this.alphabets = null;
    host.onLanguageChange(() => this.showPadTitle());
  }

  // Shows `letters` (14) over the cells of `strip`, `unsure` (a set of positions from 1) marked,
  // `picked` those the player chose; `choices` (per position, letters likeliest first) mark the
  // pad's keys.
  show(strip, letters, unsure, picked, choices) {
    this.choices = choices;
    this.closePad(false);
    const whole = strip ? stripCanvas(strip) : null;
    let position = 0;
    this.cells.replaceChildren(...Groups.map((count) => {
      const group = element('div', {className: 'reader-group'});
      for (let i = 0; i < count; ++i) {
        group.append(this.cell(whole, position, letters[position], unsure, picked));
        position += 1;
      }
      return group;
    }));
  }

  cell(whole, index, letter, unsure, picked) {
    const position = index + 1;
    const doubtful = unsure.has(position);
    const button = element('button', {type: 'button', className: 'reader-cell'});
    button.classList.toggle('unsure', doubtful);
    button.classList.toggle('picked', picked.has(position));
    button.dataset.position = String(position);
    if (whole !== null) {
      button.append(cellCanvas(whole, index));
    }
    const shown = element('span', {className: 'letter'});
    shown.textContent = letter;
    const named = element('span', {className: 'quiet-name'});
    this.host.putWord(named, doubtful ? 'page.reader.cell.unsure' : 'page.reader.cell', {position});
    button.append(shown, named);
    button.addEventListener('click', () => this.openPad(position, letter));
    return button;
  }

  cellButton(position) {
    return this.cells.querySelector(`[data-position="${position}"]`);
  }

  showPadTitle() {
    if (this.padPosition === null) {
      return;
    }
    const alphabet = this.padPosition % 2 !== 0 ? this.alphabets.odd : this.alphabets.even;
    this.padTitle.textContent = this.host.word('page.pad.position',
        {position: this.padPosition, range: alphabet.range});
  }

  openPad(position, current) {
    this.alphabets ??= this.host.alphabets();
    this.padPosition = position;
    const alphabet = position % 2 !== 0 ? this.alphabets.odd : this.alphabets.even;
    const likely = new Set(this.choices[position - 1] || []);
    this.padKeys.replaceChildren(...alphabet.letters.map((letter) => {
      const key = element('button', {type: 'button'});
      key.classList.toggle('likely', likely.has(letter));
      key.textContent = letter;
      key.setAttribute('aria-pressed', String(letter === current));
      return key;
    }));
    this.showPadTitle();
    this.pad.hidden = false;
    for (const cell of this.cells.querySelectorAll('.reader-cell')) {
      cell.setAttribute('aria-expanded', String(cell.dataset.position === String(position)));
    }
    (this.padKeys.querySelector('[aria-pressed=true]') || this.padKeys.firstChild)?.focus();
  }

  // `refocus`: the focus goes back to the cell the pad was opened for.
  closePad(refocus) {
    const position = this.padPosition;
    this.pad.hidden = true;
    this.padPosition = null;
    for (const cell of this.cells.querySelectorAll('.reader-cell')) {
      cell.removeAttribute('aria-expanded');
    }
    if (refocus && position !== null) {
      this.cellButton(position)?.focus();
    }
  }
}
