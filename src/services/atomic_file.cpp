/*
 * Builds and recognises the names of a save's temporary files; both functions assemble the same
 * stem, so a change to one must reach the other.
 */
#include "services/atomic_file.h"

namespace ww {
namespace {

constexpr std::string_view TemporaryMark = ".wwanalyzer-save-";
constexpr std::size_t RandomDigits = 16;

}  // namespace

std::string TemporaryFileName(std::string_view name, std::uint64_t random) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string file = "." + std::string(name) + std::string(TemporaryMark);
  // Shifts 60 down to 0 in steps of 4 give 16 digits, leading zeros kept, the exact length
  // IsTemporaryFileName demands.
  for (int shift = 60; shift >= 0; shift -= 4)
    file += Hex[(random >> shift) & 0xF];
  return file;
}

bool IsTemporaryFileName(std::string_view entry, std::string_view name) {
  const std::string stem = "." + std::string(name) + std::string(TemporaryMark);
  if (entry.size() != stem.size() + RandomDigits || !entry.starts_with(stem))
    return false;
  entry.remove_prefix(stem.size());
  return entry.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace ww
