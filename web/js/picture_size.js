// The width and height a picture file says it has, read from its first bytes before anything is
// decoded: a small file can claim a picture of billions of pixels (a decompression bomb), and a
// browser that decoded it would run out of memory. PNG, JPEG, GIF, WebP and BMP say it early;
// for any other kind the answer is null and the decoded picture is measured instead.

function bigEndian(bytes, at, count) {
  let value = 0;
  for (let i = 0; i < count; ++i) {
    value = value * 256 + bytes[at + i];
  }
  return value;
}

function littleEndian(bytes, at, count) {
  let value = 0;
  for (let i = count - 1; i >= 0; --i) {
    value = value * 256 + bytes[at + i];
  }
  return value;
}

function startsWith(bytes, at, text) {
  return Array.from(text).every((c, i) => bytes[at + i] === c.charCodeAt(0));
}

// A JPEG's frame header (SOF0..SOF15 but for DHT, JPG and DAC) holds its size; markers before
// it are skipped by their lengths.
function jpegSize(bytes) {
  let at = 2;
  while (at + 9 < bytes.length) {
    if (bytes[at] !== 0xff) {
      return null;
    }
    const marker = bytes[at + 1];
    if (marker === 0xff) {
      at += 1;  // a fill byte
      continue;
    }
    const frame = marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker);
    if (frame) {
      return {width: bigEndian(bytes, at + 7, 2), height: bigEndian(bytes, at + 5, 2)};
    }
    at += 2 + bigEndian(bytes, at + 2, 2);
  }
  return null;
}

function webpSize(bytes) {
  if (startsWith(bytes, 12, 'VP8X')) {
    return {width: littleEndian(bytes, 24, 3) + 1, height: littleEndian(bytes, 27, 3) + 1};
  }
  if (startsWith(bytes, 12, 'VP8L')) {
    const bits = littleEndian(bytes, 21, 4);
    return {width: (bits & 0x3fff) + 1, height: ((bits >>> 14) & 0x3fff) + 1};
  }
  if (startsWith(bytes, 12, 'VP8 ')) {
    return {width: littleEndian(bytes, 26, 2) & 0x3fff,
      height: littleEndian(bytes, 28, 2) & 0x3fff};
  }
  return null;
}

// `bytes`: the file's first bytes (64 KiB reach past any JPEG's metadata but a huge one's, which
// then gives null).
export function pictureSize(bytes) {
  if (startsWith(bytes, 0, '\x89PNG') && startsWith(bytes, 12, 'IHDR')) {
    return {width: bigEndian(bytes, 16, 4), height: bigEndian(bytes, 20, 4)};
  }
  if (bytes[0] === 0xff && bytes[1] === 0xd8) {
    return jpegSize(bytes);
  }
  if (startsWith(bytes, 0, 'GIF8')) {
    return {width: littleEndian(bytes, 6, 2), height: littleEndian(bytes, 8, 2)};
  }
  if (startsWith(bytes, 0, 'RIFF') && startsWith(bytes, 8, 'WEBP')) {
    return webpSize(bytes);
  }
  if (startsWith(bytes, 0, 'BM') && bytes.length >= 26) {
    // The height is negative for a picture stored top row first.
    const height = littleEndian(bytes, 22, 4);
    return {width: littleEndian(bytes, 18, 4),
      height: height >= 2 ** 31 ? 2 ** 32 - height : height};
  }
  return null;
}
