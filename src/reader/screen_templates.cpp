/*
 * Keeps letter patches as bytes, a few per letter class, and scores a new patch by its best
 * correlation with those of one class. Learn samples the cells of a reading and hands each patch
 * to Add, which quantises it; Likeness turns the stored bytes back into samples before it
 * compares. ToBytes writes the stored bytes unchanged behind a header and ahead of a hash, so
 * FromBytes rebuilds an equal set without a second rounding.
 */
#include "reader/screen_templates.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ww {

namespace {

// The byte string: "WWtp", the version, the classes and the patch side it was written for,
// per class a count and that many patches of CellPatchSize bytes, then the FNV-1a hash of
// everything before it, four bytes, low byte first.
constexpr std::string_view Magic = "WWtp";
constexpr std::uint8_t FormatVersion = 1;
constexpr std::size_t HeaderBytes = Magic.size() + 3;
constexpr std::size_t HashBytes = 4;

// A patch's samples (zero mean, unit deviation) are kept as bytes over -Range..Range.
constexpr float Range = 4.0F;
constexpr float Levels = 255.0F;

// The clamp keeps the scaled value within 0..255, so the cast cannot wrap. A sample of 0 becomes
// 127.5, is rounded to 128 and comes back from Dequantise as about 0.016: one step is 8/255.
std::uint8_t Quantise(float value) {
  const float scaled = (std::clamp(value, -Range, Range) + Range) * (Levels / (2 * Range));
  return static_cast<std::uint8_t>(std::lround(scaled));
}

float Dequantise(std::uint8_t value) {
  return static_cast<float>(value) * (2 * Range / Levels) - Range;
}

std::uint32_t Fnv1a(std::string_view bytes) {
  std::uint32_t hash = 2166136261U;
  for (const char byte : bytes) {
    // Through unsigned char, as a negative char would be sign-extended into the upper bits and the
    // hash would differ between platforms.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619U;
  }
  return hash;
}

bool IsFlat(const TCellPatch& patch) {
  return std::all_of(patch.Values.begin(), patch.Values.end(),
                     [](float value) { return value == 0.0F; });
}

// Templates and a cell are compared on the inner part of the patch, the template held still
// and the cell moved by up to ShiftReach samples (a quarter game pixel each), so that a cell
// found a little off its place still meets its template.
constexpr int ShiftReach = 1;
// One sample more than the reach: the shifted cell is read from row and column 1 up to the last
// but one, so no shift leaves the patch.
constexpr int Inner = ShiftReach + 1;

// The means are taken out again here, since the inner part of a zero-mean patch need not have zero
// mean itself. The sums stay undivided by the count, which cancels in the ratio.
float Correlation(const std::array<float, CellPatchSize>& stored, const TCellPatch& patch, int dx,
                  int dy) {
  double sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0;
  int count = 0;
  for (int row = Inner; row < CellPatchSide - Inner; ++row) {
    for (int col = Inner; col < CellPatchSide - Inner; ++col) {
      const double a = stored[PatchIndex(row, col)];
      const double b = patch.Values[PatchIndex(row + dy, col + dx)];
      sumA += a;
      sumB += b;
      sumAA += a * a;
      sumBB += b * b;
      sumAB += a * b;
      ++count;
    }
  }
  const double n = count;
  const double covariance = sumAB - sumA * sumB / n;
  const double varianceA = sumAA - sumA * sumA / n;
  const double varianceB = sumBB - sumB * sumB / n;
  // An inner part without contrast has no correlation to speak of: 0 stands for it instead of a
  // division by almost nothing.
  if (varianceA <= 1e-9 || varianceB <= 1e-9) {
    return 0.0F;
  }
  return static_cast<float>(covariance / std::sqrt(varianceA * varianceB));
}

}  // namespace

void TScreenTemplates::Learn(const TPicture& picture,
                             const std::array<TQuad, PasswordLength>& cells,
                             const TPasswordCode& code) {
  for (std::size_t index = 0; index < cells.size(); ++index) {
    // Positions count from 1, the arrays from 0. A letter with a negative class is passed over and
    // the other cells are still learnt.
    const int c = LetterClassOf(static_cast<int>(index) + 1, code[index]);
    if (c >= 0) {
      Add(c, SampleCellPatch(picture, cells[index]));
    }
  }
}

void TScreenTemplates::Add(int letterClass, const TCellPatch& patch) {
  if (letterClass < 0 || letterClass >= LetterClassCount || IsFlat(patch)) {
    return;
  }
  std::array<std::uint8_t, CellPatchSize> stored{};
  std::transform(patch.Values.begin(), patch.Values.end(), stored.begin(), Quantise);
  auto& kept = patches_[static_cast<std::size_t>(letterClass)];
  // Dropping the front before the push keeps the order oldest first and the count within the
  // limit, which FromBytes enforces too.
  if (kept.size() >= static_cast<std::size_t>(PatchesPerClass)) {
    kept.erase(kept.begin());
  }
  kept.push_back(stored);
}

bool TScreenTemplates::Empty() const {
  return std::all_of(patches_.begin(), patches_.end(),
                     [](const auto& kept) { return kept.empty(); });
}

int TScreenTemplates::PatchCount(int letterClass) const {
  if (letterClass < 0 || letterClass >= LetterClassCount) {
    return 0;
  }
  return static_cast<int>(patches_[static_cast<std::size_t>(letterClass)].size());
}

std::optional<float> TScreenTemplates::Likeness(const TCellPatch& patch, int letterClass) const {
  if (PatchCount(letterClass) == 0) {
    return std::nullopt;
  }
  // Starts at the lowest correlation there is. Each stored patch is tried at nine shifts, so a
  // full class of three takes 27 correlations.
  float best = -1.0F;
  for (const auto& stored : patches_[static_cast<std::size_t>(letterClass)]) {
    std::array<float, CellPatchSize> values{};
    std::transform(stored.begin(), stored.end(), values.begin(), Dequantise);
    for (int dy = -ShiftReach; dy <= ShiftReach; ++dy) {
      for (int dx = -ShiftReach; dx <= ShiftReach; ++dx) {
        best = std::max(best, Correlation(values, patch, dx, dy));
      }
    }
  }
  return best;
}

std::string TScreenTemplates::ToBytes() const {
  std::string bytes(Magic);
  bytes.push_back(static_cast<char>(FormatVersion));
  bytes.push_back(static_cast<char>(LetterClassCount));
  bytes.push_back(static_cast<char>(CellPatchSide));
  for (const auto& kept : patches_) {
    // One byte holds the count, as no class keeps more than PatchesPerClass.
    bytes.push_back(static_cast<char>(kept.size()));
    for (const auto& stored : kept) {
      bytes.append(stored.begin(), stored.end());
    }
  }
  const std::uint32_t hash = Fnv1a(bytes);
  for (std::size_t i = 0; i < HashBytes; ++i) {
    bytes.push_back(static_cast<char>((hash >> (8 * i)) & 0xFFU));
  }
  return bytes;
}

std::optional<TScreenTemplates> TScreenTemplates::FromBytes(std::string_view bytes) {
  // The least a set can take is the header, one count byte per class and the hash; with that
  // assured, the fixed reads and the subtraction below stay in range.
  if (bytes.size() < HeaderBytes + LetterClassCount + HashBytes ||
      bytes.substr(0, Magic.size()) != Magic) {
    return std::nullopt;
  }
  const auto byteAt = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
  if (byteAt(Magic.size()) != FormatVersion || byteAt(Magic.size() + 1) != LetterClassCount ||
      byteAt(Magic.size() + 2) != CellPatchSide) {
    return std::nullopt;
  }
  const std::string_view body = bytes.substr(0, bytes.size() - HashBytes);
  std::uint32_t hash = 0;
  for (std::size_t i = 0; i < HashBytes; ++i) {
    hash |= static_cast<std::uint32_t>(byteAt(body.size() + i)) << (8 * i);
  }
  if (hash != Fnv1a(body)) {
    return std::nullopt;
  }
  TScreenTemplates templates;
  std::size_t at = HeaderBytes;
  for (auto& kept : templates.patches_) {
    if (at >= body.size()) {
      return std::nullopt;
    }
    const std::size_t count = byteAt(at++);
    // Compared with what is left, not by adding to the position; the check above keeps the
    // position within the body, so the subtraction cannot wrap.
    if (count > static_cast<std::size_t>(PatchesPerClass) ||
        body.size() - at < count * CellPatchSize) {
      return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
      std::array<std::uint8_t, CellPatchSize> stored{};
      std::copy_n(body.begin() + static_cast<std::ptrdiff_t>(at), CellPatchSize, stored.begin());
      kept.push_back(stored);
      at += CellPatchSize;
    }
  }
  // Bytes left over after the last class mean the counts do not describe the body.
  if (at != body.size()) {
    return std::nullopt;
  }
  return templates;
}

}  // namespace ww
