#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "glyph_set.h"
#include "lab_random.h"
#include "reader/cell_patch.h"
#include "reader/letter_classes.h"
#include "reader/picture.h"
#include "synthetic_screen.h"
#include "train_cells.h"

namespace ww {

// What the classifier's trainer learns from: the letters of a glyph file's fonts, drawn as
// single cells by the trainer's own camera (train_cells.h) or cut out of whole synthetic
// screens, and the locator's errors it has to live with.

struct TLetter {
  int Class = 0;
  std::size_t Font = 0;  // index into the letter set's fonts
};

struct TLetterSet {
  std::vector<std::vector<std::optional<TTile>>> Fonts;  // per font, per class
  std::vector<TLetter> Letters;
};

// The letters of some fonts of a glyph set.
TLetterSet LettersOf(const TGlyphSet& glyphs, const std::vector<std::size_t>& fonts);
// The fonts whose family is listed (`inside`) or is not.
std::vector<std::size_t> FontsOutside(const TGlyphSet& glyphs,
                                      const std::vector<std::string>& families, bool inside);

// The locator's errors as training meets them: a shift of up to a game pixel or so, a few
// per cent of scale, corners a little apart; `spread` scales them all.
TQuad JitterQuad(const TQuad& cell, TLabRandom& random, double spread);
// A shift of a third of a game pixel to one game pixel in any direction and a few per cent of
// scale: how far off a locator's cell is measured to be.
TQuad EvaluationJitter(const TQuad& cell, TLabRandom& random);
// A level, photos the more often: they are the harder and the commoner case.
TCellLevel DrawLevel(TLabRandom& random);

struct TCellSample {
  TRenderedCell Rendered;
  int Class = 0;
};

// One letter of the set drawn at a level with neighbours of its font; `vary` changes the
// letter a little as another font might draw it.
TCellSample DrawCell(const TLetterSet& set, const TLetter& letter, TCellLevel level, bool vary,
                     TLabRandom& random);

TScreenLevel ScreenLevelOf(TCellLevel level);
// The fonts of a glyph set that can draw a password screen.
std::vector<std::size_t> ScreenFonts(const TGlyphSet& glyphs,
                                     const std::vector<std::size_t>& fonts);

// Cells cut out of whole synthetic screens where they truly are, then moved as the locator
// would: what the reader sees. Kept in a ring that every new screen partly overwrites.
class TScreenPool {
 public:
  TScreenPool(const TGlyphSet& glyphs, std::vector<std::size_t> fonts)
      : glyphs_(glyphs), fonts_(std::move(fonts)) {}

  bool Usable() const { return !fonts_.empty(); }

  void AddScreen(TLabRandom& random) {
    TScreenPlan plan;
    plan.Level = ScreenLevelOf(DrawLevel(random));
    const std::size_t font =
        fonts_[static_cast<std::size_t>(random.Below(static_cast<int>(fonts_.size())))];
    const TSyntheticScreen screen = MakeScreen(glyphs_, font, plan, random.Next());
    for (int position = 1; position <= PasswordLength; ++position) {
      const auto index = static_cast<std::size_t>(position - 1);
      const int letterClass = LetterClassOf(position, screen.Code[index]);
      for (int j = 0; j < JittersPerCell; ++j) {
        const TQuad quad = random.Chance(0.15) ? screen.Cells[index]
                                               : JitterQuad(screen.Cells[index], random, 1.0);
        if (patches_.size() < Capacity) {
          patches_.push_back(SampleCellPatch(screen.Picture, quad));
          classes_.push_back(letterClass);
        } else {
          patches_[next_] = SampleCellPatch(screen.Picture, quad);
          classes_[next_] = letterClass;
          next_ = (next_ + 1) % Capacity;
        }
      }
    }
    ++screens_;
  }

  std::size_t Size() const { return patches_.size(); }
  long Screens() const { return screens_; }
  std::pair<const TCellPatch*, int> Draw(TLabRandom& random) const {
    const auto i = static_cast<std::size_t>(random.Below(static_cast<int>(patches_.size())));
    return {&patches_[i], classes_[i]};
  }

 private:
  static constexpr std::size_t Capacity = 4096;
  static constexpr int JittersPerCell = 4;
  const TGlyphSet& glyphs_;
  std::vector<std::size_t> fonts_;
  std::vector<TCellPatch> patches_;
  std::vector<int> classes_;
  std::size_t next_ = 0;
  long screens_ = 0;
};

}  // namespace ww
