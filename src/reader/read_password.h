#pragma once

#include <array>
#include <optional>
#include <vector>

#include "codec/letters.h"
#include "finder/reading_candidates.h"
#include "reader/picture.h"

namespace ww {

class TScreenTemplates;

struct TReadOptions {
  // Where the player says the password is (dragged corners); the reader looks only there.
  std::optional<TQuad> Frame;
  // The letters of the player's own screen, learnt from reads the player confirmed.
  const TScreenTemplates* Templates = nullptr;
  std::size_t CandidateLimit = 10;
};

struct TPasswordReading {
  bool Found = false;  // 14 letters were found; nothing else below is filled otherwise
  TQuad Frame{};       // where the 14 letters were read
  std::array<TQuad, PasswordLength> Cells{};  // the cell of each letter, position 1 first
  TPositionScores Scores{};
  // The 14 cells straightened and side by side, for showing what was read over each of them.
  TPicture Strip;
  std::vector<TReadCandidate> Candidates;  // likeliest first
};

// Finds the 14 letters of a password screen in a picture, reads each against the 32 letters
// its position may hold and ranks the passwords that fit. Pure: any picture, of any size
// (0 x 0 too), gives a reading, found or not, in bounded time and memory.
TPasswordReading ReadPassword(const TPicture& picture, const TReadOptions& options = {});

}  // namespace ww
