// What the page takes from the reader's record of a photo (PageReadingText in src/json): found
// or not, each position's letters likeliest first and whether the reader is sure of it, the
// passwords the checksum allows, likeliest first, and where the letters were read.

export function foundOf(reading) {
  return reading.found === true;
}

export function candidatesOf(reading) {
  return reading.candidates || [];
}

// The 14 letters first shown: the likeliest password that fits, else each position's likeliest
// letter.
export function draftOf(reading) {
  const [first] = candidatesOf(reading);
  return first ? first.password : reading.letters.map((position) => position.choices[0].letter)
      .join('');
}

// The positions (from 1) whose letter the player should look at: none for a sure password, else
// those the reader is unsure of and those the first candidate changed.
export function unsurePositions(reading) {
  const [first] = candidatesOf(reading);
  if (first && first.sure) {
    return new Set();
  }
  const unsure = new Set(first ? first.changed : []);
  reading.letters.forEach((position, i) => {
    if (!position.sure) {
      unsure.add(i + 1);
    }
  });
  return unsure;
}

// The percent of the likelihood under which a letter is not worth pointing at on the pad.
const LikelyPercent = 5;

// Per position, the letters the reader found likely, for the pad to mark.
export function likelyLetters(reading) {
  return reading.letters.map((position) => position.choices
      .filter((choice) => choice.percent >= LikelyPercent).slice(0, 3)
      .map((choice) => choice.letter));
}

// The corners [[x, y] x 4] the letters were read in, or null.
export function frameOf(reading) {
  if (typeof reading.frame !== 'string') {
    return null;
  }
  const numbers = reading.frame.split(' ').map(Number);
  return [0, 1, 2, 3].map((corner) => [numbers[2 * corner], numbers[2 * corner + 1]]);
}
