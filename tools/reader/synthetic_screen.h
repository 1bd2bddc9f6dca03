#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "codec/letters.h"
#include "glyph_set.h"
#include "reader/picture.h"

namespace ww {

// How a picture of the password screen was taken, by camera pixels per game pixel.
enum class TScreenLevel {
  Screenshot,  // an emulator's screenshot, 3x nearest neighbour, lossless
  ScaledJpeg,  // a screenshot scaled 2-3x bilinear and saved as JPEG
  Photo4,      // phone photos of a TV (LCD or CRT) at 4, 3, 2.2 and 1.5 camera pixels
  Photo3,      // per game pixel
  Photo22,
  Photo15,
};
inline constexpr std::array<TScreenLevel, 6> ScreenLevels = {
    TScreenLevel::Screenshot, TScreenLevel::ScaledJpeg, TScreenLevel::Photo4,
    TScreenLevel::Photo3,     TScreenLevel::Photo22,    TScreenLevel::Photo15};
// "screenshot", "scaled-jpeg", "photo4", "photo3", "photo2.2", "photo1.5"
std::string_view ScreenLevelName(TScreenLevel level);
std::optional<TScreenLevel> ScreenLevelFromName(std::string_view name);
bool IsPhotoLevel(TScreenLevel level);

// How the 14 letters stand on the screen.
enum class TScreenLayout {
  GroupedRow,        // one row, groups of 5, 5 and 4 with a letter's gap between them
  UnbrokenRow,       // one row of 14 without gaps
  ThreeRows,         // three rows of 5, 5 and 4
  TwoRows,           // two rows of 7
  LongAndShortRows,  // a row of 10 and one of 4
};
inline constexpr std::array<TScreenLayout, 5> ScreenLayouts = {
    TScreenLayout::GroupedRow, TScreenLayout::UnbrokenRow, TScreenLayout::ThreeRows,
    TScreenLayout::TwoRows, TScreenLayout::LongAndShortRows};
// "row-5-5-4", "row-14", "rows-5-5-4", "rows-7-7", "rows-10-4"
std::string_view ScreenLayoutName(TScreenLayout layout);
std::optional<TScreenLayout> ScreenLayoutFromName(std::string_view name);

enum class TScreenChoice { Random, Off, On };
enum class TScreenDisplay { Random, Lcd, Crt };

struct TScreenPlan {
  TScreenLevel Level = TScreenLevel::Screenshot;
  std::optional<TScreenLayout> Layout;              // drawn from the seed when not given
  TScreenChoice Frame = TScreenChoice::Random;      // a box of lines around the letters
  TScreenChoice OtherText = TScreenChoice::Random;  // a title and another row of letters
  TScreenDisplay Display = TScreenDisplay::Random;  // the TV of a photo
};

// Coordinates are picture pixels with pixel centres at integer + 0.5, as everywhere in the
// reader: a cell quad's corners are the edges of the 8 x 8 tile, not its pixels' centres.
struct TSyntheticScreen {
  TPicture Picture;
  TPasswordCode Code{};  // an error-free password
  std::array<TQuad, PasswordLength>
      Cells{};     // the true quad of each letter's tile, position 1 first
  TQuad Screen{};  // the corners of the 256 x 240 game screen (a CRT bends the edges between)
  // What the seed chose where the plan left it open.
  TScreenLayout Layout = TScreenLayout::GroupedRow;
  bool Frame = false;
  bool OtherText = false;
  TScreenDisplay Display = TScreenDisplay::Random;  // Lcd or Crt for a photo, Random otherwise
};

inline constexpr int GameScreenWidth = 256;
inline constexpr int GameScreenHeight = 240;

// A password screen drawn with font `font` of `glyphs` and pictured as `plan` asks; the same
// seed gives the same picture, byte for byte. Throws std::out_of_range for a font that is not
// there and std::invalid_argument for one that lacks letters that passwords need.
TSyntheticScreen MakeScreen(const TGlyphSet& glyphs, std::size_t font, const TScreenPlan& plan,
                            std::uint64_t seed);

}  // namespace ww
