#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "reader/letter_classes.h"

namespace ww {

// An 8 x 8 letter tile, light = 1: row 0 in the most significant byte, each row's most
// significant bit its leftmost pixel (the glyph file's 16 hex digits read as one number).
using TGlyphBits = std::uint64_t;

inline bool GlyphPixel(TGlyphBits bits, int x, int y) {
  return ((bits >> (63 - (8 * y + x))) & 1U) != 0;
}

// One rendering of a font (render_glyphs.py makes several of some fonts): its letters by class,
// LetterOfClass order; a letter the rendering lost is missing.
struct TGlyphFont {
  std::string Family;
  std::string Name;
  std::array<std::optional<TGlyphBits>, LetterClassCount> Glyphs{};

  bool HasAll() const;
};

// A glyph file that cannot be read: the message names the file and the line.
class TGlyphFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The letters of the fonts render_glyphs.py drew, read from its file:
//   font<TAB>family<TAB>name
//   <letter, UTF-8><TAB><16 hex digits>      (any of the 46 letters, each at most once a font)
class TGlyphSet {
 public:
  static TGlyphSet Load(const std::filesystem::path& path);
  // `source` names the text in error messages.
  static TGlyphSet Parse(std::string_view text, std::string_view source);

  std::size_t FontCount() const { return fonts_.size(); }
  const TGlyphFont& Font(std::size_t index) const { return fonts_.at(index); }
  const std::vector<TGlyphFont>& Fonts() const { return fonts_; }
  // The families, each once, in the order they first appear.
  std::vector<std::string> Families() const;
  // The indices of the fonts of one family (of all fonts but that family's when `except`).
  std::vector<std::size_t> FontsOfFamily(std::string_view family, bool except = false) const;

 private:
  std::vector<TGlyphFont> fonts_;
};

// The UTF-8 text of a letter class, as the glyph file writes it.
std::string GlyphLetterText(int letterClass);

}  // namespace ww
