#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ww {

// Reads the runs of Latin letters in typed UTF-8 text as romaji, the way a player without a
// Japanese input method writes a password down: Hepburn and kunrei spellings, either case, ASCII
// or full-width letters. "n" before a consonant or at the end of a run, "nn" and "n'" read as ン
// ("nn" before a vowel is ン and the n of the next syllable, as in Hepburn's "konnichi"; "ny"
// that ends the text is ン and a y still to be finished, as many letters as ニャ will give); a
// doubled consonant reads as ッ; "wo" as ヲ. Letters that spell no kana, and every other
// character, pass through unchanged, so that the fold still sees (and marks) them.
std::string ReadRomaji(std::string_view utf8);

// The same reading, piece by piece: each syllable, ン, ッ or other character with the text it was
// typed as. Latin letters at the very end that only begin a syllable ("c", "ch", "ky", "tt")
// are one piece that is Waiting: a player typing key by key has not finished it yet. Its Kana
// is the letters as typed, as ReadRomaji gives them.
struct TRomajiPiece {
  std::string_view Typed;
  std::string_view Kana;
  bool Waiting = false;
};
std::vector<TRomajiPiece> ReadRomajiPieces(std::string_view utf8);

// The Hepburn reading of kana in UTF-8 text, for a player who does not read kana: "チロミヲ"
// reads "chiromiwo"; ン is "n", or "n'" before a vowel, "y" or "n", so that ReadRomaji reads
// the kana back. An ideographic space becomes a space; any other character stays as it is.
std::string RomajiReading(std::string_view utf8);

}  // namespace ww
