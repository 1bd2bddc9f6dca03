// The frame a player drags over the password when the reader did not find it (or took the wrong
// letters): the photo with four corners, each moved by a finger, a mouse or the arrow keys, so
// that the reader looks only inside them.
import {element, labelWith} from './reader_dom.js';

const SvgSpace = 'http://www.w3.org/2000/svg';
// Top left, top right, bottom right, bottom left: the order the reader takes corners in.
const CornerWords = ['page.reader.corner.top_left', 'page.reader.corner.top_right',
  'page.reader.corner.bottom_right', 'page.reader.corner.bottom_left'];

// Where a frame starts when nothing was found: a wide band across the middle, as a password's
// line of letters is.
function firstFrame(width, height) {
  const [left, right, top, bottom] = [0.1 * width, 0.9 * width, 0.4 * height, 0.6 * height];
  return [[left, top], [right, top], [right, bottom], [left, bottom]];
}

export class TReaderFrame {
  constructor(host) {
    this.host = host;
    this.canvas = element('canvas', {className: 'frame-picture', role: 'img'});
    labelWith(host, this.canvas, 'page.reader.picture');
    this.outline = document.createElementNS(SvgSpace, 'polygon');
    this.svg = document.createElementNS(SvgSpace, 'svg');
    this.svg.setAttribute('class', 'frame-lines');
    this.svg.setAttribute('aria-hidden', 'true');
    this.svg.setAttribute('preserveAspectRatio', 'none');
    this.svg.append(this.outline);
    const hint = element('p', {id: 'Reader_FrameHint', className: 'note'});
    host.putWord(hint, 'page.reader.frame.hint');
    this.handles = CornerWords.map((key, corner) => this.handle(key, corner));
    this.view = element('div', {className: 'frame-view'}, this.canvas, this.svg, ...this.handles);
    this.root = element('div', {id: 'Reader_Frame', className: 'reader-frame', hidden: true},
        hint, this.view);
    this.corners = [];
    this.size = {width: 1, height: 1};
  }

  handle(key, corner) {
    const button = element('button', {type: 'button', className: 'corner'});
    labelWith(this.host, button, key);
    button.setAttribute('aria-describedby', 'Reader_FrameHint');
    button.dataset.corner = String(corner);
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      button.setPointerCapture(event.pointerId);
      button.focus();
    });
    button.addEventListener('pointermove', (event) => {
      if (button.hasPointerCapture(event.pointerId)) {
        const box = this.canvas.getBoundingClientRect();
        this.move(corner, ((event.clientX - box.left) / box.width) * this.size.width,
            ((event.clientY - box.top) / box.height) * this.size.height);
      }
    });
    button.addEventListener('keydown', (event) => {
      const steps = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]};
      const step = steps[event.key];
      if (step) {
        event.preventDefault();
        // A step is a 200th of the picture's long side, ten of them with Shift.
        const longSide = Math.max(this.size.width, this.size.height);
        const length = (longSide / 200) * (event.shiftKey ? 10 : 1);
        const [x, y] = this.corners[corner];
        this.move(corner, x + step[0] * length, y + step[1] * length);
      }
    });
    return button;
  }

  move(corner, x, y) {
    this.corners[corner] = [Math.min(Math.max(x, 0), this.size.width),
      Math.min(Math.max(y, 0), this.size.height)];
    this.draw();
  }

  draw() {
    const {width, height} = this.size;
    this.outline.setAttribute('points', this.corners.map(([x, y]) => `${x},${y}`).join(' '));
    this.corners.forEach(([x, y], corner) => {
      this.handles[corner].style.left = `${(100 * x) / width}%`;
      this.handles[corner].style.top = `${(100 * y) / height}%`;
    });
  }

  // Shows `picture` (an ImageBitmap of `size`) with the frame at `corners`, or where a frame
  // starts when they are null.
  show(picture, size, corners) {
    this.size = size;
    this.canvas.width = size.width;
    this.canvas.height = size.height;
    this.canvas.getContext('2d').drawImage(picture, 0, 0);
    this.svg.setAttribute('viewBox', `0 0 ${size.width} ${size.height}`);
    this.corners = (corners || firstFrame(size.width, size.height)).map(([x, y]) => [x, y]);
    this.draw();
    this.root.hidden = false;
  }

  hide() {
    this.root.hidden = true;
  }

  // The corners as the reader takes them: [[x, y] x 4] in the picture's pixels.
  frame() {
    return this.corners.map(([x, y]) => [x, y]);
  }
}
