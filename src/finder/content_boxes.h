#pragma once

// Sets of content values (letter value XOR reference value, all five bits) per position that
// pin down parts of the decoded state. They hold for every encryption number alike; a search
// moves them onto the letters of one encryption number with XorSet.

#include <vector>

#include "codec/password_data.h"
#include "finder/letter_set.h"

namespace ww {

TLetterSets Intersect(const TLetterSets& a, const TLetterSets& b);
bool IsEmpty(const TLetterSets& sets);

// Contents whose decoded `flag` is `set`.
TLetterSets FlagBox(TFlag flag, bool set);
// Contents whose decoded BULLET is `bullet` (0..1023).
TLetterSets BulletBox(int bullet);

// Disjoint boxes whose union is every content that the consistency checks find no error in,
// apart from the member-and-weapon rule, which links two positions and is left to the search
// (TSearchBox::MembersKeepTheirWeapons).
std::vector<TLetterSets> ErrorFreeBoxes();

}  // namespace ww
