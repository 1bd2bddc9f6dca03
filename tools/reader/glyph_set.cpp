/*
 * Turns the text of a glyph file into fonts whose letter tiles sit in slots by letter class, and
 * answers which fonts belong to a family. Load reads the whole file and hands it to Parse, which
 * goes line by line: a font line opens a new font, and the letter lines after it fill that font's
 * slots. The first broken rule ends the work with a TGlyphFileError, so a caller gets a complete
 * set or none.
 */
#include "glyph_set.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "entry/sjis.h"

namespace ww {

namespace {

[[noreturn]] void Fail(std::string_view source, std::size_t line, const std::string& what) {
  throw TGlyphFileError(std::string(source) + ":" + std::to_string(line) + ": " + what);
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  // The fields are views into the text behind `line` and last only as long as it does. There is
  // one field more than there are tabs, so even a line without a tab has a fields[0].
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) {
      return fields;
    }
    start = tab + 1;
  }
}

std::optional<TGlyphBits> ParseBits(std::string_view hex) {
  if (hex.size() != 16) {
    return std::nullopt;
  }
  TGlyphBits bits = 0;
  for (const char c : hex) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // Sixteen digits of four bits fill the 64 exactly, so nothing is shifted out: the first two
    // digits end up as row 0, and "FF" followed by fourteen zeros lights just the top row.
    bits = (bits << 4U) | static_cast<TGlyphBits>(digit);
  }
  return bits;
}

int ClassOfText(std::string_view letter) {
  for (int c = 0; c < LetterClassCount; ++c) {
    if (GlyphLetterText(c) == letter) {
      return c;
    }
  }
  return -1;
}

// Checks the font that is about to be closed, so Parse calls it before adding the next font and
// once more after the last line. The error therefore names the line where the font ended, not the
// one that opened it.
void FinishFont(std::vector<TGlyphFont>& fonts, std::string_view source, std::size_t line) {
  if (!fonts.empty() &&
      std::none_of(fonts.back().Glyphs.begin(), fonts.back().Glyphs.end(),
                   [](const std::optional<TGlyphBits>& g) { return g.has_value(); })) {
    Fail(source, line, "font \"" + fonts.back().Name + "\" has no letters");
  }
}

}  // namespace

bool TGlyphFont::HasAll() const {
  return std::all_of(Glyphs.begin(), Glyphs.end(),
                     [](const std::optional<TGlyphBits>& g) { return g.has_value(); });
}

std::string GlyphLetterText(int letterClass) {
  return SjisToUtf8(LetterOfClass(letterClass));
}

TGlyphSet TGlyphSet::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw TGlyphFileError(path.string() + ": cannot be opened");
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    throw TGlyphFileError(path.string() + ": cannot be read");
  }
  return Parse(text.str(), path.string());
}

TGlyphSet TGlyphSet::Parse(std::string_view text, std::string_view source) {
  TGlyphSet set;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty()) {
      continue;
    }
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (fields[0] == "font") {
      if (fields.size() != 3 || fields[1].empty() || fields[2].empty()) {
        Fail(source, lineNumber, "a font line is font<TAB>family<TAB>name");
      }
      FinishFont(set.fonts_, source, lineNumber);
      set.fonts_.push_back({std::string(fields[1]), std::string(fields[2]), {}});
      continue;
    }
    if (fields.size() != 2) {
      Fail(source, lineNumber, "a letter line is <letter><TAB><16 hex digits>");
    }
    const int letterClass = ClassOfText(fields[0]);
    // A negative class has to stop here, as the cast to size_t below would make it a huge index.
    if (letterClass < 0) {
      Fail(source, lineNumber, "\"" + std::string(fields[0]) + "\" is no letter of a password");
    }
    if (set.fonts_.empty()) {
      Fail(source, lineNumber, "a letter before the first font line");
    }
    const std::optional<TGlyphBits> bits = ParseBits(fields[1]);
    if (!bits) {
      Fail(source, lineNumber, "\"" + std::string(fields[1]) + "\" is not 16 hex digits");
    }
    if (*bits == 0) {
      Fail(source, lineNumber, "the letter " + std::string(fields[0]) + " is empty");
    }
    std::optional<TGlyphBits>& slot =
        set.fonts_.back().Glyphs[static_cast<std::size_t>(letterClass)];
    if (slot) {
      Fail(source, lineNumber,
           "the letter " + std::string(fields[0]) + " twice in font \"" + set.fonts_.back().Name +
               "\"");
    }
    slot = bits;
  }
  FinishFont(set.fonts_, source, lineNumber);
  if (set.fonts_.empty()) {
    Fail(source, std::max<std::size_t>(lineNumber, 1), "no font in the file");
  }
  return set;
}

std::vector<std::string> TGlyphSet::Families() const {
  std::vector<std::string> families;
  for (const TGlyphFont& font : fonts_) {
    if (std::find(families.begin(), families.end(), font.Family) == families.end()) {
      families.push_back(font.Family);
    }
  }
  return families;
}

std::vector<std::size_t> TGlyphSet::FontsOfFamily(std::string_view family, bool except) const {
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    // Without `except` this keeps the fonts whose family is equal; with it the comparison flips
    // and the others stay. An unknown family thus gives no index, or with `except` the index of
    // every font.
    if ((fonts_[i].Family == family) != except) {
      indices.push_back(i);
    }
  }
  return indices;
}

}  // namespace ww
