#pragma once

#include <array>

#include "finder/reading_candidates.h"
#include "reader/cell_patch.h"
#include "reader/classifier_weights.h"
#include "reader/letter_classes.h"
#include "reader/picture.h"

namespace ww {

class TScreenTemplates;

using TClassScores = std::array<float, LetterClassCount>;

// How likely each of the 46 letters is to be what the cell shows: natural logarithms of
// probabilities that add up to 1, calibrated on fonts held out of training, so that a sum of
// them over the 14 cells says how sure a reading is. The cell may be off its true place by
// up to about a game pixel. With the player's own templates, classes that have one weigh
// their likeness in.
TClassScores ClassifyCell(const TPicture& picture, const TQuad& cell,
                          const TScreenTemplates* templates = nullptr);

// A position's 32 letter values from a cell's class scores: the classes of the position's
// alphabet, renormalised to add up to 1.
std::array<float, 32> PositionScoresOf(const TClassScores& scores, int position);

// All 14 positions at once, cell i being position i + 1.
TPositionScores ScoreCells(const TPicture& picture, const std::array<TQuad, PasswordLength>& cells,
                           const TScreenTemplates* templates = nullptr);

// The parts of ClassifyCell, for the trainer to evaluate weights before it writes them.
// The network's raw output on one patch:
TClassScores NetworkLogits(const TLetterNetwork& network, const TCellPatch& patch);
// Its mean over the network's shifts of the cell, divided by the temperature:
TClassScores CellLogits(const TLetterNetwork& network, const TPicture& picture, const TQuad& cell);
// What a template of a letter with this likeness to the cell adds to the letter's logit: the
// log odds the trainer fitted, bounded so that the templates of another screen (a new TV,
// another game's font) cannot overrule what the network sees.
float TemplateLogOdds(const TLetterNetwork& network, float likeness);
// Log-probabilities from those logits, with the likeness of the cell's patch to the
// templates weighed in:
TClassScores CellScores(const TLetterNetwork& network, const TClassScores& logits,
                        const TCellPatch& patch, const TScreenTemplates* templates);

}  // namespace ww
