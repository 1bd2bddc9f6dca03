/*
 * Converts between targets, names and flags, and works out the level a control shows. Target
 * numbers run through the own targets first and then through HighlightFlags in list order, so both
 * conversions are a shift by OwnTargetCount.
 */
#include "rules/highlight_target.h"

#include <algorithm>

namespace ww {
namespace {

// The targets of their own, first in THighlightTarget order.
constexpr std::array<std::string_view, OwnTargetCount> OwnTargetNames = {"Password", "CheckSum",
                                                                         "KeyGroup", "BULLET"};

// Targets whose controls sit inside another target's control and take its colour unless
// marked themselves: the key boxes of the key group.
struct TEnclosure {
  THighlightTarget Inner;
  THighlightTarget Outer;
};

constexpr std::array<TEnclosure, 2> Enclosures = {{
    {THighlightTarget::KEY_FUMA, THighlightTarget::KeyGroup},
    {THighlightTarget::KEY_DELETEOBJECT, THighlightTarget::KeyGroup},
}};

THighlightLevel MarkOf(const THighlightMarks& marks, THighlightTarget target) {
  return marks[static_cast<std::size_t>(target)];
}

}  // namespace

THighlightLevel ShownLevel(const THighlightMarks& marks, THighlightTarget target) {
  const THighlightLevel own = MarkOf(marks, target);
  // Only a warning can yield to an enclosing target; None and Error are final here.
  if (own != THighlightLevel::Warning) {
    return own;
  }
  // KEY_FUMA at Warning shows None while KeyGroup is at Error, but stays Warning while KeyGroup is
  // at Warning or None.
  const bool insideAnError =
      std::any_of(Enclosures.begin(), Enclosures.end(), [&](const TEnclosure& enclosure) {
        return enclosure.Inner == target &&
               MarkOf(marks, enclosure.Outer) == THighlightLevel::Error;
      });
  return insideAnError ? THighlightLevel::None : own;
}

std::string_view HighlightTargetName(THighlightTarget target) {
  const auto index = static_cast<std::size_t>(target);
  if (index < OwnTargetNames.size()) {
    return OwnTargetNames[index];
  }
  if (index < HighlightTargetCount) {
    return FlagTable[static_cast<std::size_t>(HighlightFlags[index - OwnTargetCount])].Key;
  }
  // A number past the last target gets an empty name instead of a read outside the list.
  return {};
}

std::optional<THighlightTarget> HighlightTargetOfFlag(TFlag flag) {
  const auto* row = std::find(HighlightFlags.begin(), HighlightFlags.end(), flag);
  if (row == HighlightFlags.end()) {
    return std::nullopt;
  }
  // Reverses the shift in HighlightTargetName: PARTY_GOEMON is at index 2, so its target number is
  // 6.
  return static_cast<THighlightTarget>(OwnTargetCount +
                                       static_cast<std::size_t>(row - HighlightFlags.begin()));
}

}  // namespace ww
