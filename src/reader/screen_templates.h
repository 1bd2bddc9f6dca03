#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/letters.h"
#include "reader/cell_patch.h"
#include "reader/letter_classes.h"
#include "reader/picture.h"

namespace ww {

// The letters of the player's own screen, learnt from readings the player confirmed, so that
// the next photo of the same TV reads better. Kept on the player's device only, as the bytes
// of ToBytes; forgetting them is deleting those bytes.
class TScreenTemplates {
 public:
  // Patches kept per letter; a further one replaces the oldest.
  static constexpr int PatchesPerClass = 3;

  // Keeps the 14 cells of a confirmed reading as the templates of their letters.
  void Learn(const TPicture& picture, const std::array<TQuad, PasswordLength>& cells,
             const TPasswordCode& code);
  // Keeps one patch as a template of a class (a flat patch or a class out of range is left).
  void Add(int letterClass, const TCellPatch& patch);

  bool Empty() const;
  int PatchCount(int letterClass) const;
  // How alike a patch is to the class's best template: normalised correlation -1..1, over
  // small shifts; nullopt when the class has none.
  std::optional<float> Likeness(const TCellPatch& patch, int letterClass) const;

  // A compact, versioned byte string of the templates, and back. Bytes that were damaged,
  // cut short or written by another version are refused (nullopt), never half read.
  std::string ToBytes() const;
  static std::optional<TScreenTemplates> FromBytes(std::string_view bytes);

  friend bool operator==(const TScreenTemplates&, const TScreenTemplates&) = default;

 private:
  // Per class, its patches oldest first, each sample quantised to 0..255 over -4..4 deviations.
  std::array<std::vector<std::array<std::uint8_t, CellPatchSize>>, LetterClassCount> patches_;
};

}  // namespace ww
