#include "finder/content_boxes.h"

#include <algorithm>

#include "finder/consistency_limits.h"
#include "finder/layout_sites.h"

namespace ww {
namespace {

// The ship weapons either all absent, or (split by the first position that holds one) present
// with the whole party.
std::vector<TLetterSets> ShipWeaponBoxes() {
  std::vector<int> positions;
  for (TFlag weapon : ShipWeapons) {
    const int index = SiteOf(weapon).Index;
    if (std::find(positions.begin(), positions.end(), index) == positions.end()) {
      positions.push_back(index);
    }
  }
  auto weaponMaskAt = [](int index) {
    std::uint8_t mask = 0;
    for (TFlag weapon : ShipWeapons) {
      if (SiteOf(weapon).Index == index) {
        mask |= SiteOf(weapon).Mask;
      }
    }
    return mask;
  };
  auto noWeaponAt = [&](int index) {
    return ValuesWhere(weaponMaskAt(index), [](int bits) { return bits == 0; });
  };

  TLetterSets wholeParty = AnyLetters;
  for (TFlag member : PartyMembers) {
    wholeParty = Intersect(wholeParty, FlagBox(member, true));
  }
  std::vector<TLetterSets> boxes;
  TLetterSets noneBefore = AnyLetters;
  for (int index : positions) {
    TLetterSets some = Intersect(noneBefore, wholeParty);
    some[index] &= ValuesWhere(weaponMaskAt(index), [](int bits) { return bits != 0; });
    boxes.push_back(some);
    noneBefore[index] &= noWeaponAt(index);
  }
  boxes.insert(boxes.begin(), noneBefore);
  return boxes;
}

// The positions holding bullet bits, the most significant first, each with the part of the
// count it holds. The positions hold disjoint runs of bits, so comparing part by part from the
// top compares the counts.
struct TBulletPart {
  int Index = 0;
  int Bits = 0;  // the count's bits held here
};

std::vector<TBulletPart> BulletParts() {
  std::vector<TBulletPart> parts;
  for (int bit = BulletBits; bit-- > 0;) {
    const int index = BulletSites[bit].Index;
    auto found = std::find_if(parts.begin(), parts.end(),
                              [&](const TBulletPart& part) { return part.Index == index; });
    if (found == parts.end()) {
      parts.push_back({index, 0});
      found = parts.end() - 1;
    }
    found->Bits |= 1 << bit;
  }
  return parts;
}

int BulletPartOf(int index, int content) {
  int value = 0;
  for (int bit = 0; bit < BulletBits; ++bit) {
    if (BulletSites[bit].Index == index && (content & BulletSites[bit].Mask) != 0) {
      value |= 1 << bit;
    }
  }
  return value;
}

template <typename Keep>
TLetterSet BulletPartWhere(int index, Keep keep) {
  TLetterSet set = 0;
  for (int x = 0; x < LetterValues; ++x) {
    if (keep(BulletPartOf(index, x))) {
      set |= OnlyLetter(x);
    }
  }
  return set;
}

// Bullet counts 0..MaxBullet: equal to the limit in the higher parts and below it in one,
// for each part in turn, and last the limit itself.
std::vector<TLetterSets> BulletBoxes() {
  std::vector<TLetterSets> boxes;
  TLetterSets equalAbove = AnyLetters;
  for (const TBulletPart& part : BulletParts()) {
    const int limit = MaxBullet & part.Bits;
    TLetterSets below = equalAbove;
    below[part.Index] &= BulletPartWhere(part.Index, [&](int value) { return value < limit; });
    boxes.push_back(below);
    equalAbove[part.Index] &=
        BulletPartWhere(part.Index, [&](int value) { return value == limit; });
  }
  boxes.push_back(equalAbove);
  return boxes;
}

}  // namespace

TLetterSets Intersect(const TLetterSets& a, const TLetterSets& b) {
  TLetterSets both{};
  for (std::size_t p = 0; p < both.size(); ++p) {
    both[p] = a[p] & b[p];
  }
  return both;
}

bool IsEmpty(const TLetterSets& sets) {
  return std::any_of(sets.begin(), sets.end(), [](TLetterSet set) { return set == 0; });
}

TLetterSets FlagBox(TFlag flag, bool set) {
  TLetterSets box = AnyLetters;
  const TLayoutSite place = SiteOf(flag);
  box[place.Index] = ValuesWhere(place.Mask, [&](int bits) { return (bits != 0) == set; });
  return box;
}

TLetterSets BulletBox(int bullet) {
  TLetterSets box = AnyLetters;
  if (bullet < 0 || bullet >= BulletValues) {
    box.fill(0);
    return box;
  }
  for (int bit = 0; bit < BulletBits; ++bit) {
    const TLayoutSite place = BulletSites[bit];
    const bool set = ((bullet >> bit) & 1) != 0;
    box[place.Index] &= ValuesWhere(place.Mask, [&](int bits) { return (bits != 0) == set; });
  }
  return box;
}

std::vector<TLetterSets> ErrorFreeBoxes() {
  std::vector<TLetterSets> boxes;
  for (const TLetterSets& ships : ShipWeaponBoxes()) {
    for (const TLetterSets& bullets : BulletBoxes()) {
      TLetterSets box = Intersect(ships, bullets);
      if (!IsEmpty(box)) {
        boxes.push_back(box);
      }
    }
  }
  return boxes;
}

}  // namespace ww
