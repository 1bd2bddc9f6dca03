// The reader of photos at work, away from the page's main thread: it decodes the picture, brings
// it down to about 1400 pixels on its long side, hands the pixels to the reader's module
// (wwreader.wasm, reader_bindings.cpp) and answers with the reading and the pixels the page shows
// of it. It keeps the last photo only until the next one (or until the page lets it go), for a
// reading inside corners the player dragged, at the photo's own resolution, and for learning
// the player's screen; nothing is sent anywhere or stored.
//
// Bundled with emscripten's loader into wwreader-worker.js. Started as a worker; a page opened
// from the disk, which cannot start one, loads it as a script and calls the same engine itself.
import createWwReader from 'ww-reader-loader';
import ReaderBuild from 'ww-reader-build';
import {callOf} from './core_call.js';
import {pictureSize} from './picture_size.js';
import {ReaderLimits} from './reader_limits.js';

// The longest side a picture is read at: a password's letters stay several pixels a game pixel
// even on a photo of the whole TV, and a reading stays short.
const LongSide = 1400;
const HeaderBytes = 64 * 1024;

const Calls = {
  read: ['bytes', 'number', 'number', 'text', 'text'],
  learn: ['bytes', 'number', 'number', 'text', 'text', 'text'],
  checkTemplates: ['text'],
};

// A refusal the page words for the player: `reason` names it, `values` fill its words.
class Refusal extends Error {
  constructor(reason, values = {}) {
    super(reason);
    this.reason = reason;
    this.values = values;
  }
}

function wasmSource(imports) {
  const base64 = globalThis.wwReaderWasmBase64;
  if (base64 !== undefined) {
    return WebAssembly.instantiate(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)), imports);
  }
  // A host that sends the wrong media type for .wasm gets the slower way round.
  return WebAssembly.instantiateStreaming(fetch('wwreader.wasm'), imports).catch(
      () => fetch('wwreader.wasm').then((response) => {
        if (!response.ok) {
          throw new Error(`wwreader.wasm: HTTP ${response.status}`);
        }
        return response.arrayBuffer();
      }).then((bytes) => WebAssembly.instantiate(bytes, imports)));
}

let reader = null;  // the module's calls, once it is there

async function loadReader() {
  let failed;
  const failure = new Promise((resolve, reject) => {
    failed = reject;
  });
  // The loader would wait for ever on a module that never comes: its failure ends the wait.
  const module = await Promise.race([failure, createWwReader({
    instantiateWasm(imports, receive) {
      wasmSource(imports).then((built) => receive(built.instance, built.module)).catch(failed);
      return {};
    },
  })]);
  return Object.fromEntries(Object.entries(Calls).map(
      ([name, kinds]) => [name, callOf(module, name, kinds, () => '')]));
}

// The module, fetched and started once; one that did not come (offline on a first use) is
// asked for again by the next message.
let started = null;
function readerCalls() {
  started ??= loadReader().then((calls) => {
    reader = calls;
    return calls;
  }, (error) => {
    started = null;
    throw new Refusal('not_loaded', {detail: String(error)});
  });
  return started;
}

function call(name, ...args) {
  return JSON.parse(reader[name](...args));
}

// The decoded photo, refused before decoding when it is too large.
async function decodePhoto(file) {
  if (file.size > ReaderLimits.fileBytes) {
    throw new Refusal('too_big', {bytes: file.size});
  }
  const said = pictureSize(new Uint8Array(await file.slice(0, HeaderBytes).arrayBuffer()));
  if (said !== null && said.width * said.height > ReaderLimits.pixels) {
    throw new Refusal('too_many_pixels', {pixels: said.width * said.height});
  }
  let bitmap;
  try {
    bitmap = await createImageBitmap(file);
  } catch {
    throw new Refusal('unreadable');
  }
  if (bitmap.width * bitmap.height > ReaderLimits.pixels) {
    bitmap.close();
    throw new Refusal('too_many_pixels', {pixels: bitmap.width * bitmap.height});
  }
  return bitmap;
}

// The part `box` ({x, y, width, height}) of `bitmap` as pixels of at most LongSide on their
// long side: {width, height, rgba, canvas, scale} (scale: pixels a pixel of the bitmap).
function pixelsOf(bitmap, box) {
  const scale = Math.min(1, LongSide / Math.max(box.width, box.height));
  const width = Math.max(1, Math.round(box.width * scale));
  const height = Math.max(1, Math.round(box.height * scale));
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext('2d', {willReadFrequently: true});
  context.imageSmoothingQuality = 'high';
  context.drawImage(bitmap, box.x, box.y, box.width, box.height, 0, 0, width, height);
  return {width, height, rgba: context.getImageData(0, 0, width, height).data, canvas, scale};
}

// The strip's luminance (base64 in the record) as RGBA for a canvas.
function stripPixels(strip) {
  const gray = atob(strip.gray);
  const rgba = new Uint8ClampedArray(gray.length * 4);
  for (let i = 0; i < gray.length; ++i) {
    const value = gray.charCodeAt(i);
    rgba.fill(value, 4 * i, 4 * i + 3);
    rgba[4 * i + 3] = 255;
  }
  return {width: strip.width, height: strip.height, rgba};
}

// The photo of the last reading, until the next one: the file (a frame is read from its full
// resolution) and the scale of the picture the page shows of it.
let photo = null;
// The pixels the last reading read (the whole picture, or the part inside a frame), where
// they lie on the shown picture, and what the reading was asked with: learning reads the same
// cells again.
let kept = null;

// Corners [[x, y] x 4] as the module takes them: "x y x y x y x y" in whole pixels, or "".
function frameText(frame) {
  return frame ? frame.flat().map((value) => String(Math.round(value))).join(' ') : '';
}

function readKept(frame, templates) {
  kept.frame = frameText(frame);
  kept.templates = templates ?? '';
  const began = performance.now();
  const reading = call('read', kept.rgba, kept.width, kept.height, kept.frame, kept.templates);
  const readMs = performance.now() - began;
  if (reading.error !== undefined) {
    throw new Refusal('failed', {detail: reading.error});
  }
  if (typeof reading.frame === 'string') {
    // Where the letters were read, on the picture the page shows.
    const numbers = reading.frame.split(' ').map(Number);
    reading.frame = frameText([0, 1, 2, 3].map((i) => kept.toShown(numbers[2 * i],
        numbers[2 * i + 1])));
  }
  const strip = reading.strip ? stripPixels(reading.strip) : null;
  delete reading.strip;  // its pixels go as their own bytes
  return {reading, strip, readMs};
}

// A frame's corners on the shown picture, widened by this share of its size on each side, are
// cut out of the photo at its own resolution: letters too small in the whole picture read there.
const FrameMargin = 0.1;

// Each message: {id, type, ...} -> {id, ok, ...}, with the pixels as transferred buffers.
const Handlers = {
  async read({file, templates}) {
    photo = null;
    kept = null;
    const began = performance.now();
    const [{whole, decodeMs}] = await Promise.all([decodePhoto(file).then((bitmap) => {
      const pixels = pixelsOf(bitmap, {x: 0, y: 0, width: bitmap.width, height: bitmap.height});
      bitmap.close();
      return {whole: pixels, decodeMs: performance.now() - began};
    }), readerCalls()]);
    photo = {file, scale: whole.scale};
    kept = {width: whole.width, height: whole.height, rgba: whole.rgba, toShown: (x, y) => [x, y]};
    const answer = {...readKept(null, templates), decodeMs};
    // What the page shows of the picture, for a frame to be dragged over it.
    const shown = whole.canvas.transferToImageBitmap();
    return {reply: {...answer, picture: shown, size: {width: whole.width, height: whole.height}},
      transfer: [shown, ...(answer.strip ? [answer.strip.rgba.buffer] : [])]};
  },
  // `frame`: corners on the shown picture.
  async readAgain({frame, templates}) {
    if (photo === null) {
      throw new Refusal('no_picture');
    }
    const [bitmap] = await Promise.all([decodePhoto(photo.file), readerCalls()]);
    const onPhoto = frame.map(([x, y]) => [x / photo.scale, y / photo.scale]);
    const xs = onPhoto.map(([x]) => x);
    const ys = onPhoto.map(([, y]) => y);
    const margin = FrameMargin * Math.max(Math.max(...xs) - Math.min(...xs),
        Math.max(...ys) - Math.min(...ys));
    const left = Math.max(0, Math.floor(Math.min(...xs) - margin));
    const top = Math.max(0, Math.floor(Math.min(...ys) - margin));
    const box = {x: left, y: top,
      width: Math.max(1, Math.min(bitmap.width, Math.ceil(Math.max(...xs) + margin)) - left),
      height: Math.max(1, Math.min(bitmap.height, Math.ceil(Math.max(...ys) + margin)) - top)};
    const part = pixelsOf(bitmap, box);
    bitmap.close();
    const {scale} = photo;
    kept = {width: part.width, height: part.height, rgba: part.rgba,
      toShown: (x, y) => [(left + x / part.scale) * scale, (top + y / part.scale) * scale]};
    const answer = readKept(onPhoto.map(([x, y]) => [(x - left) * part.scale,
      (y - top) * part.scale]), templates);
    return {reply: answer, transfer: answer.strip ? [answer.strip.rgba.buffer] : []};
  },
  // The pixels are read again as they were last read (their frame, the templates they were
  // read with), which gives the cells the player saw; what they show joins those templates.
  async learn({password}) {
    if (kept === null) {
      throw new Refusal('no_picture');
    }
    await readerCalls();
    const learnt = call('learn', kept.rgba, kept.width, kept.height, kept.frame, kept.templates,
        password);
    if (learnt.error !== undefined) {
      throw new Refusal('failed', {detail: learnt.error});
    }
    return {reply: {learnt}, transfer: []};
  },
  async checkTemplates({stored}) {
    await readerCalls();
    return {reply: {check: call('checkTemplates', stored)}, transfer: []};
  },
  async forget() {
    photo = null;
    kept = null;
    return {reply: {}, transfer: []};
  },
};

// One message at a time, in the order they came: a reading again waits for the picture.
let queue = Promise.resolve();
export function handle(message) {
  const answer = queue.then(async () => {
    try {
      const {reply, transfer} = await Handlers[message.type](message);
      return {reply: {id: message.id, ok: true, build: ReaderBuild, ...reply}, transfer};
    } catch (error) {
      const refusal = error instanceof Refusal ? error :
        new Refusal('failed', {detail: String(error)});
      return {reply: {id: message.id, ok: false, build: ReaderBuild, reason: refusal.reason,
        values: refusal.values}, transfer: []};
    }
  });
  queue = answer;
  return answer;
}

if (typeof WorkerGlobalScope !== 'undefined' && globalThis instanceof WorkerGlobalScope) {
  globalThis.addEventListener('message', (event) => {
    handle(event.data).then(({reply, transfer}) => globalThis.postMessage(reply, transfer));
  });
  globalThis.postMessage({ready: true, build: ReaderBuild});
} else {
  globalThis.wwReaderEngine = {handle, build: ReaderBuild};
}
