/*
 * Converts text between UTF-8 and UTF-16 piece by piece, appending each result to one string. Each
 * piece is converted twice: first without a buffer to learn its length, then into the space just
 * added.
 */
#include <climits>
#include <cstddef>
#include <windows.h>

#include "cli/wide_text.h"

namespace ww {
namespace {

// The conversions count in int; longer texts go in pieces cut where a character starts.
constexpr std::size_t MostPieceBytes = 1U << 28U;

std::size_t PieceEnd(std::string_view text) {
  if (text.size() <= MostPieceBytes) {
    return text.size();
  }
  std::size_t end = MostPieceBytes;
  // Bytes of the form 10xxxxxx continue a character, so the cut moves back until the next piece
  // would begin with a lead byte.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
    --end;
  }
  return end;
}

std::size_t PieceEnd(std::wstring_view text) {
  if (text.size() <= MostPieceBytes) {
    return text.size();
  }
  // A low surrogate at the cut belongs to the unit before it; ending one unit earlier keeps the
  // pair together in the next piece.
  const bool lowSurrogate = text[MostPieceBytes] >= 0xDC00 && text[MostPieceBytes] <= 0xDFFF;
  return lowSurrogate ? MostPieceBytes - 1 : MostPieceBytes;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  std::wstring wide;
  while (!text.empty()) {
    const std::size_t end = PieceEnd(text);
    const int bytes = static_cast<int>(end);
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
    const std::size_t at = wide.size();
    wide.resize(at + static_cast<std::size_t>(units));
    MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, wide.data() + at, units);
    text.remove_prefix(end);
  }
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  std::string narrow;
  while (!text.empty()) {
    const std::size_t end = PieceEnd(text);
    const int units = static_cast<int>(end);
    // A UTF-16 unit needs at most three UTF-8 bytes, so a full piece gives at most 805306368,
    // which still fits an int.
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    const std::size_t at = narrow.size();
    narrow.resize(at + static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), units, narrow.data() + at, bytes, nullptr,
                        nullptr);
    text.remove_prefix(end);
  }
  return narrow;
}

}  // namespace ww
